#include "platform/testing/recording_audio.h"

namespace vt {

std::vector<std::string> RecordingAudio::clips() const {
    std::vector<std::string> names;
    for (const auto& p : played) names.push_back(p.clip);
    return names;
}

}  // namespace vt
