#pragma once
// The remote configuration document fetched with libcurl from an http, https or file URL.
//
// Safe by construction: only those three schemes are fetched, redirects only to http and https (a
// server cannot send us to a local file), certificates and host names are verified, the whole
// transfer has a time limit and the body a size cap, and nothing is followed past five redirects.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "platform/local/remote_source.h"

namespace vt {

struct HttpSourceOptions {
    std::string url;
    std::chrono::milliseconds timeout{10000};  // the whole transfer, connection included
    std::size_t maxBytes = 1 << 20;            // a larger body is refused
};

// Call on the main thread: the first call loads and initialises libcurl (the game does not link it).
// Without libcurl every fetch of the source fails, saying so. The source runs on any one thread at a
// time.
RemoteSource httpRemoteSource(HttpSourceOptions options);

// The URL as the log may show it: without user name, password, query or fragment, which may hold
// secrets.
std::string urlForLog(const std::string& url);

// The scheme of a URL in lower case, empty when it has none.
std::string urlScheme(const std::string& url);

// The local path a file URL names ("file:///p" or "file://localhost/p", %XX decoded, without query or
// fragment); nullopt for another host, a relative path or a NUL.
std::optional<std::string> fileUrlPath(const std::string& url);

}  // namespace vt
