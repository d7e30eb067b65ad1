#pragma once
// A rank label that follows a player's unit; a stand-in until the UI framework lands: it keeps the unit.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/units/Unit.h"

class UI_AnimalRankFlyout final : public engine::Component {
public:
    UI_AnimalRankFlyout() { SkipFrameCallbacks(); }
    void Initialize(Unit& unit) { _unit = &unit; }
    [[nodiscard]] Unit* Target() const { return _unit.Get(); }

private:
    engine::Handle<Unit> _unit;
};
