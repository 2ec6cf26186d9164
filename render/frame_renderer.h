#pragma once
// One picture of a scene, the same in every front end: the boxes of the 3D view, then the widgets
// over them with their text. The front end owns the context (current while this lives) and says
// when to draw; this draws into the bound framebuffer at the given size.
#include <memory>
#include <string>

#include "engine/math.h"

namespace vt {

class BoxRenderer;
class Button;
class Log;
class OverlayRenderer;
class Scene;
class TextCache;

struct FontFiles {
    std::string regular;
    std::string bold;
};

class FrameRenderer {
public:
    FrameRenderer();
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // False with the shader compiler's words in error. A font that cannot be loaded is told in
    // fontProblem and the game runs on (without text, or without bold).
    bool init(const FontFiles& fonts, std::string& error, std::string& fontProblem);
    // The programs init builds, started in parts (0, 1, ...) without waiting for the driver
    // (GlProgram::prepare): false once there is no such part. A front end that must not hold its
    // thread long starts each part in a task of its own, lets time pass until
    // GlProgram::preparedDone(), then calls init, which then waits for little or nothing.
    static bool prepareProgram(int part);
    void setLog(Log* log);
    // hovered: the button under a mouse that is not pressed, drawn lighter (null for none).
    void draw(const Scene& scene, Vec2 size, const Button* hovered = nullptr);

private:
    std::unique_ptr<BoxRenderer> boxes_;
    std::unique_ptr<OverlayRenderer> overlay_;
    std::unique_ptr<TextCache> text_;
    Log* log_ = nullptr;
};

}  // namespace vt
