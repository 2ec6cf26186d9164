#include "screens/notice_place.h"

#include <algorithm>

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
    std::vector<NoticePlace*> places = scene.componentsOf<NoticePlace>();
    return places.empty() ? nullptr : places.front();
}

void NoticePlace::add(SceneObject& notice) {
    std::vector<Widget*> widgets;
    collect(notice, widgets);
    for (Widget* w : widgets) placed_.push_back({w, w->offset, w->size});
    if (where_ != Where::nowhere) move(where_);
}

NoticePlace::Where NoticePlace::now() const {
    if (startScreen && startScreen->activeInHierarchy()) return Where::start;
    return playControls && playControls->activeInHierarchy() ? Where::band : Where::buttons;
}

void NoticePlace::update() {
    if (Where w = now(); w != where_) move(w);
}

void NoticePlace::move(Where where) {
    where_ = where;
    const Vec2 anchor = where == Where::start ? Vec2(0.5f, 0.0f) : Vec2(0.5f, 1.0f);
    const Vec2 middle{0.0f, where == Where::start ? kStartY : where == Where::band ? kBandY : kButtonsY};
    const bool start = where == Where::start;
    const Vec2 landAnchor = start ? Vec2(1.0f, 0.0f) : Vec2(0.0f, 1.0f);
    const Vec2 landMiddle = start ? kLandscapeStart : kLandscapeBand;
    float widest = 0.0f;
    for (const Placed& p : placed_) widest = std::max(widest, p.size.x);
    const float narrower = std::min(1.0f, (start ? kLandscapeStartWidth : kLandscapeBandWidth) / std::max(widest, 1.0f));
    for (Placed& p : placed_) {
        if (!p.widget) continue;
        p.widget->anchor = anchor;
        p.widget->offset = middle + p.offset;
        p.widget->placeLandscape(landAnchor, landMiddle + p.offset * Vec2(narrower, 1.0f),
                                 p.size * Vec2(narrower, 1.0f));
    }
}

}  // namespace vt
