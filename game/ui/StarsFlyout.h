#pragma once
// The rank stars of a squad that has just merged (or the pulsing preview of the rank a merge would reach).
// With more rank than star objects a shield with the rank number stands in for the stars.

#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/animation/Animator.h"
#include "engine/core/ui/CanvasGroup.h"
#include "engine/core/ui/Graphic.h"
#include "engine/core/ui/RectTransform.h"

class UILocLabelBase;
class UnitData;

class StarsFlyout final : public engine::Component {
public:
    engine::Handle<engine::CanvasGroup> canvasGroup;
    std::vector<engine::Handle<engine::GameObject>> stars;
    engine::Handle<engine::GameObject> starShield;
    engine::Handle<engine::RichText> starShieldText;
    engine::Handle<engine::GameObject> perkUnlockedText;
    engine::Handle<UILocLabelBase> perkUnlockedTextElement;
    float yOffset = 80.0f;
    float lifespan = 1.2f;
    engine::AnimationCurve fadeCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine::Handle<engine::Animator> anim;
    engine::Handle<engine::Image> perkImage;
    float fadeSpeed = 5.0f;
    engine::Vector2 fadeRange{0.3f, 1.0f};
    std::vector<engine::Handle<engine::Image>> fadeImages;
    int currentRank = 0;
    int currentAnimal = 0;
    float timeAlive = 0.0f;
    bool IsMergePreview = true;
    engine::RoutineHandle fadeRoutine;

    void FixedUpdate() override;

    void UpdateInfo(engine::Vector3 position, int animalID, int rank, const UnitData& unit, bool isMergePreview);
    void UpdateStars();
    void ShowMergeUpgradePreview(engine::Vector3 position, int animalID, int rank, const UnitData& unit);
    void HideMergeUpgradePreview();
    void UpdatePosition(engine::Vector3 position);

    // The alpha of the preview pulse at `timeAlive`.
    [[nodiscard]] float PulseAlpha() const;

private:
    static engine::Routine Pulse(StarsFlyout* self);
    void SetAlpha(float alpha);
};
