#pragma once
// One picture of a scene, the same in every front end: the boxes of the 3D view, then the widgets
// over them with their text. The front end owns the context (current while this lives) and says
// when to draw; this draws into the bound framebuffer at the given size. Where the front end's
// back buffer keeps the pictures shown before, only what changed since is painted again, scissored
// (frame_damage.h), and the picture comes out the same, pixel for pixel, as one painted whole.
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "render/frame_damage.h"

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
    // Paints the whole picture.
    void draw(const Scene& scene, Vec2 size, const Button* hovered = nullptr);

    enum class Painted {
        nothing,  // the picture is the one last shown: nothing drawn, no swap needed
        part,     // only what changed (repaint() says where)
        whole,
    };
    // Paints the picture into a back buffer that holds the one shown `age` swaps ago (0: unknown,
    // so all of it). After a part or the whole, call shown() once the buffer is swapped. Nothing
    // is painted when the picture is the one shown last: forget() first where the back buffer
    // must hold the picture whatever it held.
    Painted draw(const Scene& scene, Vec2 size, const Button* hovered, int age);
    void shown();
    // What was shown can no longer be relied on (the back buffer was lost): paint whole next.
    void forget() { damage_.forget(); }
    // The areas the last draw painted in part.
    const std::vector<PixelBox>& repaint() const { return repaint_; }

private:
    std::unique_ptr<BoxRenderer> boxes_;
    std::unique_ptr<OverlayRenderer> overlay_;
    std::unique_ptr<TextCache> text_;
    Log* log_ = nullptr;
    DamageTracker damage_;
    FrameItems drawn_;  // of the picture last painted, shown or not yet
    std::vector<PixelBox> repaint_;
};

}  // namespace vt
