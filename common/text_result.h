#pragma once

#include <optional>
#include <string>
#include <utility>

namespace vt {

// The outcome of reading a text that may be malformed: a value, or a message that says what is wrong
// and where. Bad data is normal input here, so it is returned rather than thrown; callers that run
// inside a step routine may turn the message into an exception to end the routine at the fault.
template <class T>
class TextResult {
public:
    static TextResult success(T value) { return TextResult(std::move(value), {}); }
    static TextResult failure(std::string message) { return TextResult(std::nullopt, std::move(message)); }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    // Only valid when ok(); std::optional::value() throws otherwise, so a misuse is loud, not undefined
    // (which is why the unchecked-access check is told to let these three pass).
    const T& value() const& { return value_.value(); }  // NOLINT(bugprone-unchecked-optional-access)
    T&& value() && { return std::move(value_).value(); }  // NOLINT(bugprone-unchecked-optional-access)
    const T* operator->() const { return &value_.value(); }  // NOLINT(bugprone-unchecked-optional-access)

    // Empty when ok().
    const std::string& error() const { return error_; }

private:
    TextResult(std::optional<T> value, std::string error) : value_(std::move(value)), error_(std::move(error)) {}

    std::optional<T> value_;
    std::string error_;
};

}  // namespace vt
