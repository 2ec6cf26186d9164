#pragma once
// Many small shipped texts in one file, served from memory. The web page's package loader makes a
// file system entry per packaged file, all in one go as the page loads (a thousand levels held the
// page's thread for tens of milliseconds), and each read of one is a round of file calls; one pack
// is one file, read once. The format, written by tools/web-pack-texts: for each text, a line
// "NAME SIZE" (a plain file name, the size in bytes in decimal) and then the SIZE bytes of the text.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/resources.h"

namespace vt {

// The texts of one folder ("Levels") from a pack, every other text from the resources it wraps.
// The folder's texts are named and ordered as DirResources names and orders its files.
class PackedResources final : public Resources {
public:
    PackedResources(Resources& files, std::string folder) : files_(files), folder_(std::move(folder)) {}

    // Reads the pack. False with the reason in error when it cannot be read or an entry is not well
    // formed: the texts before that entry are kept, and the folder is served from the pack only
    // when at least one was read (else from the wrapped resources, as without a pack).
    bool read(const std::filesystem::path& pack, std::string& error);
    size_t size() const { return texts_.size(); }

    std::optional<std::string> load(const std::string& path) override;
    std::vector<NamedText> list(const std::string& folder) override;

private:
    Resources& files_;
    std::string folder_;
    std::map<std::string, std::string> texts_;  // by file name, with its extension
};

}  // namespace vt
