#include "platform/local/http_remote_source.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <charconv>
#include <ctime>
#include <memory>

#include "platform/local/atomic_file.h"

namespace vt {

namespace {

// libcurl and the thirty libraries it pulls in (TLS, Kerberos, LDAP, SSH...) are loaded when the
// first source is made, not at every start: linked into the game they cost each start about 10 ms
// of symbol binding and 5 MiB of memory, while most players never set a URL.
struct Curl {
    CURLcode (*globalInit)(long) = nullptr;
    CURL* (*easyInit)() = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyPerform)(CURL*) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;
    CURLHcode (*easyHeader)(CURL*, const char*, size_t, unsigned int, int, curl_header**) = nullptr;
    time_t (*getdate)(const char*, const time_t*) = nullptr;
    std::string problem;  // why it is not there; empty when it is
};

template <typename F>
bool bind(void* lib, const char* name, F& f, std::string& problem) {
    f = reinterpret_cast<F>(dlsym(lib, name));
    if (!f && problem.empty()) problem = std::string("libcurl has no ") + name;
    return f != nullptr;
}

// Loaded and initialised once, on the first call (the main thread); never unloaded.
const Curl& curl() {
    static const Curl loaded = [] {
        Curl c;
        void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            const char* why = dlerror();
            // The package recommends libcurl4 rather than depending on it: say what to install.
            c.problem = std::string("libcurl is not installed (") + (why ? why : "libcurl.so.4") +
                        "): install the package libcurl4 to fetch a remote configuration";
            return c;
        }
        bind(lib, "curl_global_init", c.globalInit, c.problem);
        bind(lib, "curl_easy_init", c.easyInit, c.problem);
        bind(lib, "curl_easy_setopt", c.easySetopt, c.problem);
        bind(lib, "curl_easy_perform", c.easyPerform, c.problem);
        bind(lib, "curl_easy_getinfo", c.easyGetinfo, c.problem);
        bind(lib, "curl_easy_cleanup", c.easyCleanup, c.problem);
        bind(lib, "curl_easy_strerror", c.easyStrerror, c.problem);
        bind(lib, "curl_easy_header", c.easyHeader, c.problem);
        bind(lib, "curl_getdate", c.getdate, c.problem);
        if (c.problem.empty() && c.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) c.problem = "libcurl could not start";
        if (!c.problem.empty()) c.problem += ": nothing is fetched";
        return c;
    }();
    return loaded;
}

struct Transfer {
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    const std::atomic<bool>* stop = nullptr;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->body.size() + n > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // curl ends the transfer with a write error
    }
    t->body.append(data, n);
    return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->stop->load() ? 1 : 0;
}

// Retry-After is either a number of seconds or an HTTP date; anything longer than kMaxRetryAfter
// (a number of any length, a date in year 9999) waits that long. 0: not said, or not understood.
std::chrono::seconds retryAfterOf(const Curl& api, CURL* curl) {
    curl_header* header = nullptr;
    if (api.easyHeader(curl, "Retry-After", 0, CURLH_HEADER, -1, &header) != CURLHE_OK || !header) return {};
    const std::string value = header->value;
    const long long cap = kMaxRetryAfter.count();
    if (!value.empty() && std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        long long seconds = 0;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
        if (ec == std::errc::result_out_of_range || seconds > cap) return kMaxRetryAfter;
        return std::chrono::seconds(seconds);
    }
    const std::time_t when = api.getdate(value.c_str(), nullptr);
    const std::time_t now = std::time(nullptr);
    if (when < 0 || when <= now) return {};
    // Compared before any sum: time_t of a far date minus now cannot overflow, but is kept in range.
    return when - now > cap ? kMaxRetryAfter : std::chrono::seconds(static_cast<long long>(when - now));
}

struct CurlDeleter {
    void (*cleanup)(CURL*);
    void operator()(CURL* c) const { cleanup(c); }
};

