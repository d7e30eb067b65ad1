/*
 * Paints graphics from a colour index kept for each category. A variant joins the manager's list
 * the first time it is enabled and then colours itself from the current index; a later change of
 * index walks that list and calls RefreshColor on the entries whose handle still resolves. The
 * lists and indices are static, so all variants share them. Awake must run before a refresh has
 * any effect, because it finds the target component and opens the gate that ColorAt checks.
 */
#include "game/ui/ColorVariant.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace {

// Clamping keeps a number outside the enum from indexing past the arrays: with two categories, 5
// gives slot 1 and -1 gives slot 0.
std::size_t Slot(ColorVariantCategories category) {
    const int value = static_cast<int>(category);
    return static_cast<std::size_t>(std::clamp(value, 0, ColorVariantManager::CategoryCount - 1));
}

ColorVariantCategories CategoryOf(int index) {
    return static_cast<ColorVariantCategories>(std::clamp(index, 0, ColorVariantManager::CategoryCount - 1));
}

}  // namespace

// ---------------------------------------------------------------- manager

void ColorVariantManager::Initialize() {
    // The other methods that touch the lists or indices call this first, apart from Reset, so
    // without the early return each call would wipe the registrations.
    if (initialized) return;
    for (auto& list : allColorVariants) list.clear();
    variantTypeIndices.fill(0);
    initialized = true;
}

void ColorVariantManager::Reset() {
    for (auto& list : allColorVariants) list.clear();
    variantTypeIndices.fill(0);
    initialized = false;
}

int ColorVariantManager::GetColorIndex(ColorVariantCategories category) {
    Initialize();
    return variantTypeIndices[Slot(category)];
}

void ColorVariantManager::RegisterColorVariant(ColorVariantCategories category, ColorVariant& variant) {
    Initialize();
    allColorVariants[Slot(category)].emplace_back(&variant);
}

void ColorVariantManager::UnregisterColorVariant(ColorVariantCategories category, ColorVariant& variant) {
    Initialize();
    auto& list = allColorVariants[Slot(category)];
    // Null handles are swept out together with the variant, so entries of vanished variants do not
    // pile up.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const engine::Handle<ColorVariant>& h) { return h.Get() == &variant || h.IsNull(); }),
               list.end());
}

void ColorVariantManager::SetColorIndex(ColorVariantCategories category, int index) {
    Initialize();
    // The new index must be stored before RefreshAll, which reads it back from the array. It is
    // not range-checked here; a variant without a colour at that index keeps the one it has.
    if (variantTypeIndices[Slot(category)] == index) return;
    variantTypeIndices[Slot(category)] = index;
    RefreshAll(category);
}

void ColorVariantManager::RefreshAll(ColorVariantCategories category) {
    Initialize();
    const auto list = allColorVariants[Slot(category)];  // a variant may unregister while refreshing
    for (const auto& handle : list) {
        if (ColorVariant* variant = handle.Get()) variant->RefreshColor(variantTypeIndices[Slot(variant->enumType)]);
    }
}

const std::vector<engine::Handle<ColorVariant>>& ColorVariantManager::Registered(ColorVariantCategories category) {
    Initialize();
    return allColorVariants[Slot(category)];
}

// ---------------------------------------------------------------- variants

void ColorVariant::Register() {
    ColorVariantManager::RegisterColorVariant(CategoryOf(categoryIndex), *this);
}

void ColorVariant::OnEnable() {
    // OnEnable can run many times, and the flag keeps the variant from being listed twice. It
    // stays listed while disabled, until OnDestroy.
    if (!registered) {
        Register();
        registered = true;
    }
    RefreshColor(ColorVariantManager::GetColorIndex(CategoryOf(categoryIndex)));
}

void ColorVariant::OnDestroy() {
    if (registered) ColorVariantManager::UnregisterColorVariant(CategoryOf(categoryIndex), *this);
}

const engine::Color* ColorVariant::ColorAt(int variant) const {
    // The number is a position in the list and is not matched against colorIndex: three entries
    // accept 0 to 2.
    if (!initialized || variant < 0 || variant >= static_cast<int>(variants.size())) return nullptr;
    return &variants[static_cast<std::size_t>(variant)].myColor;
}

void ImageColorVariant::Awake() {
    image = GetComponent<engine::Image>();
    initialized = true;
}
void ImageColorVariant::RefreshColor(int variant) {
    const engine::Color* color = ColorAt(variant);
    if (engine::Image* target = image.Get(); color != nullptr && target != nullptr) target->color = *color;
}

void RawImageColorVariant::Awake() {
    rawImage = GetComponent<engine::RawImage>();
    initialized = true;
}
void RawImageColorVariant::RefreshColor(int variant) {
    const engine::Color* color = ColorAt(variant);
    if (engine::RawImage* target = rawImage.Get(); color != nullptr && target != nullptr) target->color = *color;
}

void SpriteRendererColorVariant::Awake() {
    spriteRenderer = GetComponent<engine::SpriteRenderer>();
    initialized = true;
}
void SpriteRendererColorVariant::RefreshColor(int variant) {
    const engine::Color* color = ColorAt(variant);
    engine::SpriteRenderer* target = spriteRenderer.Get();
    if (color == nullptr || target == nullptr) return;
    // The sprite is tinted through its material's main colour property, where the other variants
    // set a colour field on the graphic.
    if (auto material = target->GetMaterial()) material->SetColor(engine::Material::MainColorProperty, *color);
}

void TextColorVariant::Awake() {
    text = GetComponent<engine::Text>();
    initialized = true;
}
void TextColorVariant::RefreshColor(int variant) {
    const engine::Color* color = ColorAt(variant);
    if (engine::Text* target = text.Get(); color != nullptr && target != nullptr) target->color = *color;
}
