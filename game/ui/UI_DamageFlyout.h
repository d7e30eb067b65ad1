#pragma once
// A floating damage or heal number; a stand-in until the UI framework lands: it keeps what it was
// asked to show.

#include <string>
#include <utility>

#include "engine/core/Math.h"
#include "engine/core/render/Color.h"

class UI_DamageFlyout final {
public:
    // Starts the number at a position relative to the UI root's centre.
    void Initialize(engine::Vector2 startPosition, std::string text, engine::Color color) {
        _startPosition = startPosition;
        _text = std::move(text);
        _color = color;
    }

    [[nodiscard]] engine::Vector2 StartPosition() const { return _startPosition; }
    [[nodiscard]] const std::string& Text() const { return _text; }
    [[nodiscard]] engine::Color GetColor() const { return _color; }

private:
    engine::Vector2 _startPosition{};
    std::string _text;
    engine::Color _color{};
};
