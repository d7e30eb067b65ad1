#pragma once
// A coin amount that rises from where an enemy died (or from the HUD's coin counter) and fades out.

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/ui/CanvasGroup.h"
#include "engine/core/ui/Graphic.h"
#include "engine/core/ui/RectTransform.h"
#include "game/units/CurrencyAndType.h"

class CurrencyFlyout final : public engine::Component {
public:
    engine::Handle<engine::Image> icon;
    engine::Handle<engine::RichText> amountField;
    engine::Handle<engine::CanvasGroup> group;
    float lifespan = 1.0f;
    engine::AnimationCurve riseSpeed = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 120.0f);
    engine::AnimationCurve fadeSpeed = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    float timeAlive = 0.0f;
    float startingY = 0.0f;

    void Awake() override;
    void Update() override;

    // Shows `amount` of `currency` at `position` (a canvas position, or a world point when the remote
    // "DamageAndUnitLevels" switch is on).
    void Initialise(engine::Vector3 position, Currency currency, int amount);
    // Follows a moved target: the rise goes on from the new point.
    void UpdatePosition(engine::Vector3 position);

    [[nodiscard]] engine::RectTransform* Rect() const { return _rectTransform.Get(); }

private:
    engine::Handle<engine::RectTransform> _rectTransform;
};
