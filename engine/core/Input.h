#pragma once
// The input of a frame: touches with phases and finger ids, the mouse, keys (the back key among
// them). Hosts and tests inject events; the world applies them at the start of the next frame.

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase : int { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vector2 position{};
    Vector2 deltaPosition{};
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode : int { None = 0, Escape, Back = Escape, Space, Return, Left, Right, Up, Down, F1, F2, F3, Tab };

class InputSystem final {
public:
    // Events for the next frame.
    void InjectTouchBegan(int fingerId, Vector2 position);
    void InjectTouchMoved(int fingerId, Vector2 position);
    void InjectTouchEnded(int fingerId, Vector2 position);
    void InjectMouseButton(int button, bool down);
    void InjectMousePosition(Vector2 position);
    void InjectScroll(float delta);
    void InjectKey(KeyCode key, bool down);

    // Queries for the current frame.
    [[nodiscard]] int TouchCount() const { return static_cast<int>(_touches.size()); }
    [[nodiscard]] const Touch& GetTouch(int index) const { return _touches.at(static_cast<std::size_t>(index)); }
    [[nodiscard]] const std::vector<Touch>& Touches() const { return _touches; }
    [[nodiscard]] bool MultiTouchEnabled() const { return _multiTouch; }
    void SetMultiTouchEnabled(bool enabled) { _multiTouch = enabled; }
    [[nodiscard]] bool GetMouseButton(int button) const;
    [[nodiscard]] bool GetMouseButtonDown(int button) const;
    [[nodiscard]] bool GetMouseButtonUp(int button) const;
    [[nodiscard]] Vector2 MousePosition() const { return _mousePosition; }
    [[nodiscard]] float ScrollDelta() const { return _scroll; }
    [[nodiscard]] bool GetKey(KeyCode key) const { return _held.count(static_cast<int>(key)) > 0; }
    [[nodiscard]] bool GetKeyDown(KeyCode key) const { return _down.count(static_cast<int>(key)) > 0; }
    [[nodiscard]] bool GetKeyUp(KeyCode key) const { return _up.count(static_cast<int>(key)) > 0; }

    // Whether a screen point is over a UI element; the UI layer sets the test.
    void SetPointerOverUiTest(bool (*test)(Vector2, void*), void* context) {
        _overUi = test;
        _overUiContext = context;
    }
    [[nodiscard]] bool IsPointerOverUi(Vector2 position) const {
        return _overUi != nullptr && _overUi(position, _overUiContext);
    }

    // Called by the world at the start of each frame.
    void BeginFrame();

private:
    struct Event {
        enum class Kind { TouchBegan, TouchMoved, TouchEnded, MouseDown, MouseUp, MouseMove, Scroll, KeyDown, KeyUp };
        Kind kind;
        int id = 0;
        Vector2 position{};
        float value = 0.0f;
    };
    Touch* FindTouch(int fingerId);

    std::vector<Event> _pending;
    std::vector<Touch> _touches;
    bool _multiTouch = true;
    std::unordered_set<int> _held, _down, _up;
    std::unordered_set<int> _mouseHeld, _mouseDown, _mouseUp;
    Vector2 _mousePosition{};
    float _scroll = 0.0f;
    bool (*_overUi)(Vector2, void*) = nullptr;
    void* _overUiContext = nullptr;
};

}  // namespace engine
