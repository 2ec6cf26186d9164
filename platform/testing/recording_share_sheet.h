#pragma once
// A share sheet that keeps every request, and an intent system that keeps every chooser it starts.
#include <optional>
#include <string>
#include <vector>

#include "platform/android_share.h"
#include "platform/share.h"

namespace vt {

struct ShareRequest {
    std::string file;  // the picture; empty for a text
    std::string text;
    bool showChooser = true;
    std::string chooserTitle;

    bool operator==(const ShareRequest&) const = default;
};

class RecordingShareSheet final : public ShareSheet {
public:
    void shareText(const std::string& text, bool showChooser, const std::string& chooserTitle) override {
        requests.push_back({{}, text, showChooser, chooserTitle});
    }
    void shareImage(const std::string& file, const std::string& text, const std::string& chooserTitle) override {
        requests.push_back({file, text, true, chooserTitle});
    }

    std::vector<ShareRequest> requests;
};

// A file provider with one root ("pictures", the capture folder) under the given authority.
class RecordingIntents final : public android::Intents {
public:
    std::optional<std::string> uriForFile(const std::string& file) const override {
        return android::contentUriForFile(authority, "pictures", root, file);
    }
    bool startChooser(const android::ShareIntent& intent) override {
        started.push_back(intent);
        return canStart;
    }

    std::string authority = "com.voxtangle.files";
    std::string root = "/data/voxtangle";
    bool canStart = true;
    std::vector<android::ShareIntent> started;
};

}  // namespace vt
