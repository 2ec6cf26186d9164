#include "scenes/help_layout.h"

#include <string>
#include <utility>
#include <vector>

#include "common/messages.h"
#include "engine/object_ref.h"
#include "scenes/widget_build.h"
#include "screens/option_pages.h"

namespace vt {

namespace {

// The pictures' own little world: cells of a board strip, seen from straight above.
constexpr float kCell = 20.0f;
constexpr float kPitch = 22.0f;
// A margin of 6 and 14 at the sides of the screen and 12 between a picture and its line.
const Vec2 kPictureSize{164.0f, 120.0f};
constexpr float kPictureX = -182.0f;  // from the middle of the screen
constexpr float kTextX = 84.0f;
const Vec2 kTextBox{344.0f, 72.0f};  // two lines
constexpr float kFirstRow = 210.0f;
constexpr float kRowStep = 150.0f;
// Landscape: the middle of either column from the middle of the screen, its rows, and the lines'
// width beside the pictures.
constexpr float kLandColumnX = 235.0f;
constexpr float kLandFirstRow = 160.0f;
constexpr float kLandRowStep = 130.0f;
constexpr float kLandTextW = 290.0f;
constexpr float kLandTextGap = 6.0f;
constexpr float kTextSize = ui::kCaptionText;  // two short lines each, so every line fits at the caption size
// A piece waits this far below its goal in the strip, as it waits below the board in play.
constexpr float kWaitBelow = 3.0f * kPitch;

const Color kFrame{0.14f, 0.17f, 0.27f, 1.0f};
const Color kTop{0.56f, 0.59f, 0.68f, 1.0f};   // a raised column, lit from above
const Color kHole{0.07f, 0.08f, 0.12f, 1.0f};  // the floor of the hole, dark as on the board
const Color kOrange{0.84f, 0.37f, 0.00f, 1.0f};
const Color kBlue{0.34f, 0.71f, 0.91f, 1.0f};
const Color kGreen{0.00f, 0.62f, 0.45f, 1.0f};
const Color kYellow{0.94f, 0.89f, 0.26f, 1.0f};
const Color kRefused{0.90f, 0.22f, 0.20f, 1.0f};
const Color kLit{1.0f, 0.86f, 0.10f, 0.75f};

struct Cell {
    int i, j;
};

class StepBuilder {
public:
    StepBuilder(Scene& scene, SceneObject& panel, HelpPage& help, int layer)
        : scene_(scene), panel_(&panel), help_(&help), layer_(layer) {}

    // A new step: its picture's frame and its line; what follows is drawn into that picture.
    void step(const char* line) {
        int k = static_cast<int>(help_->pictures.size());
        prefix_ = "helpPicture" + std::to_string(k);
        parts_ = 0;
        centre_ = {kPictureX, kFirstRow + static_cast<float>(k) * kRowStep};
        SceneObject& picture = scene_.create(prefix_, panel_.get());
        ui::place(picture.add<Image>(), kTop_, centre_, kPictureSize, layer_).color = kFrame;
        help_->pictures.push_back(&picture);
        picture_ = &picture;
        SceneObject& text = scene_.create("helpLine" + std::to_string(k), panel_.get());
        ui::label(text, tr(line), kTextSize, kTop_, {kTextX, centre_.y}, kTextBox, layer_);
    }

    // A strip of the board cols x rows, its top row `top` from the picture's middle; the cells in
    // `hole` are sunk.
    void board(int cols, int rows, float top, const std::vector<Cell>& hole) {
        cols_ = cols;
        top_ = top;
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < cols; ++i) {
                bool sunk = false;
                for (Cell c : hole) sunk = sunk || (c.i == i && c.j == j);
                square(cellAt({i, j}), {kCell, kCell}, sunk ? kHole : kTop, 1);
            }
    }

    // A piece on the cells given, or moving there from `from` (a shift of the whole piece).
    void piece(const std::vector<Cell>& cells, Color color, Vec2 from, Vec2 to, bool returns = false) {
        for (Cell c : cells) {
            Image& block = square(cellAt(c) + to, {kCell, kCell}, color, 3);
            if (from != to || returns) help_->motions.push_back({&block, cellAt(c) + from, cellAt(c) + to, returns});
        }
    }

    // Drawn in a window of each play-through only.
    void blink(Widget& w, float from, float to) { help_->blinks.push_back({&w, from, to}); }

    // An icon drawn in code (render/icon_painter.h) centred at `at`.
    Image& icon(const char* name, Vec2 at, float size, Color color) {
        Image& img = square(at, {size, size}, color, 5);
        img.icon = name;
        return img;
    }

    Image& lit(Cell c) { return square(cellAt(c), {kCell + 2, kCell + 2}, kLit, 2); }

    // A button's face with its caption, not a control: a picture of the buttons of play.
    void buttonFace(const char* caption, Vec2 at, Vec2 size, Color face) {
        Image& img = square(centre_ + at, size, face, 1);
        img.cornerRadius = 8;
        // The captions are read as the real buttons' are: at the smallest size of text.
        ui::label(img.object(), tr(caption), ui::kCaptionText, kTop_, centre_ + at, {size.x, size.y}, layer_ + 1);
    }

    // A place in the picture, from its middle.
    Vec2 at(Vec2 fromMiddle) const { return centre_ + fromMiddle; }

