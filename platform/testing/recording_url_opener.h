#pragma once
// Keeps every address the game asked to open; refuses what the real opener refuses.
#include <string>
#include <vector>

#include "platform/url_opener.h"

namespace vt {

class RecordingUrlOpener final : public UrlOpener {
public:
    bool open(const std::string& url) override {
        asked.push_back(url);
        return isWebUrl(url);
    }
    std::vector<std::string> asked;
};

}  // namespace vt
