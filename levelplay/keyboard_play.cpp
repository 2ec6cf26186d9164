#include "levelplay/keyboard_play.h"

#include <algorithm>

#include "board/snap_to_grid.h"
#include "engine/physics_world.h"
#include "engine/scene.h"
#include "engine/widgets.h"
#include "levelmodel/level_text.h"
#include "levelplay/game_controller.h"
#include "levelplay/level_assist.h"

namespace vt {

namespace {

Vec3 boardOrigin(const Scene& scene) {
    const SceneObject* first = scene.find("0,0");
    return first ? first->worldPosition() : Vec3(0.0f);
}

}  // namespace


void KeyboardPlay::awake() {
    scene().instances().claim(*this);
    // A piece held when the level ends, or is left, goes back to its slot.
    listen<LevelCompleted>([this](const LevelCompleted&) {
        if (held_) closeOverlay();
    });
    listen<LevelLeft>([this](const LevelLeft&) {
        if (held_) closeOverlay();
    });
    marks_ = object().get<DrawHint>();
    if (!marks_) marks_ = &object().add<DrawHint>();
}

void KeyboardPlay::onDestroy() {
    scene().instances().release(*this);
    scene().instances().release<Overlay>(*this);
}

std::vector<SceneObject*> KeyboardPlay::waiting() const {
    std::vector<SceneObject*> out;
    if (!instanceOf<LevelAssist>().get()) return out;
    for (SceneObject* p : instanceOf<LevelAssist>()->pieces()) {
        const snapToGrid* s = p->get<snapToGrid>();
        if (s && !s->inplace && !s->deciding) out.push_back(p);
    }
    return out;
}

SceneObject* KeyboardPlay::focused() const {
    if (held_) return scene().findById(held_);
    return focus_ ? scene().findById(focus_) : nullptr;
}

void KeyboardPlay::update() {
    const Input& in = input();
    const GameController* gc = instanceOf<GameController>().get();
    for (Key k : {Key::tab, Key::previous, Key::left, Key::right, Key::up, Key::down, Key::confirm})
        keysUsed_ = keysUsed_ || in.keyDown(k);
    const Overlay* open = instanceOf<Overlay>();
    bool pageOpen = open && open != this;
    bool playing = gc && gc->isPlaying && !gc->levelCompleted;
    // The pieces have the keys during play, unless a page or a dialog stands over the level.
    if (held_ || (playing && !pageOpen && ButtonFocus::modalLayer(scene()) < 0)) {
        buttons.release();
        playControls();
        drawMarks();
        return;
    }
    marks_->marks.clear();
    buttons.update(scene(), keysUsed_);
}

void KeyboardPlay::playControls() {
    const Input& in = input();
    if (held_) {
        SceneObject* piece = scene().findById(held_);
        if (!piece) {
            held_ = 0;
            scene().instances().release<Overlay>(*this);
            return;
        }
        int di = (in.keyDown(Key::right) ? 1 : 0) - (in.keyDown(Key::left) ? 1 : 0);
        int dj = (in.keyDown(Key::down) ? 1 : 0) - (in.keyDown(Key::up) ? 1 : 0);
        if (di || dj) {
            cursor_.i = std::clamp(cursor_.i + di, 0, kBoardSize - 1);
            cursor_.j = std::clamp(cursor_.j + dj, 0, kBoardSize - 1);
            place();
        }
        if (in.keyDown(Key::confirm)) drop();
        return;
    }
    std::vector<SceneObject*> all = waiting();
    bool focusGone = std::none_of(all.begin(), all.end(), [&](SceneObject* p) { return p->id() == focus_; });
    if (focusGone) focus_ = all.empty() ? 0 : all.front()->id();
    if (in.keyDown(Key::tab) || in.keyDown(Key::right) || in.keyDown(Key::down)) step(1);
    if (in.keyDown(Key::previous) || in.keyDown(Key::left) || in.keyDown(Key::up)) step(-1);
    if (in.keyDown(Key::confirm) && focus_) pickUp();
}

void KeyboardPlay::step(int delta) {
    std::vector<SceneObject*> all = waiting();
    if (all.empty()) return;
    auto it = std::find_if(all.begin(), all.end(), [&](SceneObject* p) { return p->id() == focus_; });
    long k = it == all.end() ? 0 : (it - all.begin()) + delta;
    long n = static_cast<long>(all.size());
    focus_ = all[static_cast<size_t>(((k % n) + n) % n)]->id();
}

void KeyboardPlay::pickUp() {
    held_ = focus_;
    cursor_ = kStartCell;
    place();
    scene().instances().set<Overlay>(*this, object());
}

void KeyboardPlay::place() {
    SceneObject* piece = scene().findById(held_);
    if (!piece) return;
    Vec3 origin = boardOrigin(scene());
    Vec3 at = piece->worldPosition();
    piece->setLocalScale(Vec3(1.0f));  // full size while held, as a dragged piece is
    piece->setWorldPosition({origin.x + static_cast<float>(cursor_.i), at.y, origin.z + static_cast<float>(cursor_.j)});
}

void KeyboardPlay::drop() {
    SceneObject* piece = scene().findById(held_);
    held_ = 0;
    scene().instances().release<Overlay>(*this);
    if (piece) piece->sendMessage("dragEnd");  // decided exactly as a released drag
}

void KeyboardPlay::closeOverlay() {
    if (SceneObject* piece = scene().findById(held_))
        if (snapToGrid* s = piece->get<snapToGrid>()) {
            piece->setLocalScale(s->startscale);
            piece->setWorldPosition(s->startpos);
        }
    held_ = 0;
    scene().instances().release<Overlay>(*this);
}

void KeyboardPlay::drawMarks() {
    marks_->marks.clear();
    SceneObject* piece = focused();
    if (!piece || !keysUsed_) return;
    PhysicsWorld& physics = scene().physics();
    for (const SceneObject* block : piece->children()) {
        const BoxVolume* volume = block->get<BoxVolume>();
        if (!volume || !volume->isLive()) continue;
        WorldBox box = volume->worldBox();
        Vec3 c = (box.min + box.max) * 0.5f;
        GroundMark m;
        m.centre = {c.x, box.max.y + 0.06f, c.z};
        // A cell's outline, as large as the block's cell: a piece waiting in the spawn area is
        // drawn smaller, and so are its marks (a block's volume fills 0.9 of its cell).
        m.size = held_ ? 1.0f : (box.max.x - box.min.x) / 0.9f;
        if (held_) {
            bool blocked = physics.overlapsAny(box, piece);
            m.color = blocked ? blockedColor : freeColor;
            m.style = blocked ? GroundMark::Style::crossed : GroundMark::Style::outline;
        } else {
            m.color = focusColor;
        }
        marks_->marks.push_back(m);
    }
}

}  // namespace vt
