/*
 * Supplies the builders that fill the puzzle scene and each run scene, and turns BACK, RETRY and
 * RUN into operations on the scene stack.
 */
#include "scenes/scene_flow.h"

#include "scenes/game_scene.h"
#include "scenes/run_scene.h"

namespace vt {

namespace {

SceneStack::Builder runBuilder(SceneStack& stack) {
    SceneStack* st = &stack;
    return [st](Scene& scene) {
        RunExits exits;
        exits.back = [st] { st->pop(); };
        exits.retry = [st] { st->replaceTop(runBuilder(*st)); };
        buildRunScene(scene, std::move(exits));
    };
}

}  // namespace

void enterRun(SceneStack& stack) { stack.push(runBuilder(stack)); }

void startScenes(SceneStack& stack, bool startInRun, const std::function<void(Scene&)>& addToPuzzle) {
    SceneStack* st = &stack;
    // The builder captures addToPuzzle by reference, so it must run before startScenes returns and
    // must not be kept.
    stack.pushNow([st, &addToPuzzle](Scene& scene) {
        GameSceneRefs refs = buildGameScene(scene);
        addRunButton(scene, refs.screens, [st] { enterRun(*st); });
        if (addToPuzzle) addToPuzzle(scene);
    });
    if (startInRun) stack.pushNow(runBuilder(stack));
}

}  // namespace vt
