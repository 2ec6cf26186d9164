#pragma once
// The share sheet: offers a text, or a picture with a text, to the other apps of the device through the
// system's chooser. It reports nothing back: what the player picks in the chooser is not seen here.
#include <string>

namespace vt {

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    // The game always asks for the chooser; chooserTitle heads it.
    virtual void shareText(const std::string& text, bool showChooser, const std::string& chooserTitle) = 0;
    // file: a finished PNG; text goes with it.
    virtual void shareImage(const std::string& file, const std::string& text, const std::string& chooserTitle) = 0;
};

}  // namespace vt
