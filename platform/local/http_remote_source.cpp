#include "platform/local/http_remote_source.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <ctime>
#include <memory>
#include <mutex>

namespace vt {

namespace {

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

// Retry-After is either a number of seconds or an HTTP date.
std::chrono::seconds retryAfterOf(CURL* curl) {
    curl_header* header = nullptr;
    if (curl_easy_header(curl, "Retry-After", 0, CURLH_HEADER, -1, &header) != CURLHE_OK || !header) return {};
    std::string value = header->value;
    long long seconds = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    if (ec == std::errc() && end == value.data() + value.size()) return std::chrono::seconds(std::max(0LL, seconds));
    std::time_t when = curl_getdate(value.c_str(), nullptr);
    if (when < 0) return {};
    return std::chrono::seconds(std::max<long long>(0, static_cast<long long>(when - std::time(nullptr))));
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

FetchAnswer fetchOnce(const HttpSourceOptions& opt, const std::atomic<bool>& stop) {
    std::string scheme = urlScheme(opt.url);
    if (scheme != "http" && scheme != "https" && scheme != "file")
        return FetchAnswer::failed("refused scheme \"" + scheme + "\": only http, https and file are fetched");

    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) return FetchAnswer::failed("libcurl could not start a transfer");
    CURL* h = curl.get();
    Transfer t;
    t.maxBytes = opt.maxBytes;
    t.stop = &stop;
    char errors[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(h, CURLOPT_URL, opt.url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // signals are process-wide; this runs on a worker
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(opt.timeout.count()));
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(opt.timeout.count()));
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(opt.maxBytes));
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(h, CURLOPT_USERAGENT, "voxtangle/" VT_VERSION);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errors);

    CURLcode rc = curl_easy_perform(h);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    if (t.tooLarge || rc == CURLE_FILESIZE_EXCEEDED)
        return FetchAnswer::failed("the answer is larger than " + std::to_string(opt.maxBytes) + " bytes");
    if (rc == CURLE_OPERATION_TIMEDOUT)
        return FetchAnswer::failed("no answer within " + std::to_string(opt.timeout.count()) + " ms");
    if (rc == CURLE_ABORTED_BY_CALLBACK) return FetchAnswer::failed("stopped: the game is closing");
    if (rc != CURLE_OK) return FetchAnswer::failed(*errors ? std::string(errors) : curl_easy_strerror(rc));
    if (status == 429) {
        FetchAnswer a;
        a.kind = FetchAnswer::Kind::throttled;
        a.retryAfter = retryAfterOf(h);
        a.problem = "the server answered HTTP 429 (too many requests)";
        return a;
    }
    // file:// has no status; every http answer but 2xx is a failure.
    if (scheme != "file" && (status < 200 || status > 299))
        return FetchAnswer::failed("the server answered HTTP " + std::to_string(status));
    return parseRemoteDocument(t.body);
}

}  // namespace

RemoteSource httpRemoteSource(HttpSourceOptions options) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    return [options = std::move(options)](const std::atomic<bool>& stop) { return fetchOnce(options, stop); };
}

}  // namespace vt
