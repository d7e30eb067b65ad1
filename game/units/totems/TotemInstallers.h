#pragma once
// The installers of the totems. TotemsSystemInstaller fills the game scene's container; the others are
// components of a totem unit's object, run by its context beside the unit's own installers: one effect
// installer (buff or resurrection) and one zone installer (sphere check or trigger) per totem.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/di/Installer.h"
#include "game/units/totems/TotemProximityZones.h"

class ITotemsRegistry;
class ITotemsSettings;
class TotemScriptableObject;

// Game scene: the totem settings, the totem resource map, the barracks totems view model and the registry
// of totem definitions, each one instance behind its interfaces. The settings and the registry are loaded
// from their data files when none is given.
class TotemsSystemInstaller final : public engine::di::IInstaller {
public:
    explicit TotemsSystemInstaller(std::shared_ptr<ITotemsSettings> totemsSettings = nullptr,
                                   std::shared_ptr<ITotemsRegistry> totemsRegistry = nullptr);
    void InstallBindings(engine::di::Container& container) override;

    std::shared_ptr<ITotemsSettings> _totemsSettings;
    std::shared_ptr<ITotemsRegistry> _totemsRegistry;
};

// The definition and the buff totem, made at once.
class BuffTotemInstaller final : public engine::Component, public engine::di::IInstaller {
public:
    BuffTotemInstaller() { SkipFrameCallbacks(); }
    std::shared_ptr<TotemScriptableObject> _totemData;
    void InstallBindings(engine::di::Container& container) override;
};

// The definition and the resurrection totem, made at once.
class ResurrectionTotemInstaller final : public engine::Component, public engine::di::IInstaller {
public:
    ResurrectionTotemInstaller() { SkipFrameCallbacks(); }
    std::shared_ptr<TotemScriptableObject> _totemData;
    void InstallBindings(engine::di::Container& container) override;
};

// The sphere check (100 colliders at most, on the installer's layers) around this object, the sphere zone
// and the units zone over it.
class TotemSphereZoneInstaller final : public engine::Component, public engine::di::IInstaller {
public:
    static constexpr int SphereCheckCapacity = 100;

    TotemSphereZoneInstaller();
    // The layers of the battle units' colliders by default.
    std::uint32_t _physicsLayerMask;
    void InstallBindings(engine::di::Container& container) override;
};

// The trigger zone over this object's trigger contacts, made at once, and the units zone over it. The
// object carries the trigger collider, which the zone switches on for the battle.
class TotemTriggerZoneInstaller final : public engine::Component,
                                        public engine::di::IInstaller,
                                        public TotemTriggerRelay {
public:
    TotemTriggerZoneInstaller() { SkipFrameCallbacks(); }
    engine::Handle<engine::Collider> _trigger;
    void InstallBindings(engine::di::Container& container) override;
    void SetTriggerEnabled(bool enabled) override;
};