    Vec2 cellAt(Cell c) const {
        float left = centre_.x - static_cast<float>(cols_ - 1) * kPitch * 0.5f;
        return {left + static_cast<float>(c.i) * kPitch, centre_.y + top_ + static_cast<float>(c.j) * kPitch};
    }

private:
    Image& square(Vec2 at, Vec2 size, Color color, int above) {
        SceneObject& o = scene_.create(prefix_ + "Part" + std::to_string(parts_++), picture_.get());
        Image& img = ui::place(o.add<Image>(), kTop_, at, size, layer_ + above);
        img.color = color;
        img.cornerRadius = 3;
        return img;
    }

    Scene& scene_;
    Ref<SceneObject> panel_;
    Ref<HelpPage> help_;
    int layer_;
    const Vec2 kTop_{0.5f, 0.0f};
    std::string prefix_;
    int parts_ = 0;
    Vec2 centre_{0.0f};
    Ref<SceneObject> picture_;
    int cols_ = 1;
    float top_ = 0.0f;
};

}  // namespace

void buildHelpSteps(Scene& scene, SceneObject& panel, HelpPage& help, int layer) {
    StepBuilder b(scene, panel, help, layer);
    const float top = -42.0f;  // two rows of the board at the top of a picture, room below for a piece
    const Vec2 home{0.0f, 0.0f};

    // A piece glides from below into the hole of its shape.
    b.step(trNoop("Drag each piece\ninto the hole."));
    b.board(6, 2, top, {{2, 0}, {3, 0}, {3, 1}});
    b.piece({{2, 0}, {3, 0}, {3, 1}}, kOrange, {-2 * kPitch, kWaitBelow}, home);

    // A piece let go over raised columns is refused and goes back to where it waited.
    b.step(trNoop("On a raised block,\nit goes back."));
    b.board(6, 2, top, {{4, 0}, {4, 1}, {5, 1}});
    const Vec2 waits{0.0f, kWaitBelow};
    const Vec2 over{kPitch, 0.0f};
    b.piece({{0, 0}, {1, 0}, {1, 1}}, kBlue, waits, over, true);
    b.blink(b.icon("close", b.cellAt({1, 0}) + over + Vec2(0.0f, kPitch * 0.5f), 30.0f, kRefused), 0.3f, 0.62f);

    // The last piece fills the hole, as it is, unturned: the level is solved.
    b.step(trNoop("Pieces never turn:\nfill the hole."));
    b.board(5, 2, top, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {3, 1}});
    b.piece({{0, 0}, {1, 0}}, kYellow, home, home);
    b.piece({{2, 0}, {2, 1}, {3, 1}}, kGreen, {0.0f, kWaitBelow}, home);
    b.blink(b.icon("star", b.at({62.0f, 30.0f}), 30.0f, ui::kAccent), 0.45f, 1.0f);

    // The help of play: the hint lights where a piece goes; UNDO beside it.
    b.step(trNoop("HINT lights where\na piece goes."));
    b.board(6, 2, top, {{1, 0}, {2, 0}, {2, 1}});
    for (Cell c : std::vector<Cell>{{1, 0}, {2, 0}, {2, 1}}) b.blink(b.lit(c), 0.2f, 0.9f);
    b.buttonFace(trNoop("UNDO"), {-41.0f, 34.0f}, {81.0f, 34.0f}, ui::kButton);
    b.buttonFace(trNoop("HINT"), {41.0f, 34.0f}, {81.0f, 34.0f}, ui::kButton);

    // The keys: a piece carried along the strip by the arrows.
    b.step(trNoop("Or play with Tab,\narrows, Enter."));
    b.buttonFace(trNoop("Tab"), {-49.0f, -34.0f}, {56.0f, 32.0f}, ui::kMuted);
    b.icon("play", b.at({-8.0f, -34.0f}), 18.0f, {0.85f, 0.88f, 0.95f, 1.0f});
    b.buttonFace(trNoop("Enter"), {38.0f, -34.0f}, {78.0f, 32.0f}, ui::kMuted);
    b.board(6, 1, 28.0f, {{4, 0}, {5, 0}});
    b.piece({{4, 0}, {5, 0}}, kOrange, {-4 * kPitch, 0.0f}, home);

    // Landscape: the steps in two columns, three on the left and two on the right, each line in a
    // narrower box beside its picture.
    for (size_t k = 0; k < help.pictures.size(); ++k) {
        const int row = static_cast<int>(k % 3), column = static_cast<int>(k / 3);
        const float columnX = column == 0 ? -kLandColumnX : kLandColumnX;
        const float y = kLandFirstRow + static_cast<float>(row) * kLandRowStep;
        const Vec2 was{kPictureX, kFirstRow + static_cast<float>(k) * kRowStep};
        const Vec2 picture{columnX - (kLandTextW + kLandTextGap) * 0.5f, y};
        if (help.pictures[k]) ui::shiftLandscape(*help.pictures[k], {0.5f, 0.0f}, picture - was);
        if (SceneObject* line = scene.find("helpLine" + std::to_string(k)))
            if (Widget* w = line->get<Widget>())
                w->placeLandscape({0.5f, 0.0f}, {columnX + (kPictureSize.x + kLandTextGap) * 0.5f, y}, {kLandTextW, kTextBox.y});
    }
}

}  // namespace vt
