#pragma once
// Colour variants: an image, raw image, sprite or text coloured by the selected colour index of its
// category. Variants register with the static ColorVariantManager when enabled; selecting another index of
// a category recolours every variant of it. Nothing in the game selects another index, so every variant
// shows its first colour.

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/render/Color.h"
#include "engine/core/render/SpriteRenderer.h"
#include "engine/core/ui/Graphic.h"
#include "engine/core/ui/RawImage.h"

enum class ColorVariantCategories : int { GemColorTypes = 0, RarityColorTypes = 1 };
enum class BubbleColorTypes : int { Blue = 0, Purple = 1, Red = 2, Orange = 3, Yellow = 4, Green = 5 };
enum class RarityColorTypes : int { Common = 0, Rare = 1, Epic = 2 };

class ColorVariant : public engine::Component {
public:
    struct Variant {
        int colorIndex = 0;
        engine::Color myColor = engine::Color::White();
    };

    ColorVariant() { SkipFrameCallbacks(); }

    ColorVariantCategories enumType = ColorVariantCategories::GemColorTypes;
    std::vector<Variant> variants;
    bool initialized = false;
    int categoryIndex = 0;
    bool registered = false;
    int currentVariant = 0;

    // Colours the graphic with the colour of `variants[variant]`, when initialised and present.
    virtual void RefreshColor(int variant) = 0;
    void Register();

    void OnEnable() override;
    void OnDestroy() override;

protected:
    // The colour at `variant`, or null when there is none.
    [[nodiscard]] const engine::Color* ColorAt(int variant) const;
};

class ImageColorVariant final : public ColorVariant {
public:
    engine::Handle<engine::Image> image;
    void Awake() override;
    void RefreshColor(int variant) override;
};

class RawImageColorVariant final : public ColorVariant {
public:
    engine::Handle<engine::RawImage> rawImage;
    void Awake() override;
    void RefreshColor(int variant) override;
};

class SpriteRendererColorVariant final : public ColorVariant {
public:
    engine::Handle<engine::SpriteRenderer> spriteRenderer;
    void Awake() override;
    void RefreshColor(int variant) override;
};

class TextColorVariant final : public ColorVariant {
public:
    engine::Handle<engine::Text> text;
    void Awake() override;
    void RefreshColor(int variant) override;
};

class ColorVariantManager final {
public:
    static constexpr int CategoryCount = 2;

    static void Initialize();
    [[nodiscard]] static int GetColorIndex(ColorVariantCategories category);
    static void RegisterColorVariant(ColorVariantCategories category, ColorVariant& variant);
    static void UnregisterColorVariant(ColorVariantCategories category, ColorVariant& variant);
    static void SetColorIndex(ColorVariantCategories category, int index);
    static void RefreshAll(ColorVariantCategories category);
    // For tests: back to the state before the first use.
    static void Reset();

    [[nodiscard]] static const std::vector<engine::Handle<ColorVariant>>& Registered(ColorVariantCategories category);

private:
    static inline std::array<std::vector<engine::Handle<ColorVariant>>, CategoryCount> allColorVariants;
    static inline std::array<int, CategoryCount> variantTypeIndices{};
    static inline bool initialized = false;
};

// Editor-time colour choices; it does nothing in the game.
class DebugColorVariant final : public engine::Component {
public:
    DebugColorVariant() { SkipFrameCallbacks(); }
    BubbleColorTypes globalBubbleColor = BubbleColorTypes::Blue;
    RarityColorTypes globalRarityColor = RarityColorTypes::Common;
};
