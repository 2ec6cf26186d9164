#include "platform/remote_config.h"

#include <ctime>

namespace vt {

std::string localDateTimeText(RemoteConfig::Clock::time_point t) {
    std::time_t seconds = RemoteConfig::Clock::to_time_t(t);
    std::tm local{};
    localtime_r(&seconds, &local);
    char buf[32];
    if (std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local) == 0) return "?";
    return buf;
}

}  // namespace vt
