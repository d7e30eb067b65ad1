/*
 * Feeds SDL events into the world's InputSystem. Handle sorts each event: mouse and key input is
 * injected at once, while left-button touches go through a queue that Release drains under the
 * rule of one begin or end per frame. BeginFrame has to run before a frame's events, because it
 * reopens that allowance and lets the held touches in ahead of new ones.
 */
#include "engine/hosts/sdl/SdlInput.h"

#include <SDL.h>

#include "engine/core/Input.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Several SDL keys may share one engine key, such as Return and keypad Enter. Keys without a
// counterpart give None, which Handle drops.
KeyCode ToKeyCode(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Back;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_LEFT: return KeyCode::Left;
        case SDLK_RIGHT: return KeyCode::Right;
        case SDLK_UP: return KeyCode::Up;
        case SDLK_DOWN: return KeyCode::Down;
        case SDLK_F1: return KeyCode::F1;
        case SDLK_F2: return KeyCode::F2;
        case SDLK_F3: return KeyCode::F3;
        case SDLK_TAB: return KeyCode::Tab;
        default: return KeyCode::None;
    }
}

// The engine numbers mouse buttons left 0, right 1, middle 2; -1 for the others.
int ToMouseButton(int sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

}  // namespace

SdlInputTranslator::SdlInputTranslator(World& world) : _world(world) {}

void SdlInputTranslator::SetWindowSize(int width, int height) {
    _width = width;
    _height = height;
}

// Flips y against the window height: at height 720, y 0 becomes 720 and y 700 becomes 20.
// SetWindowSize must have run first, as the height starts at 0 and y would come out negative.
Vector2 SdlInputTranslator::ToScreen(int x, int y) const {
    return {static_cast<float>(x), static_cast<float>(_height - y)};
}

void SdlInputTranslator::BeginFrame() {
    // Cleared before Release, or a held begin or end would still be blocked in the new frame.
    _phaseChangedThisFrame = false;
    Release();
}

void SdlInputTranslator::Handle(const SDL_Event& event) {
    InputSystem& input = _world.Input();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const Vector2 position = ToScreen(event.button.x, event.button.y);
            HandleButton(event.button.button, event.type == SDL_MOUSEBUTTONDOWN, position);
            break;
        }
        case SDL_MOUSEMOTION: {
            const Vector2 position = ToScreen(event.motion.x, event.motion.y);
            input.InjectMousePosition(position);
            if (_fingerDown) QueueTouch(TouchEvent::Kind::Moved, position);
            // Kept because a focus-lost event carries no position of its own, yet the touch has to
            // end somewhere.
            _lastPosition = position;
            break;
        }
        case SDL_MOUSEWHEEL: {
            // A flipped wheel reports the opposite sign, so it is negated to keep one meaning for
            // the delta.
            const float delta = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY
                                                                                : event.wheel.preciseY;
            if (delta != 0.0f) input.InjectScroll(delta);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const KeyCode key = ToKeyCode(event.key.keysym.sym);
            if (key == KeyCode::None) break;
            if (event.type == SDL_KEYDOWN && event.key.repeat != 0) break;  // held keys go down once
            input.InjectKey(key, event.type == SDL_KEYDOWN);
            break;
        }
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED: SetWindowSize(event.window.data1, event.window.data2); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: _world.SetApplicationFocus(true); break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // The release may never reach a window that lost focus: end the touch here.
                    if (_fingerDown) HandleButton(SDL_BUTTON_LEFT, false, _lastPosition);
                    // Comes after the forced release, so the mouse button is already up in the
                    // input when the world hears of the lost focus.
                    _world.SetApplicationFocus(false);
                    break;
                case SDL_WINDOWEVENT_CLOSE: _world.Quit(); break;
                default: break;
            }
            break;
        case SDL_QUIT: _world.Quit(); break;
        default: break;
    }
}

void SdlInputTranslator::HandleButton(int sdlButton, bool down, Vector2 position) {
    InputSystem& input = _world.Input();
    const int button = ToMouseButton(sdlButton);
    if (button < 0) return;
    // The position goes in before the button, so the press or release is not paired with an older
    // pointer place.
    input.InjectMousePosition(position);
    input.InjectMouseButton(button, down);
    _lastPosition = position;
    // Right and middle buttons are mouse input only. A left release arriving after focus loss has
    // already ended the touch finds _fingerDown false and queues no second end.
    if (button != 0 || down == _fingerDown) return;
    _fingerDown = down;
    QueueTouch(down ? TouchEvent::Kind::Began : TouchEvent::Kind::Ended, position);
}

void SdlInputTranslator::QueueTouch(TouchEvent::Kind kind, Vector2 position) {
    // Even a move that could go in at once joins the queue, so it cannot overtake a begin or end
    // still waiting.
    _touchQueue.push_back({kind, position});
    Release();
}

// Sends queued touches in order until a second begin or end turns up. Two quick clicks in one
// frame queue Began, Ended, Began, Ended; one goes in now and one at each of the next three
// BeginFrame calls. Moves pass freely unless they stand behind a held entry.
void SdlInputTranslator::Release() {
    InputSystem& input = _world.Input();
    std::size_t released = 0;
    for (; released < _touchQueue.size(); ++released) {
        const TouchEvent& e = _touchQueue[released];
        // One begin or end per frame: a second would overwrite the phase the game has yet to see.
        if (e.kind != TouchEvent::Kind::Moved && _phaseChangedThisFrame) break;
        switch (e.kind) {
            case TouchEvent::Kind::Began: input.InjectTouchBegan(0, e.position); break;
            case TouchEvent::Kind::Moved: input.InjectTouchMoved(0, e.position); break;
            case TouchEvent::Kind::Ended: input.InjectTouchEnded(0, e.position); break;
        }
        if (e.kind != TouchEvent::Kind::Moved) _phaseChangedThisFrame = true;
    }
    // Only the part that was sent is removed; what was held keeps its order for the next call.
    _touchQueue.erase(_touchQueue.begin(), _touchQueue.begin() + static_cast<std::ptrdiff_t>(released));
}

}  // namespace engine
