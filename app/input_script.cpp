#include "app/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace vt {

std::optional<Key> keyNamed(std::string_view name) {
    if (name == "tab") return Key::tab;
    if (name == "previous") return Key::previous;
    if (name == "left") return Key::left;
    if (name == "right") return Key::right;
    if (name == "up") return Key::up;
    if (name == "down") return Key::down;
    if (name == "enter" || name == "space") return Key::confirm;
    return std::nullopt;
}

namespace {

constexpr long long kMaxWheelSteps = 20;

bool toNumber(const std::string& s, long long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Plain decimal pixels only: no hex, no exponent, no infinity or nan that would reach the pointer maths.
bool toFloat(const std::string& s, float& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::fixed);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

}  // namespace

ScriptParse parseScript(const std::string& text) {
    ScriptParse out;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        auto bad = [&](const std::string& why) { out.errors.push_back("line " + std::to_string(number) + ": " + why); };
        ScriptEvent ev;
        if (!toNumber(w[0], ev.frame) || ev.frame < 0) {
            bad("expected a frame number, got \"" + w[0] + "\"");
            continue;
        }
        if (w.size() < 2) {
            bad("missing event");
            continue;
        }
        const std::string& kind = w[1];
        if (kind == "key" && w.size() == 3) {
            if (w[2] != "back" && !keyNamed(w[2])) {
                bad("unknown key \"" + w[2] + "\"");
                continue;
            }
            ev.kind = ScriptEvent::Kind::key;
            ev.name = w[2];
        } else if (kind == "wheel" && w.size() == 3) {
            long long steps = 0;
            if (!toNumber(w[2], steps) || steps < -kMaxWheelSteps || steps > kMaxWheelSteps || steps == 0) {
                bad("expected wheel notches from -20 to 20, not 0");
                continue;
            }
            ev.kind = ScriptEvent::Kind::wheel;
            ev.steps = static_cast<int>(steps);
        } else if (kind == "widget" && w.size() == 3) {
            ev.kind = ScriptEvent::Kind::widget;
            ev.name = w[2];
        } else if ((kind == "press" || kind == "move" || kind == "release") && w.size() == 4) {
            ev.kind = kind == "press" ? ScriptEvent::Kind::press
                      : kind == "move" ? ScriptEvent::Kind::move
                                       : ScriptEvent::Kind::release;
            if (!toFloat(w[2], ev.pixel.x) || !toFloat(w[3], ev.pixel.y)) {
                bad("expected pixel coordinates");
                continue;
            }
        } else {
            bad("unknown event \"" + line + "\"");
            continue;
        }
        out.events.push_back(ev);
    }
    std::stable_sort(out.events.begin(), out.events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return out;
}

void feedFrame(const std::vector<ScriptEvent>& events, size_t& cursor, long long frame, Input& input) {
    while (cursor < events.size() && events[cursor].frame <= frame) {
        const ScriptEvent& ev = events[cursor++];
        switch (ev.kind) {
        case ScriptEvent::Kind::key:
            if (std::optional<Key> k = keyNamed(ev.name))
                input.keyPress(*k);
            else
                input.backKey();
            break;
        case ScriptEvent::Kind::widget: input.pressWidget(ev.name); break;
        case ScriptEvent::Kind::press: input.pointerPress(ev.pixel); break;
        case ScriptEvent::Kind::move: input.pointerMove(ev.pixel); break;
        case ScriptEvent::Kind::release: input.pointerRelease(ev.pixel); break;
        case ScriptEvent::Kind::wheel: input.wheel(ev.steps); break;
        }
    }
}

}  // namespace vt
