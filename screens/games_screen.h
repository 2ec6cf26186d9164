#pragma once
// The games service's screen, drawn with the scene's widgets over the game: the leaderboards with the
// player's best and when it was set, and the achievements with what they ask, how far the player
// is (from the game's own counts), locked or unlocked.
// BACK or the back key (Esc) closes it; while it is open it takes the pointer and the back key.
#include <optional>
#include <string>
#include <vector>

#include "engine/object_ref.h"
#include "engine/scene.h"
#include "engine/widgets.h"
#include "platform/games_screen.h"

namespace vt {

class GamesScreenView final : public GamesScreen {
public:
    static constexpr int kLayer = 60;

    explicit GamesScreenView(Scene& scene);
    void present(const GamesOverview& overview) override;
    // Shown at the top of the window for kPopUpSeconds of real time; it takes no input.
    void popUp(const std::string& text) override;
    static constexpr double kPopUpSeconds = 3.0;
    void close();
    bool isOpen() const;
    // At the start of every frame, before the game sees the input.
    void frameStart(Input& input);
    // The texts on the screen, top to bottom (what a player reads).
    std::vector<std::string> texts() const;
    // The pop-up's text while it is shown, else empty.
    std::string popUpText() const;

private:
    // What the achievement asks ("Solve 6 levels") and how far the player is, from the game's own
    // counts; none for one the game does not count towards.
    struct Goal {
        std::string asks;
        int have = 0;
        int target = 0;
    };
    std::optional<Goal> goalOf(const std::string& id) const;
    struct Row {
        Ref<TextLabel> name;
        Ref<TextLabel> value;
        Ref<TextLabel> detail;  // leaderboards: when the best was set
    };
    Scene& scene_;
    ObjectId root_ = 0;
    Ref<TextLabel> player_;
    Ref<TextLabel> message_;
    Ref<TextLabel> boardsTitle_;
    Ref<TextLabel> achievementsTitle_;
    std::vector<Row> boards_;
    std::vector<Row> achievements_;
    ObjectId popUp_ = 0;
    Ref<TextLabel> popUpText_;  // on the pop-up's own object
    double popUpUntil_ = 0;
};

// "23 Dec 2026 14:05" in local time.
std::string formatWhen(int64_t unixSeconds);

}  // namespace vt
