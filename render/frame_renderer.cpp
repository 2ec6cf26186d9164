#include "render/frame_renderer.h"

#include <GLES3/gl3.h>

#include "render/box_renderer.h"
#include "render/frame_damage.h"
#include "render/overlay_renderer.h"
#include "render/text_cache.h"
#include "render/widget_painter.h"
#include "common/log.h"

namespace vt {

FrameRenderer::FrameRenderer() = default;
FrameRenderer::~FrameRenderer() = default;

bool FrameRenderer::init(const FontFiles& fonts, std::string& error, std::string& fontProblem) {
    boxes_ = std::make_unique<BoxRenderer>();
    overlay_ = std::make_unique<OverlayRenderer>();
    if (!boxes_->init(error) || !overlay_->init(error)) return false;
    // Every program is built: the driver may let go of its compiler's tables (on Mesa the built-in
    // functions' library, about 6 MiB of heap that the rest of the run would otherwise keep).
    glReleaseShaderCompiler();
    text_ = std::make_unique<TextCache>();
    if (log_) text_->setLog(log_);
    text_->init(fonts.regular, fonts.bold, fontProblem);
    return true;
}

bool FrameRenderer::prepareProgram(int part) {
    switch (part) {
    case 0: BoxRenderer::startCompiling(); return true;
    case 1: OverlayRenderer::startCompiling(); return true;
    default: return false;
    }
}

void FrameRenderer::setLog(Log* log) {
    log_ = log;
    if (text_) text_->setLog(log);
}

void FrameRenderer::draw(const Scene& scene, Vec2 size, const Button* hovered) { draw(scene, size, hovered, 0); }

FrameRenderer::Painted FrameRenderer::draw(const Scene& scene, Vec2 size, const Button* hovered, int age) {
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    drawn_.items.clear();
    drawn_.whole = 0;
    boxes_->prepare(scene, size, drawn_);
    paintWidgets(scene, size, *overlay_, *text_, hovered);
    overlay_->addItems(drawn_);
    const DamageTracker::Repaint plan = damage_.plan(drawn_, age, w, h);
    repaint_.clear();
    if (!plan.changed) return Painted::nothing;
    glViewport(0, 0, w, h);
    if (plan.full) {
        boxes_->render();
        overlay_->render();
        return Painted::whole;
    }
    // Each area from the background up, with what reaches into it, as a whole picture would
    // have it there. (None: the back buffer is older but already right; it is still swapped in.)
    glEnable(GL_SCISSOR_TEST);
    for (const PixelBox& b : plan.boxes) {
        glScissor(b.x0, h - b.y1, b.x1 - b.x0, b.y1 - b.y0);
        boxes_->render(&b);
        overlay_->render(&b);
    }
    glDisable(GL_SCISSOR_TEST);
    repaint_ = plan.boxes;
    return Painted::part;
}

void FrameRenderer::shown() { damage_.shown(drawn_); }

}  // namespace vt
