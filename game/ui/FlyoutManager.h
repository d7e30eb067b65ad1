#pragma once
// Pooled floating numbers; a stand-in until the UI framework lands. It records the currency flyouts
// and keeps every damage flyout it handed out, in order.

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/StandIn.h"
#include "game/ui/UI_AnimalRankFlyout.h"
#include "game/ui/UI_DamageFlyout.h"
#include "game/units/CurrencyAndType.h"

class FlyoutManager final : public StandInManager {
public:
    void Initialise() { Record("Initialise"); }
    void ClearAllFlyouts() { Record("ClearAllFlyouts"); }
    void ToggleAllFlyouts(bool isActive) { Record(isActive ? "ToggleAllFlyouts on" : "ToggleAllFlyouts off"); }

    // Shows the next currency flyout for the amount over the target.
    void ShowCurrencyFlyout(const engine::Transform& target, Currency type, int amount) {
        Record(fmt::format("ShowCurrencyFlyout {} {} {}", target.GetGameObject().Name(), engine::EnumName(type), amount));
    }

    // A damage flyout, activated; never fails.
    UI_DamageFlyout& GetNewDamageFlyout() {
        _damageFlyouts.push_back(std::make_unique<UI_DamageFlyout>());
        return *_damageFlyouts.back();
    }
    [[nodiscard]] const std::vector<std::unique_ptr<UI_DamageFlyout>>& DamageFlyouts() const { return _damageFlyouts; }

private:
    std::vector<std::unique_ptr<UI_DamageFlyout>> _damageFlyouts;

public:
    // --- added for army ---
    // The rank stars over a squad after a merge on the grid.
    void ShowStarsFlyout(const engine::Transform& target, int rank, int unitId, const class UnitData& data) {
        (void)data;
        Record(fmt::format("ShowStarsFlyout {} {} {}", target.GetGameObject().Name(), rank, unitId));
    }

    // --- added for battle flow ---
public:
    // A rank label on an object of its own under the flyout manager's.
    UI_AnimalRankFlyout& GetNewAnimalRankFlyout() {
        Record("GetNewAnimalRankFlyout");
        engine::GameObject* label = GetWorld().CreateGameObject("RankFlyout", &GetGameObject());
        return *label->AddComponent<UI_AnimalRankFlyout>();
    }

    // --- added for battlefield camera ---
public:
    // Re-places the flyouts over their targets after the camera moved or zoomed.
    void UpdateFlyoutPositions() { Record("UpdateFlyoutPositions"); }
};
