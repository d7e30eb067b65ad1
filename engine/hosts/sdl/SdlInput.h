#pragma once
// Turns SDL events into the world's input. The left mouse button is the primary touch (finger 0):
// pressing it begins the touch, moving while it is held moves it, releasing ends it; every button
// and move also goes in as mouse input (left 0, right 1, middle 2). The wheel is the pinch
// (positive away from the user: fingers spreading). Escape is the back key. Closing the window asks
// the world to quit; losing and regaining focus reach the world's components.
//
// SDL gives window pixels from the top left; the engine's screen points run from the bottom left.
// A touch that begins and ends within one frame would only ever be seen as ended, so each frame
// takes at most one begin or end of the touch: the rest (and what follows it) waits for the next.

#include <vector>

#include "engine/core/Math.h"

union SDL_Event;

namespace engine {

class World;

class SdlInputTranslator final {
public:
    explicit SdlInputTranslator(World& world);

    // The window's size in pixels, for turning SDL's points around.
    void SetWindowSize(int width, int height);
    // Once per frame, before that frame's events: lets through what was held back.
    void BeginFrame();
    void Handle(const SDL_Event& event);

    // A window point (from the top left) as a screen point (from the bottom left).
    [[nodiscard]] Vector2 ToScreen(int x, int y) const;

private:
    struct TouchEvent {
        enum class Kind : int { Began, Moved, Ended } kind;
        Vector2 position;
    };

    void HandleButton(int sdlButton, bool down, Vector2 position);
    void QueueTouch(TouchEvent::Kind kind, Vector2 position);
    void Release();

    World& _world;
    int _width = 0;
    int _height = 0;
    bool _fingerDown = false;
    Vector2 _lastPosition{};
    std::vector<TouchEvent> _touchQueue;  // in order; the front is the next to go in
    bool _phaseChangedThisFrame = false;
};

}  // namespace engine
