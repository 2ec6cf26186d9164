#include "platform/cloud_sdk.h"

#include <array>

namespace vt {

namespace {

constexpr std::array<std::string_view, 8> kNames = {
    "Available",           "UnavailableDisabled",       "UnavailableInvalid",  "UnavilableMissing",
    "UnavailablePermission", "UnavailableUpdaterequired", "UnavailableUpdating", "UnavailableOther",
};

}  // namespace

std::string_view dependencyStatusName(DependencyStatus status) {
    auto i = static_cast<size_t>(status);
    return i < kNames.size() ? kNames[i] : kNames.back();
}

std::optional<DependencyStatus> dependencyStatusFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<DependencyStatus>(i);
    return std::nullopt;
}

}  // namespace vt
