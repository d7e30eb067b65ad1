/*
 * Stores a material's properties in one table per value type, all going through the same pair of
 * helpers. Setters insert or overwrite, while getters return a copy or a default and never add an
 * entry.
 */
#include "engine/core/render/Material.h"

#include <utility>

namespace engine {

namespace {
// Looks up by view first, so overwriting an existing property builds no key string; only a new
// entry does.
template <typename Map, typename V>
void Put(Map& map, std::string_view key, V value) {
    const auto it = map.find(key);
    if (it != map.end()) {
        it->second = std::move(value);
    } else {
        map.emplace(std::string(key), std::move(value));
    }
}

template <typename Map, typename V>
V Read(const Map& map, std::string_view key, V fallback) {
    const auto it = map.find(key);
    return it != map.end() ? it->second : fallback;
}
}  // namespace

Material::Material(std::string name, std::string shader) : _name(std::move(name)), _shader(std::move(shader)) {
    // Without this, MainColor would read as the clear default. It also means HasProperty finds the
    // main colour from the start.
    SetColor(MainColorProperty, Color::White());
}

void Material::SetFloat(std::string_view property, float value) { Put(_floats, property, value); }
float Material::GetFloat(std::string_view property) const { return Read(_floats, property, 0.0f); }
void Material::SetColor(std::string_view property, Color value) { Put(_colors, property, value); }
Color Material::GetColor(std::string_view property) const { return Read(_colors, property, Color::Clear()); }
void Material::SetTextureOffset(std::string_view property, Vector2 offset) { Put(_offsets, property, offset); }
Vector2 Material::GetTextureOffset(std::string_view property) const { return Read(_offsets, property, Vector2{}); }
void Material::SetTexture(std::string_view property, std::string textureName) {
    Put(_textures, property, std::move(textureName));
}
std::string Material::GetTexture(std::string_view property) const { return Read(_textures, property, std::string()); }

// The tables are independent, so one name can exist in several. A property set to its default
// value still counts as present.
bool Material::HasProperty(std::string_view property) const {
    return _floats.find(property) != _floats.end() || _colors.find(property) != _colors.end() ||
           _offsets.find(property) != _offsets.end() || _textures.find(property) != _textures.end();
}

}  // namespace engine