FetchAnswer fetchOnce(const Curl& api, const HttpSourceOptions& opt, const std::atomic<bool>& stop) {
    std::string scheme = urlScheme(opt.url);
    if (scheme != "http" && scheme != "https" && scheme != "file")
        return FetchAnswer::failed("refused scheme \"" + scheme + "\": only http, https and file are fetched");
    // A file is read here, not by libcurl: its open of a pipe or a device waits for a writer for good,
    // past the time limit. Only a regular file is read; nothing is ever waited on.
    if (scheme == "file") {
        std::optional<std::string> path = fileUrlPath(opt.url);
        if (!path) return FetchAnswer::failed("not a local file URL: only file:///path is read");
        std::string why;
        std::optional<std::string> body = readWholeFile(*path, why, opt.maxBytes);
        if (!body) return FetchAnswer::failed(why.empty() ? *path + " does not exist" : why);
        return parseRemoteDocument(*body);
    }
    if (!api.problem.empty()) return FetchAnswer::failed(api.problem);

    std::unique_ptr<CURL, CurlDeleter> curl(api.easyInit(), CurlDeleter{api.easyCleanup});
    if (!curl) return FetchAnswer::failed("libcurl could not start a transfer");
    CURL* h = curl.get();
    Transfer t;
    t.maxBytes = opt.maxBytes;
    t.stop = &stop;
    char errors[CURL_ERROR_SIZE] = {};
    api.easySetopt(h, CURLOPT_URL, opt.url.c_str());
    api.easySetopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    api.easySetopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    api.easySetopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    api.easySetopt(h, CURLOPT_MAXREDIRS, 5L);
    api.easySetopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    api.easySetopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    api.easySetopt(h, CURLOPT_NOSIGNAL, 1L);  // signals are process-wide; this runs on a worker
    api.easySetopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(opt.timeout.count()));
    api.easySetopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(opt.timeout.count()));
    api.easySetopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(opt.maxBytes));
    api.easySetopt(h, CURLOPT_ACCEPT_ENCODING, "");
    api.easySetopt(h, CURLOPT_USERAGENT, "voxtangle/" VT_VERSION);
    api.easySetopt(h, CURLOPT_WRITEFUNCTION, onBody);
    api.easySetopt(h, CURLOPT_WRITEDATA, &t);
    api.easySetopt(h, CURLOPT_XFERINFOFUNCTION, onProgress);
    api.easySetopt(h, CURLOPT_XFERINFODATA, &t);
    api.easySetopt(h, CURLOPT_NOPROGRESS, 0L);
    api.easySetopt(h, CURLOPT_ERRORBUFFER, errors);

    CURLcode rc = api.easyPerform(h);
    long status = 0;
    api.easyGetinfo(h, CURLINFO_RESPONSE_CODE, &status);
    if (t.tooLarge || rc == CURLE_FILESIZE_EXCEEDED)
        return FetchAnswer::failed("the answer is larger than " + std::to_string(opt.maxBytes) + " bytes");
    if (rc == CURLE_OPERATION_TIMEDOUT)
        return FetchAnswer::failed("no answer within " + std::to_string(opt.timeout.count()) + " ms");
    if (rc == CURLE_ABORTED_BY_CALLBACK) return FetchAnswer::failed("stopped: the game is closing");
    if (rc != CURLE_OK) return FetchAnswer::failed(*errors ? std::string(errors) : api.easyStrerror(rc));
    if (status == 429) {
        FetchAnswer a;
        a.kind = FetchAnswer::Kind::throttled;
        a.retryAfter = retryAfterOf(api, h);
        a.problem = "the server answered HTTP 429 (too many requests)";
        return a;
    }
    // Every http answer but 2xx is a failure.
    if (status < 200 || status > 299)
        return FetchAnswer::failed("the server answered HTTP " + std::to_string(status));
    return parseRemoteDocument(t.body);
}

}  // namespace

RemoteSource httpRemoteSource(HttpSourceOptions options) {
    const Curl& api = curl();
    return [&api, options = std::move(options)](const std::atomic<bool>& stop) { return fetchOnce(api, options, stop); };
}

}  // namespace vt
