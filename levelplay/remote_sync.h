#pragma once
// What the game does when a remote configuration fetch ends: it says how the fetch went and, when
// the service has fresh values, activates them. Runs on the main thread (the service hands every
// completion over at the start of a frame).
#include "common/log.h"
#include "platform/remote_config.h"

namespace vt {

void onFetchComplete(RemoteConfig& remote, Log& log, FetchOutcome outcome);

}  // namespace vt
