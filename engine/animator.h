#pragma once
// An animation controller: named states, each playing a clip that changes the object's local
// scale and position over game time.
//
// A clip's keys are relative to the transform the object has when its state is entered: scale keys
// multiply that scale, position keys are added to that position. So one clip serves every copy of a
// template wherever it stands. A clip marked not relative sets the values themselves. Between keys the value is linear; before the first key it is the
// first key's value, after the last the last key's.
//
// A clip that does not loop ends once its length has passed: the animator then sends the clip's end
// operation, if it names one, as a named message to its object (every behaviour with an operation
// of that name runs it). The end is seen in the animator's per-frame step, so it comes in the frame
// whose game time reaches the clip's length, never inside play().
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math.h"

namespace vt {

struct Vec3Key {
    double time = 0;  // seconds from the start of the clip
    Vec3 value{1.0f};
};

struct AnimationClip {
    std::vector<Vec3Key> scale;     // factors on the entry scale; empty: the scale is left alone
    std::vector<Vec3Key> position;  // offsets from the entry position; empty: left alone
    bool loop = false;
    bool relative = true;  // false: the keys are the scale and position themselves
    std::string endOperation;  // sent to the object when a clip that does not loop ends; may be empty

    double length() const;
};

// Samples a track at time t (keys in time order). Empty tracks give `fallback`.
Vec3 sampleTrack(const std::vector<Vec3Key>& keys, double t, Vec3 fallback);

class Animator final : public BehaviourBase<Animator> {
public:
    std::vector<std::pair<std::string, AnimationClip>> states;
    std::string initialState;  // entered at creation; empty: none until play()

    void addState(std::string name, AnimationClip clip) { states.emplace_back(std::move(name), std::move(clip)); }
    // Switches to the named state from its start, applying its first keys at once. An unknown name
    // is logged and changes nothing.
    bool play(std::string_view state);

    const std::string& state() const { return current_; }
    double stateTime() const { return elapsed_; }
    bool stateEnded() const { return ended_; }

    void awake() override;
    void update() override;

private:
    const AnimationClip* clipOf(std::string_view name) const;
    void apply(const AnimationClip& clip);

    std::string current_;
    double elapsed_ = 0;
    bool ended_ = false;
    Vec3 baseScale_{1.0f};
    Vec3 basePosition_{0.0f};
};

}  // namespace vt
