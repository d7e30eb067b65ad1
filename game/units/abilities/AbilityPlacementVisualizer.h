#pragma once
// Shows the ability being dragged onto the battlefield: its visual appears when a drag starts, follows the
// ground point under the finger, plays its cast (on confirm) or closing (on cancel) and goes a second
// later. At most one visual exists at a time.

#include <memory>
#include <tuple>

#include "engine/core/Object.h"
#include "engine/core/di/Lifecycle.h"
#include "game/core/DisposableObject.h"
#include "game/units/abilities/ArealAbilityVFX.h"

class AbilityResourcePlacementViewModel;
class IAbilitiesRegistry;
class ScreenToGroundPointTransformer;

class AbilityPlacementVisualizer final : public DisposableObject, public engine::di::IDisposableService {
public:
    using Interfaces = std::tuple<>;
    using Dependencies =
        std::tuple<IAbilitiesRegistry, ScreenToGroundPointTransformer, AbilityResourcePlacementViewModel>;

    // Seconds a confirmed or cancelled visual stays for its animation.
    static constexpr float RemoveDelaySeconds = 1.0f;

    AbilityPlacementVisualizer(std::shared_ptr<IAbilitiesRegistry> registry,
                               std::shared_ptr<ScreenToGroundPointTransformer> screenToGround,
                               const std::shared_ptr<AbilityResourcePlacementViewModel>& placement);
    ~AbilityPlacementVisualizer() override;
    // Destroys the current visual at once.
    void Dispose() override;

    [[nodiscard]] ArealAbilityVFX* CurrentVfx() const { return _currentVfx.Get(); }

private:
    void Start(const std::string& abilityId);
    void Finish(ArealAbilityVFX::State state);

    std::shared_ptr<IAbilitiesRegistry> _registry;
    std::shared_ptr<ScreenToGroundPointTransformer> _screenToGround;
    engine::Handle<ArealAbilityVFX> _currentVfx;
};
