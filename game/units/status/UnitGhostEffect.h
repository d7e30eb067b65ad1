#pragma once
// The ghost look: while on, every body renderer of the unit's current mesh shows the ghost material in
// each slot, and switching it off gives each renderer back the materials it had when the look came on.
// The renderers are taken afresh every time the look comes on, and again when the unit changes its mesh
// while the look is on (a rank change destroys the old mesh), so the look follows the body the unit wears
// and never restores stale materials; renderers destroyed since are skipped.

#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/di/Lifecycle.h"
#include "game/units/status/IUnitGhostEffect.h"

namespace engine {
class Material;
class Renderer;
}  // namespace engine

class Unit;
class UnitMeshContainer;

class UnitGhostEffect final : public IUnitGhostEffect, public engine::di::ITickable {
public:
    using Dependencies = std::tuple<IUnitGhostEffectConfig, Unit>;

    UnitGhostEffect(std::shared_ptr<IUnitGhostEffectConfig> config, std::shared_ptr<Unit> unit);

    [[nodiscard]] bool Active() const override { return _active; }
    void SetState(bool active) override;
    // While the look is on, a new mesh of the unit takes it over.
    void Tick() override;

private:
    using Materials = std::vector<std::shared_ptr<engine::Material>>;
    using RememberedRenderer = std::pair<engine::Handle<engine::Renderer>, Materials>;

    void SwitchOn();
    void SwitchOff();

    bool _active = false;
    std::shared_ptr<IUnitGhostEffectConfig> _config;
    engine::Handle<Unit> _unit;
    std::vector<RememberedRenderer> _renderers;
    engine::Handle<UnitMeshContainer> _mesh;  // the mesh the renderers were taken from
};
