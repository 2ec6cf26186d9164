#pragma once
// Documents in memory, and a calendar whose date a test sets.
#include <map>

#include "platform/calendar.h"
#include "platform/document_store.h"

namespace vt {

class MemoryDocuments final : public DocumentStore {
public:
    std::optional<std::string> load(const std::string& name) override {
        auto it = docs.find(name);
        if (it == docs.end()) return std::nullopt;
        return it->second;
    }
    bool save(const std::string& name, std::string_view text) override {
        ++saves;
        docs[name] = std::string(text);
        return true;
    }
    void setAside(const std::string& name) override {
        auto it = docs.find(name);
        if (it == docs.end()) return;
        asideDocs[name] = it->second;
        docs.erase(it);
    }

    std::map<std::string, std::string> docs;
    std::map<std::string, std::string> asideDocs;
    int saves = 0;
};

class FixedCalendar final : public Calendar {
public:
    int64_t today() const override { return day; }
    int64_t day = 20000;  // 2024-10-04
};

}  // namespace vt
