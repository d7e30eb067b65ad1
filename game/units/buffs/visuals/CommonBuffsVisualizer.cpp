/*
 * Works in two stages that meet in _viewModels. Initialize binds that collection to the unit's
 * active buffs; Update then notices a mesh that has no views yet and calls AttachToUnitMesh, which
 * subscribes an icon row and the body effects to the same collection. What belongs to one mesh is
 * gathered in one composite, reachable both from the mesh object and from _meshViews, so whichever
 * ends first releases it. InstallDependencies has to come before Initialize, and Update does
 * nothing until Initialize has succeeded.
 */
#include "game/units/buffs/visuals/CommonBuffsVisualizer.h"

#include <string>
#include <utility>

#include "engine/core/World.h"
#include "engine/core/di/Container.h"
#include "game/core/Logger.h"
#include "game/core/RxCollectionItemEffectsExtensions.h"
#include "game/core/RxCollectionsOneWayBindingExtensions.h"
#include "game/core/RxSceneObservableExtensions.h"
#include "game/screens/UI_ActiveBuff.h"
#include "game/ui/UI_RxLayout.h"
#include "game/units/IUnitBuffs.h"
#include "game/units/Unit.h"
#include "game/units/UnitMeshContainer.h"
#include "game/units/buffs/visuals/BuffVfxLibrary.h"
#include "game/units/buffs/visuals/DisposeOnDestroy.h"

namespace {

// UI_RxLayout is the component that AttachToUnitMesh looks for on the row, so a template set in
// place of this one needs it too.
engine::Prefab DefaultLayout() {
    engine::Prefab prefab;
    prefab.name = "UI_RxLayout";
    prefab.build = [](engine::GameObject& root) { root.AddComponent<UI_RxLayout>(); };
    return prefab;
}

// The pivot when the mesh has it, else the mesh's own object.
engine::GameObject& PivotOr(engine::Transform* pivot, UnitMeshContainer& mesh) {
    return pivot != nullptr ? pivot->GetGameObject() : mesh.GetGameObject();
}

}  // namespace

// Both templates are filled in here, so code that wants others assigns the public fields before
// the first mesh is attached.
CommonBuffsVisualizer::CommonBuffsVisualizer()
    : _buffItemPrefab(UI_ActiveBuff::MakeTemplate()), _layoutPrefab(DefaultLayout()) {}

// Disposes here as well as in OnDestroy, so the subscriptions end even if the component goes
// without that callback.
CommonBuffsVisualizer::~CommonBuffsVisualizer() { _disposables.Dispose(); }

void CommonBuffsVisualizer::InstallDependencies(std::shared_ptr<IUnitBuffs> unitBuffs, Unit* unit,
                                                std::shared_ptr<ActiveBuffViewModel::Factory> buffViewModelFactory,
                                                std::shared_ptr<engine::di::Container> instantiator) {
    _unitBuffs = std::move(unitBuffs);
    _unit = unit;
    _buffViewModelFactory = std::move(buffViewModelFactory);
    // Stored in a weak pointer, so this component does not keep the container alive.
    _instantiator = instantiator;
}

void CommonBuffsVisualizer::Initialize() {
    // A second binding would add each view model twice. The flag is set only after the dependency
    // check, so a call that failed there can be repeated once they are installed.
    if (_isInitialized) return;
    if (!_unitBuffs || !_buffViewModelFactory) {
        Logger::DebugLogError(*this, "Unit " + GetGameObject().Name() +
                                         (!_unitBuffs ? " has no buff list" : " has no buff view model factory") +
                                         "; it shows no buffs");
        return;
    }
    _isInitialized = true;
    _world = &GetGameObject().GetWorld();
    // A library assigned before this point is kept, and the default one is then not loaded from
    // here.
    if (!_vfxLibrary) _vfxLibrary = BuffVfxLibrary::Default();
    // The lambda shares ownership of the factory instead of capturing this, so it does not rely on
    // the component's lifetime.
    std::shared_ptr<ActiveBuffViewModel::Factory> factory = _buffViewModelFactory;
    _disposables.Add(RxCollectionsOneWayBindingExtensions::BindAddAndRemoveToRxCollection(
        _viewModels, _unitBuffs->ActiveBuffs(),
        [factory](const std::shared_ptr<IActiveBuffInfo>& info) { return factory->Create(info); },
        [](const std::shared_ptr<ActiveBuffViewModel>&) {}));
    // Puts the current mesh's views under the same composite, so disposing it also takes down the
    // row and the effects.
    _disposables.Add(engine::rx::Disposable(_meshViews));
}

void CommonBuffsVisualizer::Update() {
    if (!_isInitialized) return;
    // The icons and effects are only seen, and nothing in a battle reads them: while nothing draws the
    // world the current mesh gets none. Once it is drawn, the next frame attaches them with the buffs
    // active then, as for a new mesh.
    if (!_world->IsDrawn()) return;
    const Unit* unit = _unit.Get();
    UnitMeshContainer* mesh = unit != nullptr ? unit->GetCurrentMeshContainer() : nullptr;
    // The usual frame ends here, with the mesh unchanged. A unit without a mesh for the moment
    // leaves _mesh and the existing views as they are until another mesh appears.
    if (mesh == nullptr || _mesh.Refers(mesh)) return;
    AttachToUnitMesh(*mesh, _viewModels);
}

