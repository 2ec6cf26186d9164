#pragma once
// The cloud SDK on a desktop: nothing to install, so the status is the one it was configured with
// (Available unless the command line says otherwise, to replay a device whose SDK cannot run). A repair
// changes nothing. Answers go through the main-thread queue, so they arrive at the start of a frame.
#include "platform/cloud_sdk.h"
#include "platform/main_thread_queue.h"

namespace vt {

class LocalCloudSdk final : public CloudSdk {
public:
    explicit LocalCloudSdk(MainThreadQueue& mainThread, DependencyStatus status = DependencyStatus::Available)
        : mainThread_(mainThread), status_(status) {}

    void setStatus(DependencyStatus status) { status_ = status; }

    DependencyStatus checkDependencies() override { return status_; }
    void checkAndFixDependencies(StatusDone done) override {
        mainThread_.post([done = std::move(done), s = status_] {
            if (done) done(s);
        });
    }
    void fixDependencies(std::function<void()> done) override {
        mainThread_.post([done = std::move(done)] {
            if (done) done();
        });
    }

private:
    MainThreadQueue& mainThread_;
    DependencyStatus status_;
};

}  // namespace vt
