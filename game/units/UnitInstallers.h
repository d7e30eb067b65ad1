#pragma once
// The installers of a unit's sub-container, as components on the unit's (or its body's) object. A unit
// template lists only UnitAutoFetchInstaller in its context; that one runs every other installer
// component on its object.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/di/Installer.h"

class UnitContext;
class UnitMeshContainer;
class UnitStatsModifiers;

// The kernel, the facade, the unit itself, the death decoration root, the stat modifiers and the status list.
class UnitInstaller final : public engine::Component, public engine::di::IInstaller {
public:
    UnitInstaller() { SkipFrameCallbacks(); }
    engine::Handle<UnitStatsModifiers> _animalStatModifier;
    void InstallBindings(engine::di::Container& container) override;
};

// The unit's buff list, its battle clean-up and the four effect handlers (damage, healing, stats, status).
class UnitBuffsInstaller final : public engine::Component, public engine::di::IInstaller {
public:
    UnitBuffsInstaller() { SkipFrameCallbacks(); }
    void InstallBindings(engine::di::Container& container) override;
};

// A body's mesh container, in the body's own sub-container under the unit's.
class CharacterMeshInstaller final : public engine::Component, public engine::di::IInstaller {
public:
    CharacterMeshInstaller() { SkipFrameCallbacks(); }
    engine::Handle<UnitMeshContainer> _meshContainer;
    void InstallBindings(engine::di::Container& container) override;
};

// No bindings of its own: runs every installer component on its object that its context's list does
// not already hold.
class UnitAutoFetchInstaller final : public engine::Component, public engine::di::IInstaller {
public:
    UnitAutoFetchInstaller() { SkipFrameCallbacks(); }
    engine::Handle<UnitContext> _context;
    void InstallBindings(engine::di::Container& container) override;
};
