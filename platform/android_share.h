#pragma once
// Android's share request as a value: the game builds it, the platform layer of a device starts the chooser
// with it. A picture travels as a content URI that the app's file provider hands out for the file, with a read
// grant for the receiving app: a file:// path would be refused by the system (and unreadable by the receiver).
#include <optional>
#include <string>
#include <vector>

namespace vt::android {

inline constexpr const char* kActionSend = "android.intent.action.SEND";
inline constexpr const char* kExtraStream = "android.intent.extra.STREAM";
inline constexpr const char* kExtraText = "android.intent.extra.TEXT";
inline constexpr const char* kExtraSubject = "android.intent.extra.SUBJECT";
inline constexpr const char* kGrantReadUri = "FLAG_GRANT_READ_URI_PERMISSION";

struct Extra {
    std::string key;
    std::string value;
    bool operator==(const Extra&) const = default;
};

struct ShareIntent {
    std::string action;
    std::vector<Extra> extras;       // in the order they are put
    std::string type;                // MIME type of the stream
    std::vector<std::string> flags;
    std::string chooserTitle;        // the chooser made with createChooser
    bool operator==(const ShareIntent&) const = default;
};

// The system's intent machinery as the game needs it.
class Intents {
public:
    virtual ~Intents() = default;
    // The file provider's content URI for a file under one of its roots; none for any other file.
    virtual std::optional<std::string> uriForFile(const std::string& file) const = 0;
    // Starts the chooser with the request from the current activity; false when there was none to start it.
    virtual bool startChooser(const ShareIntent& intent) = 0;
};

// How a file provider with one root names a file: content://authority/rootName/relative path, each segment
// percent-encoded. None when file (after removing "." and "..") does not lie under rootDir.
std::optional<std::string> contentUriForFile(const std::string& authority, const std::string& rootName,
                                             const std::string& rootDir, const std::string& file);

}  // namespace vt::android
