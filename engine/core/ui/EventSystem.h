#pragma once
// The retained UI tree's frame work: one layout pass per frame (after every update, before drawing), the
// pointer events of the touches of the frame (before the updates, on the rectangles that were drawn),
// the draw list the hosts paint, and the hit test the battlefield input asks before it acts on a touch.
// One EventSystem component per world does the per-frame part; the static operations serve hosts,
// tools and tests.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/core/render/Color.h"
#include "engine/core/ui/PointerEvents.h"
#include "engine/core/ui/RectTransform.h"

namespace engine {

class Graphic;
class GameObject;

struct UIDrawItem {
    enum class Kind : int { Image = 0, RawImage = 1, Text = 2 };
    Kind kind = Kind::Image;
    Rect rect;              // screen pixels, origin bottom left
    Color color;            // with the canvas groups' alpha applied
    std::string sprite;     // image sprite or raw image texture
    std::string text;       // texts: what is shown (markup removed)
    std::string font;       // texts: the font name, empty for the default
    float fontPixels = 0;   // texts: the size on the screen
    int fontStyle = 0;
    int alignment = 0;
    bool rightToLeft = false;
    const Graphic* graphic = nullptr;
};

class EventSystem final : public Component {
public:
    static constexpr float LongPressSeconds = 0.5f;
    static constexpr float DragThresholdPixels = 10.0f;

    EventSystem() { SkipFrameCallbacks(); }

    void OnEnable() override;
    void OnDisable() override;

    // Lays out every canvas of the world for the current screen size.
    static void LayoutAll(World& world);
    // The topmost graphic that catches pointers at the screen point, or null.
    static Graphic* Raycast(World& world, Vector2 screenPoint);
    // Everything shown, back to front.
    static std::vector<UIDrawItem> CollectDrawList(World& world);
    // Whether an object is shown by the UI: active, under enabled canvases.
    static bool IsShown(const GameObject& object);

    // The object at a path of names from a root ("Canvas/Popups/YesNo/Button0"), active or not.
    static GameObject* FindByPath(World& world, std::string_view path);

private:
    struct Press {
        int pointerId = 0;
        Handle<GameObject> pressed;  // the object of the topmost hit
        Handle<GameObject> hovered;
        Vector2 pressPosition{};
        Vector2 lastPosition{};
        float pressTime = 0.0f;
        bool dragging = false;
        bool longPressed = false;
    };

    void DispatchPointers();
    Press* FindPress(int pointerId);

    HookId _inputHook;
    HookId _layoutHook;
    std::vector<Press> _presses;
};

}  // namespace engine
