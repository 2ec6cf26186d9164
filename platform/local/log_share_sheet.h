#pragma once
// The share sheet where there is no clipboard and no chooser (headless): the request goes to the log, and a
// notice tells the player where it went.
#include "common/log.h"
#include "platform/notice.h"
#include "platform/share.h"

namespace vt {

class LogShareSheet final : public ShareSheet {
public:
    LogShareSheet(Log& logTo, NoticeBoard& notices) : log_(logTo), notices_(notices) {}

    void shareText(const std::string& text, bool showChooser, const std::string& chooserTitle) override;
    void shareImage(const std::string& file, const std::string& text, const std::string& chooserTitle) override;

private:
    Log& log_;
    NoticeBoard& notices_;
};

}  // namespace vt
