#pragma once
// The unit's own dependency-injection context: a sub-container of the scene's (or of a given parent),
// filled by its installers, whose services live as long as the unit object. Installing injects the
// unit (Construct) and its facade (InstallDependencies) and then initialises the container.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
namespace di {
class Container;
class IInstaller;
}  // namespace di
}  // namespace engine

class UnitContext final : public engine::Component {
public:
    UnitContext() = default;

    // The container the unit's hangs under: this one when set, else the scene's, else a new root.
    std::shared_ptr<engine::di::Container> parentContainer;
    // Run in order; each an installer component (a unit template lists UnitAutoFetchInstaller alone).
    std::vector<engine::Handle<engine::Component>> installers;

    // Once; Awake does it when the builder has not.
    void Install();
    [[nodiscard]] bool IsInstalled() const { return _container != nullptr; }
    [[nodiscard]] const std::shared_ptr<engine::di::Container>& Container() const { return _container; }
    [[nodiscard]] bool Lists(const engine::di::IInstaller& installer) const;

    // A body's sub-container under the unit's, filled by the installer components on the body; null when
    // the body has none.
    [[nodiscard]] static std::shared_ptr<engine::di::Container> InstallMesh(engine::di::Container& unitContainer,
                                                                          engine::GameObject& body);

    void Awake() override { Install(); }
    // The container's services tick every frame while the unit's object is active (buff timers, effects
    // over time).
    void Update() override;
    void OnDestroy() override;

private:
    std::shared_ptr<engine::di::Container> _container;
};
