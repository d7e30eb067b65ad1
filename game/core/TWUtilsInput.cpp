/*
 * Answers single-touch questions from the current world's input, looked up anew on each call.
 * Without a current world the touch count reads as 0, so JustTouchedUp is then true.
 */
#include "game/core/TWUtilsInput.h"

#include "engine/core/Input.h"
#include "engine/core/World.h"

namespace TWUtils::Input {

namespace {
// Shared by all callers and kept when the world changes. It moves only when GetTouchPosition is
// called during a single touch, not by the touch itself.
engine::Vector3 lastTouchPos{};

const engine::InputSystem* Frame() {
    engine::World* world = engine::World::Current();
    return world != nullptr ? &world->Input() : nullptr;
}
}  // namespace

int GetTouchCount() {
    const engine::InputSystem* input = Frame();
    return input != nullptr ? input->TouchCount() : 0;
}

bool JustTouchedDown() {
    const engine::InputSystem* input = Frame();
    // The count is tested first, so GetTouch(0) is asked only when a touch exists.
    return input != nullptr && input->TouchCount() == 1 && input->GetTouch(0).phase == engine::TouchPhase::Began;
}

bool IsTouching() { return GetTouchCount() == 1; }

bool JustTouchedUp() { return GetTouchCount() == 0; }

bool GetTouchPosition(engine::Vector3& _outPosition) {
    const engine::InputSystem* input = Frame();
    if (input != nullptr && input->TouchCount() == 1) {
        const engine::Vector2 p = input->GetTouch(0).position;
        lastTouchPos = {p.x, p.y, 0.0f};
        _outPosition = lastTouchPos;
        return true;
    }
    _outPosition = lastTouchPos;
    return false;
}

engine::Vector3 LastTouchPos() { return lastTouchPos; }

}  // namespace TWUtils::Input
