#pragma once
// Headless input scripts: one event a line, by frame number; '#' starts a comment.
//   30 key back            # the back key goes down in frame 30
//   120 widget playButton  # the widget of that name is pressed and released
//   200 press 270 610      # pointer down at pixel (270, 610), y downwards from the top
//   201 move 300 640
//   260 release 300 640
//   300 key enter          # also tab, previous, left, right, up, down, space
//   320 wheel 1            # the mouse wheel one notch towards the player (-1: away), up to 20 a line
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input.h"

namespace vt {

struct ScriptEvent {
    enum class Kind { key, widget, press, move, release, wheel };
    long long frame = 0;
    Kind kind = Kind::key;
    std::string name;  // key name or widget name
    Vec2 pixel{0.0f};
    int steps = 0;  // wheel notches
};

struct ScriptParse {
    std::vector<ScriptEvent> events;  // in frame order (stable for the same frame)
    std::vector<std::string> errors;  // one per bad line, with its line number; those lines are skipped
};

ScriptParse parseScript(const std::string& text);

// The play key of a script's key name ("enter" and "space" are both confirm); nullopt for "back"
// and anything else.
std::optional<Key> keyNamed(std::string_view name);

// Feeds the events of one frame into the input.
void feedFrame(const std::vector<ScriptEvent>& events, size_t& cursor, long long frame, Input& input);

}  // namespace vt
