/*
 * Gathers the components under an entity's object into typed lists and later shows or hides the
 * entity by walking those lists. InitEntity runs first: it finds the three main components and
 * fills the lists through Collect, which descends through the children. ToggleEntityElements then
 * switches everything listed and drops entries whose component has been destroyed. CanAnimate and
 * DriveAnimator are the animation side, for derived classes that move between the states named in
 * UIEntityStates.
 */
#include "game/ui/UIEntity.h"

#include "engine/core/ui/CanvasGroup.h"
#include "engine/core/ui/EventSystem.h"
#include "engine/core/ui/Graphic.h"
#include "engine/core/ui/Selectable.h"
#include "game/core/Logger.h"

namespace {

// Elements of the UI toolkit and of the engine, which the behaviour list leaves out.
bool IsToolkitElement(const engine::Component& c) {
    // The casts also match derived classes, so a game class built on one of these types is left
    // out of allBehaviours too. A new toolkit type that is not added here would be switched as an
    // ordinary behaviour.
    return dynamic_cast<const engine::Graphic*>(&c) != nullptr || dynamic_cast<const engine::Selectable*>(&c) != nullptr ||
           dynamic_cast<const engine::ScrollRect*>(&c) != nullptr ||
           dynamic_cast<const engine::GridLayoutGroup*>(&c) != nullptr ||
           dynamic_cast<const engine::HorizontalLayoutGroup*>(&c) != nullptr ||
           dynamic_cast<const engine::VerticalLayoutGroup*>(&c) != nullptr ||
           dynamic_cast<const engine::GraphicRaycaster*>(&c) != nullptr ||
           dynamic_cast<const engine::UICanvas*>(&c) != nullptr || dynamic_cast<const engine::CanvasGroup*>(&c) != nullptr ||
           dynamic_cast<const engine::RectTransform*>(&c) != nullptr || dynamic_cast<const engine::Animator*>(&c) != nullptr ||
           dynamic_cast<const engine::ParticleSystem*>(&c) != nullptr ||
           dynamic_cast<const engine::EventSystem*>(&c) != nullptr ||
           dynamic_cast<const engine::IAnimatorStateListener*>(&c) != nullptr;
}

// These types are also in the list above, so a layout group lands in allLayouts and not in
// allBehaviours as well.
bool IsLayout(const engine::Component& c) {
    return dynamic_cast<const engine::GridLayoutGroup*>(&c) != nullptr ||
           dynamic_cast<const engine::HorizontalLayoutGroup*>(&c) != nullptr ||
           dynamic_cast<const engine::VerticalLayoutGroup*>(&c) != nullptr;
}

// Walks from the back so that the quick removal only moves an element that has already been
// handled. With [A, destroyed, C], C is set first, then copied into slot 1 while the last slot is
// dropped, then A is set: each live item once.
template <typename T>
void DropDestroyedAndSet(std::vector<engine::Handle<T>>& list, bool enabled) {
    for (std::size_t i = list.size(); i-- > 0;) {
        T* item = list[i].Get();
        if (item == nullptr) {
            list[i] = list.back();  // the quick removal: the last element takes the place
            list.pop_back();
            continue;
        }
        item->SetEnabled(enabled);
    }
}

// Animators, scrolls, canvases and raycasters are taken from the whole tree, even under inactive
// objects. Particles, layouts and behaviours are taken only where the object and its parents up to
// the entity are active. The entity's own canvas, raycaster and animator land in the lists too, so
// a toggle sets them twice to the same value.
void Collect(engine::GameObject& object, bool active, UIEntity& entity) {
    const bool activeHere = active && object.ActiveSelf();
    for (const auto& c : object.Components()) {
        engine::Component* comp = c.get();
        if (auto* a = dynamic_cast<engine::Animator*>(comp)) entity.allAnimators.emplace_back(a);
        if (auto* s = dynamic_cast<engine::ScrollRect*>(comp)) entity.allScrolls.emplace_back(s);
        if (auto* cv = dynamic_cast<engine::UICanvas*>(comp)) entity.allSubCanvases.emplace_back(cv);
        if (auto* r = dynamic_cast<engine::GraphicRaycaster*>(comp)) entity.allGraphicRaycasters.emplace_back(r);
        if (!activeHere) continue;
        if (auto* p = dynamic_cast<engine::ParticleSystem*>(comp)) entity.allPFX.emplace_back(p);
        if (IsLayout(*comp) && comp->Enabled()) entity.allLayouts.emplace_back(comp);
        // A behaviour that is disabled at this point stays out of the list, so showing the entity
        // does not turn it on.
        if (!IsToolkitElement(*comp) && comp->Enabled()) entity.allBehaviours.emplace_back(comp);
    }
    for (const auto& child : object.Children()) Collect(*child, activeHere, entity);
}

}  // namespace

int UIEntityStates::On() { return engine::Animator::StringToHash("On"); }
int UIEntityStates::OnIdle() { return engine::Animator::StringToHash("OnIdle"); }
int UIEntityStates::Off() { return engine::Animator::StringToHash("Off"); }
int UIEntityStates::OffIdle() { return engine::Animator::StringToHash("OffIdle"); }

