#pragma once
// The rate-app prompt. The result arrives as a text through the callback ("2": the player rated).
#include <functional>
#include <string>

namespace vt {

struct RatePromptTexts {
    std::string title;
    std::string message;
    std::string positive;
    std::string neutral;
    std::string negative;
    std::string otherPlatformStoreId;
};

class RatePrompt {
public:
    virtual ~RatePrompt() = default;
    virtual void show(const RatePromptTexts& texts, std::function<void(std::string)> result) = 0;
};

}  // namespace vt
