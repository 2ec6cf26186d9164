#pragma once
// The cloud SDK's own health: before its identity service (or anything else of it) is used, the game asks
// whether the SDK can run on this device, and may ask it to repair what is missing.
//
// The status names are printed in diagnostics exactly as dependencyStatusName() spells them, including
// "UnavilableMissing", which is the SDK's own spelling and what log readers search for.
#include <functional>
#include <optional>
#include <string_view>

namespace vt {

enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavilableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdaterequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7,
};

// The printed name of a status; an out-of-range value prints as "UnavailableOther".
std::string_view dependencyStatusName(DependencyStatus status);
// The status of a printed name (exact spelling), or none.
std::optional<DependencyStatus> dependencyStatusFromName(std::string_view name);

class CloudSdk {
public:
    using StatusDone = std::function<void(DependencyStatus)>;

    virtual ~CloudSdk() = default;
    // Synchronous: the status as it stands now, repairing nothing.
    virtual DependencyStatus checkDependencies() = 0;
    // Asynchronous: repairs what it can, then checks; done gets the status after the repair.
    virtual void checkAndFixDependencies(StatusDone done) = 0;
    // Asynchronous: repairs what it can; the caller checks again when done runs.
    virtual void fixDependencies(std::function<void()> done) = 0;
    // Every answer (done) runs later on the main thread, at the start of a frame, never inside the call.
};

}  // namespace vt
