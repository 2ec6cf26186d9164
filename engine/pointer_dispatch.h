#pragma once
// Turns the frame's pointer events into widget presses and volume events.
// Widgets take the pointer first; a press that hits no shown button goes to the nearest volume.
#include "engine/math.h"
#include "engine/scene_object.h"

namespace vt {

class Scene;
class Button;

class PointerDispatch {
public:
    void dispatch(Scene& scene);
    // The shown, pressable button a press at px would hit (the highest layer), or null.
    static Button* buttonAt(Scene& scene, Vec2 px);

private:
    void press(Scene& scene, Vec2 px);
    void release(Scene& scene, Vec2 px);
    static void clickButton(Button& b);

    ObjectId pressedButton_ = 0;
    ObjectId pressedObject_ = 0;   // the object whose volume was pressed
};

// Delivers one pointer event to every live behaviour of an object.
enum class PointerEventKind { drag, release, click };
void sendPointerEvent(SceneObject& obj, PointerEventKind kind);

}  // namespace vt
