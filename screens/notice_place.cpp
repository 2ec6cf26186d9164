#include "screens/notice_place.h"

#include "engine/scene.h"

namespace vt {

namespace {
void collect(SceneObject& o, std::vector<Widget*>& out) {
    for (const auto& c : o.components())
        if (Widget* w = c->asWidget()) out.push_back(w);
    for (SceneObject* c : o.children()) collect(*c, out);
}
}  // namespace

NoticePlace* NoticePlace::of(const Scene& scene) {
    Ref<NoticePlace> p = scene.instanceOf<NoticePlace>();
    return p ? &*p : nullptr;
}

void NoticePlace::awake() { scene().instances().claim(*this); }

void NoticePlace::onDestroy() { scene().instances().release(*this); }

void NoticePlace::add(SceneObject& notice) {
    std::vector<Widget*> widgets;
    collect(notice, widgets);
    for (Widget* w : widgets) placed_.push_back({w, w->offset});
    if (playing_ >= 0) {
        int was = playing_;
        playing_ = -1;
        move(was == 1);
    }
}

void NoticePlace::update() {
    bool playing = playControls && playControls->activeInHierarchy();
    if (playing_ != static_cast<int>(playing)) move(playing);
}

void NoticePlace::move(bool playing) {
    playing_ = playing ? 1 : 0;
    const Vec2 anchor = playing ? Vec2(0.5f, 1.0f) : Vec2(0.5f, 0.0f);
    const Vec2 middle{0.0f, playing ? kPlayY : kOtherY};
    for (Placed& p : placed_) {
        if (!p.widget) continue;
        p.widget->anchor = anchor;
        p.widget->offset = middle + p.offset;
    }
}

}  // namespace vt
