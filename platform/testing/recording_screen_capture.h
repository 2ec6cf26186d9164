#pragma once
// Screen captures in memory: capture() only records the name; finishAll() makes the asked-for files exist,
// as a real capture does some frames later. A test that never finishes them sees a capture that never comes.
#include <set>
#include <string>
#include <vector>

#include "platform/screen_capture.h"

namespace vt {

class RecordingScreenCapture final : public ScreenCapture {
public:
    std::string folder() const override { return root; }
    void capture(const std::string& name) override { asked.push_back(name); }
    bool exists(const std::string& path) const override { return files.count(path) != 0; }
    void remove(const std::string& path) override {
        files.erase(path);
        removed.push_back(path);
    }
    void finishAll() {
        for (size_t i = finished_; i < asked.size(); ++i) files.insert(root + "/" + asked[i]);
        finished_ = asked.size();
    }

    std::string root = "/data/voxtangle";
    std::vector<std::string> asked;
    std::vector<std::string> removed;
    std::set<std::string> files;

private:
    size_t finished_ = 0;
};

}  // namespace vt
