#include "engine/scene_stack.h"

namespace vt {

SceneStack::SceneStack(Game& game, uint64_t seed, Vec2 screen) : game_(game), seed_(seed), screen_(screen) {}

SceneStack::SceneStack(std::unique_ptr<Game> own, uint64_t seed, Vec2 screen)
    : ownGame_(std::move(own)), game_(*ownGame_), seed_(seed), screen_(screen) {}

SceneStack::~SceneStack() {
    // The front scene goes first: it was made last and may refer to what lies below.
    while (!scenes_.empty()) scenes_.pop_back();
}

Scene& SceneStack::make(const Builder& build, Vec2 screen) {
    auto scene = std::make_unique<Scene>(game_, seed_ + made_++);
    scene->setScreenSize(screen);
    if (prepare) prepare(*scene);
    scenes_.push_back(std::move(scene));
    Scene& s = *scenes_.back();
    if (build) build(s);
    s.load();
    return s;
}

Vec2 SceneStack::frontScreen() const { return scenes_.empty() ? screen_ : front().screenSize(); }

Scene& SceneStack::pushNow(const Builder& build) { return make(build, frontScreen()); }

void SceneStack::push(Builder build) { ops_.push_back({Op::Kind::push, std::move(build)}); }
void SceneStack::pop() { ops_.push_back({Op::Kind::pop, {}}); }
void SceneStack::replaceTop(Builder build) { ops_.push_back({Op::Kind::replace, std::move(build)}); }

bool SceneStack::apply() {
    if (ops_.empty()) return false;
    auto ops = std::move(ops_);
    ops_.clear();
    for (Op& op : ops) {
        Vec2 screen = frontScreen();
        switch (op.kind) {
        case Op::Kind::push: make(op.build, screen); break;
        case Op::Kind::pop:
            if (scenes_.size() > 1) scenes_.pop_back();
            break;
        case Op::Kind::replace:
            if (!scenes_.empty()) scenes_.pop_back();
            make(op.build, screen);
            break;
        }
    }
    return true;
}

}  // namespace vt
