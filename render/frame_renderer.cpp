#include "render/frame_renderer.h"

#include <GLES3/gl3.h>

#include "render/box_renderer.h"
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
    text_ = std::make_unique<TextCache>();
    if (log_) text_->setLog(log_);
    text_->init(fonts.regular, fonts.bold, fontProblem);
    return true;
}

bool FrameRenderer::prepareProgram(int part) {
    switch (part) {
    case 0: BoxRenderer::prepare(); return true;
    case 1: OverlayRenderer::prepare(); return true;
    default: return false;
    }
}

void FrameRenderer::setLog(Log* log) {
    log_ = log;
    if (text_) text_->setLog(log);
}

void FrameRenderer::draw(const Scene& scene, Vec2 size, const Button* hovered) {
    glViewport(0, 0, static_cast<int>(size.x), static_cast<int>(size.y));
    boxes_->draw(scene, size);
    paintWidgets(scene, size, *overlay_, *text_, hovered);
}

}  // namespace vt