// Goes on after a miss, so one call reports everything that is absent. A handle that still
// resolves is kept, which lets a component assigned beforehand win over the lookup.
bool UIEntity::CheckForRequiredCacheComponenets() {
    const std::string& name = GetGameObject().Name();
    bool complete = true;
    if (entityCanvas.Get() == nullptr) {
        entityCanvas = GetComponent<engine::UICanvas>();
        if (entityCanvas.Get() == nullptr) {
            Logger::DebugLogError(*this, "Could not find Canvas component on '" + name + "'");
            complete = false;
        }
    }
    if (entityRaycaster.Get() == nullptr) {
        entityRaycaster = GetComponent<engine::GraphicRaycaster>();
        if (entityRaycaster.Get() == nullptr) {
            Logger::DebugLogError(*this, "Could not find Graphic Raycaster component on '" + name + "'");
            complete = false;
        }
    }
    if (entityAnimator.Get() == nullptr) {
        entityAnimator = GetComponent<engine::Animator>();
        if (entityAnimator.Get() == nullptr) {
            Logger::DebugLogError(*this, "Could not find Animator component on '" + name + "'");
            complete = false;
        }
    }
    return complete;
}

// Clearing first lets a second call rebuild the lists without duplicates. Call it while the
// entity's elements are on: after ToggleEntityElements(false) the layouts and behaviours are
// disabled, and Collect would pass them over.
void UIEntity::AssignAllEntityToggles() {
    allAnimators.clear();
    allScrolls.clear();
    allSubCanvases.clear();
    allGraphicRaycasters.clear();
    allPFX.clear();
    allLayouts.clear();
    allBehaviours.clear();
    Collect(GetGameObject(), true, *this);
}

void UIEntity::InitEntity() {
    // The result is not used: set-up continues without a missing component, and the methods below
    // test each handle before using it.
    CheckForRequiredCacheComponenets();
    AssignAllEntityToggles();
    if (!GetGameObject().ActiveSelf()) GetGameObject().SetActive(true);
}

void UIEntity::ToggleEntityElements(bool isActive) {
    if (auto* c = entityCanvas.Get()) c->SetEnabled(isActive);
    if (auto* a = entityAnimator.Get()) a->SetEnabled(isActive);
    if (auto* r = entityRaycaster.Get()) r->SetEnabled(isActive);
    DropDestroyedAndSet(allAnimators, isActive);
    // Particle systems are switched by their emission, not by SetEnabled, so they need a loop of
    // their own with the same removal from the back.
    for (std::size_t i = allPFX.size(); i-- > 0;) {
        engine::ParticleSystem* p = allPFX[i].Get();
        if (p == nullptr) {
            allPFX[i] = allPFX.back();
            allPFX.pop_back();
            continue;
        }
        // Stopping emission alone would leave the particles already in the air on a hidden entity.
        if (!isActive) p->Clear();
        p->emissionEnabled = isActive;
    }
    DropDestroyedAndSet(allLayouts, isActive);
    DropDestroyedAndSet(allSubCanvases, isActive);
    DropDestroyedAndSet(allGraphicRaycasters, isActive);
    DropDestroyedAndSet(allScrolls, isActive);
    for (std::size_t i = allBehaviours.size(); i-- > 0;) {
        engine::Component* b = allBehaviours[i].Get();
        if (b == nullptr) {
            allBehaviours[i] = allBehaviours.back();
            allBehaviours.pop_back();
            continue;
        }
        // The entity itself stays on: it must hear its own transitions end.
        if (b != this) b->SetEnabled(isActive);
    }
    // These are switched as whole objects, children included. Destroyed entries are skipped but
    // stay in the list.
    for (auto& toggle : objectToggles) {
        if (engine::GameObject* o = toggle.Get()) o->SetActive(isActive);
    }
}

bool UIEntity::CanAnimate(int stateHash) const {
    const engine::Animator* animator = entityAnimator.Get();
    if (animator == nullptr || !animator->HasController() || !HasNotifier()) return false;
    // Only the first layer counts, because DriveAnimator plays on layer 0; a state found only on a
    // higher layer gives false.
    const auto& layers = animator->Controller()->Layers();
    if (layers.empty()) return false;
    for (const auto& state : layers.front().states) {
        if (state.nameHash == stateHash) return true;
    }
    return false;
}

// An instant change always plays the state directly, even when viaTrigger is set, since a trigger
// would leave the timing to the controller's transitions.
void UIEntity::DriveAnimator(int stateHash, bool instant, bool viaTrigger) {
    engine::Animator* animator = entityAnimator.Get();
    if (animator == nullptr || !animator->HasController()) return;
    if (viaTrigger && !instant) {
        // The state's hash doubles as the trigger's, so the controller needs a trigger parameter
        // with the same name as the state.
        animator->SetTrigger(stateHash);
    } else {
        animator->Play(stateHash, 0, 0.0f);
    }
}
