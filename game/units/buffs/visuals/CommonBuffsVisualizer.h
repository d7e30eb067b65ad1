#pragma once
// Shows a unit's active buffs on whichever mesh it wears: an icon per buff that has one, in a row over the
// unit's head, and the buff's effect, if it has one, on its body. The view models follow the unit's
// active buffs for the unit's whole life; each mesh gets its own row and effects, built from the buffs
// active when the unit takes it on, and loses them with itself.

#include <memory>
#include <tuple>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/di/Lifecycle.h"
#include "engine/core/reactive/CompositeDisposable.h"
#include "engine/core/reactive/ReactiveCollection.h"
#include "engine/core/reactive/SerialDisposable.h"
#include "game/screens/ActiveBuffViewModel.h"

namespace engine::di {
class Container;
}
class BuffVfxLibrary;
class IUnitBuffs;
class UI_ActiveBuff;
class Unit;
class UnitMeshContainer;

class CommonBuffsVisualizer final : public engine::Component, public engine::di::IInitializable {
    // What every frame's Update reads, at the front of the object: whether the views follow the buffs,
    // and, from then on, the world of the object (an object keeps its world).
    bool _isInitialized = false;
    const engine::World* _world = nullptr;

public:
    using ViewModels = engine::rx::IReadOnlyReactiveCollection<std::shared_ptr<ActiveBuffViewModel>>;

    CommonBuffsVisualizer();
    ~CommonBuffsVisualizer() override;

    // The template of one buff icon and of the icon row; the shipped ones unless set.
    engine::Prefab _buffItemPrefab;
    engine::Prefab _layoutPrefab;
    // Where effect templates are found by name; the game's unless set.
    std::shared_ptr<const BuffVfxLibrary> _vfxLibrary;

    // The injection method; the unit's container calls it before Initialize. The instantiator is the
    // container's object creator; the shipped templates ask it for nothing, so the world makes them.
    void InstallDependencies(std::shared_ptr<IUnitBuffs> unitBuffs, Unit* unit,
                             std::shared_ptr<ActiveBuffViewModel::Factory> buffViewModelFactory,
                             std::shared_ptr<engine::di::Container> instantiator);
    // Once: the view models start following the unit's active buffs.
    void Initialize() override;

    // A row and effects on the mesh, bound to the view models, until the mesh is destroyed (or replaced).
    void AttachToUnitMesh(UnitMeshContainer& mesh, const ViewModels& viewModels);
    // None for a buff without an icon.
    [[nodiscard]] UI_ActiveBuff* ProduceBuffIcon(const std::shared_ptr<ActiveBuffViewModel>& viewModel,
                                                 engine::Transform& parent);
    void DisposeBuffIcon(UI_ActiveBuff& icon);

    [[nodiscard]] const ViewModels& BuffViewModels() const { return _viewModels; }

    // Takes on the unit's current mesh when it changed since the last frame, while the world is drawn.
    void Update() override;
    void OnDestroy() override;

private:
    engine::rx::ReactiveCollection<std::shared_ptr<ActiveBuffViewModel>> _viewModels;
    std::shared_ptr<IUnitBuffs> _unitBuffs;
    engine::Handle<Unit> _unit;
    std::shared_ptr<ActiveBuffViewModel::Factory> _buffViewModelFactory;
    std::weak_ptr<engine::di::Container> _instantiator;  // for templates whose objects want injection
    engine::Handle<UnitMeshContainer> _mesh;  // the mesh the views are on
    engine::rx::CompositeDisposable _disposables;
    std::shared_ptr<engine::rx::SerialDisposable> _meshViews = std::make_shared<engine::rx::SerialDisposable>();
};
