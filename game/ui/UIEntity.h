#pragma once
// Base of screens (Panel) and popups (Popup): caches its canvas, raycaster and animator and the
// component lists under it, and is shown and hidden by switching those components on and off; after
// set-up its object is never deactivated.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/animation/AnimationEventListener.h"
#include "engine/core/animation/Animator.h"
#include "engine/core/render/ParticleSystem.h"
#include "engine/core/ui/Canvas.h"
#include "engine/core/ui/RectTransform.h"

class UIEntity : public engine::Component {
public:
    UIEntity() { SkipFrameCallbacks(); }

    // Shown or being shown: set when an on transition starts, cleared when an off transition starts.
    bool IsActive = false;
    // Drive the animator by its trigger parameters instead of playing states (screens only).
    bool usesAnimationTriggers = false;

    engine::Handle<engine::UICanvas> entityCanvas;
    engine::Handle<engine::GraphicRaycaster> entityRaycaster;
    engine::Handle<engine::Animator> entityAnimator;

    std::vector<engine::Handle<engine::Animator>> allAnimators;
    std::vector<engine::Handle<engine::ScrollRect>> allScrolls;
    std::vector<engine::Handle<engine::UICanvas>> allSubCanvases;
    std::vector<engine::Handle<engine::GraphicRaycaster>> allGraphicRaycasters;
    std::vector<engine::Handle<engine::ParticleSystem>> allPFX;
    std::vector<engine::Handle<engine::Component>> allLayouts;
    std::vector<engine::Handle<engine::Component>> allBehaviours;
    // Child objects activated when the entity is shown and deactivated when it is hidden.
    std::vector<engine::Handle<engine::GameObject>> objectToggles;

    virtual void InitEntity();
    virtual void ToggleEntityElements(bool isActive);

    // Looks up the canvas, raycaster and animator while they are missing; logs an error for each one
    // that the entity's object lacks. True when all three are there.
    bool CheckForRequiredCacheComponenets();
    void AssignAllEntityToggles();

protected:
    // Whether an animated transition into the state can report its end: an animator with a controller
    // whose first layer has the state, and a transition notifier handed this entity.
    [[nodiscard]] bool CanAnimate(int stateHash) const;
    // Plays (or triggers) the state on layer 0 from its start.
    void DriveAnimator(int stateHash, bool instant, bool viaTrigger);
    [[nodiscard]] virtual bool HasNotifier() const = 0;
};

// The scene's shared hashes of the four state names.
struct UIEntityStates {
    static int On();
    static int OnIdle();
    static int Off();
    static int OffIdle();
};
