#pragma once
// Small documents the game keeps of its own (the play statistics), each replaced whole on save,
// apart from the stored settings and the plain preferences.
#include <optional>
#include <string>
#include <string_view>

namespace vt {

class DocumentStore {
public:
    virtual ~DocumentStore() = default;
    // The document's text, or nothing when there is none yet. A document that cannot be read is
    // reported by the store and also gives nothing.
    virtual std::optional<std::string> load(const std::string& name) = 0;
    // Replaces the document; false (reported by the store) when that failed and the old one stays.
    virtual bool save(const std::string& name, std::string_view text) = 0;
    // Keeps a document the game cannot use out of the way, so that it starts afresh and loses nothing.
    virtual void setAside(const std::string& name) = 0;
};

}  // namespace vt
