#pragma once
// The rank stars over one player unit while the rank display is on; it follows its unit and destroys
// itself once the unit is gone or inactive.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/render/Camera.h"
#include "engine/core/ui/Graphic.h"
#include "engine/core/ui/RectTransform.h"
#include "game/units/Unit.h"

class UI_AnimalRankFlyout final : public engine::Component {
public:
    std::vector<engine::Handle<engine::GameObject>> stars;
    engine::Handle<engine::GameObject> starShield;
    engine::Handle<engine::RichText> starShieldText;
    float offsetY = 60.0f;
    engine::Handle<engine::Camera> cam;

    void Initialize(Unit& unit);
    void Update() override;

    [[nodiscard]] Unit* Target() const { return _unit.Get(); }

private:
    engine::Handle<Unit> _unit;
    engine::Handle<engine::RectTransform> _rectTransform;
};
