#include "platform/testing/recording_identity_service.h"

#include <stdexcept>
#include <utility>

namespace vt {

IdentityService::SubscriptionId RecordingIdentityService::subscribeStateChanged(std::function<void()> handler) {
    handlers.emplace_back(nextId, std::move(handler));
    return nextId++;
}

void RecordingIdentityService::unsubscribeStateChanged(SubscriptionId id) {
    std::erase_if(handlers, [id](const auto& h) { return h.first == id; });
}

void RecordingIdentityService::setCurrentUser(UserRef user) {
    current = std::move(user);
    auto copy = handlers;  // a handler may unsubscribe
    for (auto& [id, h] : copy) h();
}

RecordingIdentityService::Call RecordingIdentityService::takeNext() {
    if (calls.empty()) throw std::logic_error("no identity call is waiting");
    Call c = std::move(calls.front());
    calls.erase(calls.begin());
    return c;
}

void RecordingIdentityService::succeedNext(UserRef user) {
    Call c = takeNext();
    if (c.kind == "link")
        current = user;
    else
        setCurrentUser(user);
    if (c.done) c.done({TaskStatus::succeeded, "", user});
}

void RecordingIdentityService::failNext(TaskStatus status, const std::string& error) {
    Call c = takeNext();
    if (c.done) c.done({status, error, nullptr});
}

}  // namespace vt
