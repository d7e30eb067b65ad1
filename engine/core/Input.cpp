/*
 * Queues input events as hosts inject them and turns the queue into one frame's input state. The
 * Inject methods only append to _pending, so no query changes until BeginFrame runs. BeginFrame
 * first drops what lasted one frame, then applies the queue in injection order and empties it.
 * Held keys and buttons, the mouse position and unfinished touches carry over from frame to frame.
 */
#include "engine/core/Input.h"

#include <algorithm>

namespace engine {

void InputSystem::InjectTouchBegan(int fingerId, Vector2 position) {
    _pending.push_back({Event::Kind::TouchBegan, fingerId, position});
}
void InputSystem::InjectTouchMoved(int fingerId, Vector2 position) {
    _pending.push_back({Event::Kind::TouchMoved, fingerId, position});
}
void InputSystem::InjectTouchEnded(int fingerId, Vector2 position) {
    _pending.push_back({Event::Kind::TouchEnded, fingerId, position});
}
void InputSystem::InjectMouseButton(int button, bool down) {
    _pending.push_back({down ? Event::Kind::MouseDown : Event::Kind::MouseUp, button, {}});
}
void InputSystem::InjectMousePosition(Vector2 position) {
    _pending.push_back({Event::Kind::MouseMove, 0, position});
}
void InputSystem::InjectScroll(float delta) { _pending.push_back({Event::Kind::Scroll, 0, {}, delta}); }
// Keys are stored by number, so Escape and Back, which share one value, are the same key to the
// queries.
void InputSystem::InjectKey(KeyCode key, bool down) {
    _pending.push_back({down ? Event::Kind::KeyDown : Event::Kind::KeyUp, static_cast<int>(key), {}});
}

// Held lasts from the down event to the up event, while the Down and Up sets cover a single frame.
bool InputSystem::GetMouseButton(int button) const { return _mouseHeld.count(button) > 0; }
bool InputSystem::GetMouseButtonDown(int button) const { return _mouseDown.count(button) > 0; }
bool InputSystem::GetMouseButtonUp(int button) const { return _mouseUp.count(button) > 0; }

// The pointer aims into _touches and is valid only until that vector next grows or shrinks.
Touch* InputSystem::FindTouch(int fingerId) {
    for (Touch& t : _touches) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

void InputSystem::BeginFrame() {
    // Touches that ended last frame are gone; the others stand still unless an event moves them.
    _touches.erase(std::remove_if(_touches.begin(), _touches.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                  }),
                   _touches.end());
    for (Touch& t : _touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    _down.clear();
    _up.clear();
    _mouseDown.clear();
    _mouseUp.clear();
    _scroll = 0.0f;

    for (const Event& e : _pending) {
        switch (e.kind) {
            case Event::Kind::TouchBegan:
                // With multi-touch off, a new touch is dropped while the list holds one. Later
                // events of a finger that is not listed find no touch and do nothing.
                if (!_multiTouch && !_touches.empty()) break;
                if (Touch* t = FindTouch(e.id)) {
                    t->phase = TouchPhase::Began;
                    t->position = e.position;
                } else {
                    _touches.push_back({e.id, e.position, {}, TouchPhase::Began});
                }
                break;
            case Event::Kind::TouchMoved:
                if (Touch* t = FindTouch(e.id)) {
                    // Several moves in one frame add up: from x 10 to 13 and then to 15 gives a
                    // delta of 5.
                    t->deltaPosition = t->deltaPosition + (e.position - t->position);
                    t->position = e.position;
                    // A touch that began this frame stays Began even when it also moved, so its
                    // start is still seen.
                    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                }
                break;
            case Event::Kind::TouchEnded:
                if (Touch* t = FindTouch(e.id)) {
                    t->position = e.position;
                    t->phase = TouchPhase::Ended;
                }
                break;
            case Event::Kind::MouseDown:
                _mouseHeld.insert(e.id);
                _mouseDown.insert(e.id);
                break;
            case Event::Kind::MouseUp:
                // A press and release within one frame leaves the button in both _mouseDown and
                // _mouseUp but not in _mouseHeld; keys work the same way.
                _mouseHeld.erase(e.id);
                _mouseUp.insert(e.id);
                break;
            case Event::Kind::MouseMove: _mousePosition = e.position; break;
            case Event::Kind::Scroll: _scroll += e.value; break;
            case Event::Kind::KeyDown:
                _held.insert(e.id);
                _down.insert(e.id);
                break;
            case Event::Kind::KeyUp:
                _held.erase(e.id);
                _up.insert(e.id);
                break;
        }
    }
    _pending.clear();
}

}  // namespace engine