void CommonBuffsVisualizer::OnDestroy() { _disposables.Dispose(); }

void CommonBuffsVisualizer::AttachToUnitMesh(UnitMeshContainer& mesh, const ViewModels& viewModels) {
    // Recorded before anything can fail, so a bad row template is reported once for this mesh and
    // not on every frame.
    _mesh = &mesh;
    const UnitMeshPivots* pivots = mesh.pivots.Get();
    engine::GameObject& statusPivot = PivotOr(pivots != nullptr ? pivots->StatusPivot() : nullptr, mesh);
    // Kept as a handle because the effect lambda also runs for buffs added later, when the pivot
    // may already be destroyed.
    engine::Handle<engine::GameObject> effectPivot = &PivotOr(pivots != nullptr ? pivots->BuffVfxPivot() : nullptr, mesh);

    auto views = std::make_shared<engine::rx::CompositeDisposable>();
    engine::GameObject* row = GetWorld().Instantiate(_layoutPrefab, &statusPivot);
    if (UI_RxLayout* layout = row != nullptr ? row->GetComponent<UI_RxLayout>() : nullptr) {
        // The layout calls back whenever the buffs change, so the callbacks hold a handle and do
        // nothing once the visualizer is gone.
        engine::Handle<CommonBuffsVisualizer> self(this);
        views->Add(layout->BindTo<std::shared_ptr<ActiveBuffViewModel>, UI_ActiveBuff>(
            viewModels,
            [self](const std::shared_ptr<ActiveBuffViewModel>& viewModel, engine::Transform& parent) -> UI_ActiveBuff* {
                CommonBuffsVisualizer* visualizer = self.Get();
                return visualizer != nullptr ? visualizer->ProduceBuffIcon(viewModel, parent) : nullptr;
            },
            [self](UI_ActiveBuff* icon) {
                if (CommonBuffsVisualizer* visualizer = self.Get()) visualizer->DisposeBuffIcon(*icon);
            }));
    } else {
        Logger::DebugLogError(*this, "The buff icon row template has no UI_RxLayout; no icons are shown");
    }
    // Added on both branches, so a row that lacks UI_RxLayout is removed with the other views too.
    views->Add(RxDisposableObjectExtensions::CreateDestroyDisposable(row));

    // The lambda owns a share of the library, so the prefabs stay alive while the mesh has views.
    // Assigning another _vfxLibrary later affects only meshes attached after that.
    std::shared_ptr<const BuffVfxLibrary> library = _vfxLibrary;
    views->Add(RxCollectionItemEffectsExtensions::SubscribeToItems(
        viewModels,
        [library, effectPivot](int, const std::shared_ptr<ActiveBuffViewModel>& viewModel) -> engine::rx::Disposable {
            const std::string name = viewModel->VfxPrefab();
            engine::GameObject* parent = effectPivot.Get();
            // No effect name is a normal case and stays silent, whereas a name the library does
            // not know is logged below.
            if (name.empty() || parent == nullptr) return engine::rx::Disposable::Empty();
            const engine::Prefab* effect = library->Find(name);
            if (effect == nullptr) {
                Logger::DebugLogError("CommonBuffsVisualizer", "No buff effect template " + name);
                return engine::rx::Disposable::Empty();
            }
            // The disposable belongs to this one item, so when its buff is removed only that
            // buff's effect is destroyed.
            return RxDisposableObjectExtensions::CreateDestroyDisposable(parent->GetWorld().Instantiate(*effect, parent));
        }));

    // Gone with the mesh, or when the unit takes on another one (a mesh that is replaced while its object
    // is off never hears its own destruction).
    DisposeOnDestroy::Of(mesh.GetGameObject()).Add(engine::rx::Disposable(views));
    // A serial disposable disposes what it held before, so the previous mesh loses its row and
    // effects here, after the new ones have been made.
    _meshViews->Set(engine::rx::Disposable(views));
}

// A null result tells the layout binding that this view model has no icon; the buff's effect is
// handled separately and still shows.
UI_ActiveBuff* CommonBuffsVisualizer::ProduceBuffIcon(const std::shared_ptr<ActiveBuffViewModel>& viewModel,
                                                      engine::Transform& parent) {
    if (!viewModel || viewModel->Icon().empty()) return nullptr;
    engine::GameObject* object = GetWorld().Instantiate(_buffItemPrefab, &parent.GetGameObject());
    UI_ActiveBuff* icon = object != nullptr ? object->GetComponent<UI_ActiveBuff>() : nullptr;
    if (icon == nullptr) {
        Logger::DebugLogError(*this, "The buff icon template has no UI_ActiveBuff; no icon is shown");
        // The object already sits under the row by now, so it would stay there as an empty child
        // if it were not destroyed.
        if (object != nullptr) engine::World::Destroy(object);
        return nullptr;
    }
    icon->BindTo(viewModel);
    return icon;
}

// Destroys the whole object that ProduceBuffIcon instantiated, not only the component on it.
void CommonBuffsVisualizer::DisposeBuffIcon(UI_ActiveBuff& icon) { engine::World::Destroy(&icon.GetGameObject()); }
