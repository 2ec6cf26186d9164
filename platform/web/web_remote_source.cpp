// The web build's HTTP remote configuration source. The page has no libcurl, and a fetch from a
// page is bound by the browser's cross-origin rules, so a configured URL is refused with a clear
// answer: the game keeps its defaults and says why in the log.
#include "platform/local/http_remote_source.h"

namespace vt {

RemoteSource httpRemoteSource(HttpSourceOptions options) {
    return [url = urlForLog(options.url)](const std::atomic<bool>&) {
        return FetchAnswer::failed("the web build cannot fetch " + url + ": it has no HTTP source");
    };
}

}  // namespace vt
