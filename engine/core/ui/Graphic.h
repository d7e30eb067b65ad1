#pragma once
// What the UI tree draws: images (a sprite and a tint), texts (plain, and rich text with styles and a
// right-to-left flag). Every graphic sits on an object with a RectTransform under a UICanvas; the
// raycast flag makes it catch pointers.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/render/Color.h"

namespace engine {

class Graphic : public Component {
public:
    Graphic() { SkipFrameCallbacks(); }

    Color color = Color::White();
    bool raycastTarget = true;
};

class Image final : public Graphic {
public:
    std::string sprite;  // empty: a plain rectangle in the colour
    float fillAmount = 1.0f;
};

enum class TextAlignment : int { UpperLeft = 0, UpperCenter, MiddleLeft, MiddleCenter, LowerCenter };

enum FontStyleFlags : int { FontStyleNormal = 0, FontStyleBold = 1, FontStyleItalic = 2, FontStyleUnderline = 4 };

// The plain UI text.
class Text final : public Graphic {
public:
    Text() { raycastTarget = false; }
    std::string text;
    std::string font;  // a font name the host resolves; empty: the default
    int fontSize = 36;
    int fontStyle = FontStyleNormal;
    TextAlignment alignment = TextAlignment::MiddleCenter;
};

// The rich-text label: markup tags in angle brackets are styling, not text.
class RichText final : public Graphic {
public:
    RichText() { raycastTarget = false; }
    std::string text;
    std::string fontAsset;  // empty: the default
    std::string material;   // the font material (normal, stroked, underlined look)
    float fontSize = 36.0f;
    int fontStyle = FontStyleNormal;
    bool isRightToLeftText = false;
    TextAlignment alignment = TextAlignment::MiddleCenter;

    // The text without its markup tags.
    [[nodiscard]] std::string PlainText() const;
};

}  // namespace engine
