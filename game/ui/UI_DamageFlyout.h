#pragma once
// A floating damage or heal number over the battlefield: it starts at a point near its unit, rises while it
// slows down and fades out over its lifetime, then goes back to the flyout manager's pool.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/render/Color.h"
#include "engine/core/ui/Graphic.h"
#include "engine/core/ui/RectTransform.h"

class UI_DamageFlyout final : public engine::Component {
public:
    float startSpeed = 180.0f;        // canvas units a second
    float slowdownCoeff = 0.92f;      // per physics step
    float lifetime = 0.8f;            // seconds
    float randomPositionMaxSpread = 30.0f;
    engine::Handle<engine::RichText> damageText;

    bool started = false;
    float currentSpeed = 0.0f;
    float startTextAlpha = 1.0f;
    float remainingLifetime = 0.0f;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

    // Starts the number at a position relative to the flyout parent's centre.
    void Initialize(engine::Vector2 startPosition, std::string text, engine::Color color);

    [[nodiscard]] engine::Vector2 StartPosition() const { return _startPosition; }
    [[nodiscard]] const std::string& Text() const { return _text; }
    [[nodiscard]] engine::Color GetColor() const { return _color; }

private:
    engine::Handle<engine::RectTransform> _rectTransform;
    engine::Vector2 _startPosition{};
    std::string _text;
    engine::Color _color{};
};
