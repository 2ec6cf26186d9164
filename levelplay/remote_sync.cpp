#include "levelplay/remote_sync.h"

namespace vt {

void onFetchComplete(RemoteConfig& remote, Log& log, FetchOutcome outcome) {
    switch (outcome) {
    case FetchOutcome::canceled: log.info("Fetch canceled."); break;
    case FetchOutcome::faulted: log.info("Fetch encountered an error."); break;
    case FetchOutcome::completed: log.info("Fetch completed successfully!"); break;
    }
    switch (remote.lastFetchStatus()) {
    case LastFetchStatus::pending: log.info("Latest Fetch call still pending."); break;
    case LastFetchStatus::failure:
        if (remote.lastFetchFailureReason() == FetchFailureReason::throttled)
            log.info("Fetch throttled until " + localDateTimeText(remote.throttledEndTime()));
        else if (remote.lastFetchFailureReason() == FetchFailureReason::error)
            log.info("Fetch failed for unknown reason");
        break;
    case LastFetchStatus::success:
        remote.activateFetched();
        log.info("Remote data loaded and ready.");
        break;
    }
}

}  // namespace vt
