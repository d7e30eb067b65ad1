#pragma once
// A development start for a battle, until the army set-up screen exists: once the game scene has
// initialised its managers, go to the battlefield as the menu's battle button does (through the warp
// when the level asks for one); once the set-up phase is on, give a new player's owned units the
// first free tiles, hold the set-up view for a moment and start the battle. Once the end-of-round wait
// is over it leaves the round as the end-of-round screen's next-level button does: the pot is committed
// with the fought level. It lives on an object that survives scene loads.

#include "engine/core/Component.h"

namespace engine {
class World;
}

class DevelopmentBattle final : public engine::Component {
public:
    enum class Step : int { WaitForGame = 0, WaitForSetUp = 1, SetUp = 2, Fighting = 3, Finished = 4 };

    static constexpr float DefaultSetUpSeconds = 2.0f;
    // Game seconds the set-up view is shown before the battle starts.
    float setUpSeconds = DefaultSetUpSeconds;

    // Adds the starter to the world, on an object of its own in the scene that survives loads.
    static DevelopmentBattle* Create(engine::World& world, float setUpSeconds);

    [[nodiscard]] Step CurrentStep() const { return _step; }
    [[nodiscard]] bool Finished() const { return _step == Step::Finished; }

    void LateUpdate() override;

private:
    Step _step = Step::WaitForGame;
    float _setUpStartedAt = 0.0f;
    bool _sawFirstRunBattle = false;
    bool _reportedWin = false;
};
