#pragma once
// A cloud SDK for tests: the test sets the status before and after a repair, every call is counted, and
// the asynchronous answers wait until the test gives them with answerAll.
#include <functional>
#include <vector>

#include "platform/cloud_sdk.h"

namespace vt {

class RecordingCloudSdk final : public CloudSdk {
public:
    DependencyStatus checkDependencies() override {
        ++checks;
        return fixed ? statusAfterFix : status;
    }
    void checkAndFixDependencies(StatusDone done) override {
        ++checkAndFixes;
        pending.push_back([this, done = std::move(done)] {
            fixed = true;
            if (done) done(statusAfterFix);
        });
    }
    void fixDependencies(std::function<void()> done) override {
        ++fixes;
        pending.push_back([this, done = std::move(done)] {
            fixed = true;
            if (done) done();
        });
    }

    // Answers every waiting call in the order they came; calls made by those answers wait for the next.
    void answerAll() {
        auto due = std::move(pending);
        pending.clear();
        for (auto& answer : due) answer();
    }
    size_t pendingAnswers() const { return pending.size(); }

    DependencyStatus status = DependencyStatus::Available;          // before any repair
    DependencyStatus statusAfterFix = DependencyStatus::Available;  // once a repair has answered
    bool fixed = false;
    int checks = 0;
    int checkAndFixes = 0;
    int fixes = 0;

private:
    std::vector<std::function<void()>> pending;
};

}  // namespace vt
