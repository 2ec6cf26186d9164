#pragma once
// The cloud SDK on a desktop: nothing to install, so the status is the one it was configured with
// (Available unless the command line says otherwise, to replay a device whose SDK cannot run). A repair
// changes nothing. Answers go through the main-thread queue, so they arrive at the start of a frame.
#include <functional>
#include <utility>

#include "platform/cloud_sdk.h"
#include "platform/main_thread_queue.h"

namespace vt {

class LocalCloudSdk final : public CloudSdk {
public:
    // deliver hands an answer to the main thread (with the services' delay, on a desktop).
    using Deliver = std::function<void(std::function<void()>)>;
    explicit LocalCloudSdk(Deliver deliver, DependencyStatus status = DependencyStatus::Available)
        : deliver_(std::move(deliver)), status_(status) {}
    explicit LocalCloudSdk(MainThreadQueue& mainThread, DependencyStatus status = DependencyStatus::Available)
        : LocalCloudSdk([&mainThread](std::function<void()> a) { mainThread.post(std::move(a)); }, status) {}

    void setStatus(DependencyStatus status) { status_ = status; }

    DependencyStatus checkDependencies() override { return status_; }
    void checkAndFixDependencies(StatusDone done) override {
        deliver_([done = std::move(done), s = status_] {
            if (done) done(s);
        });
    }
    void fixDependencies(std::function<void()> done) override {
        deliver_([done = std::move(done)] {
            if (done) done();
        });
    }

private:
    Deliver deliver_;
    DependencyStatus status_;
};

}  // namespace vt
