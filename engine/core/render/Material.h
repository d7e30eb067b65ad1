#pragma once
// A material as the game changes it: a name, a shader name and named properties (floats and ints,
// colours, texture offsets and texture names). It is a value: copying makes an independent material.
// Renderers share one through a shared pointer, so a change shows on every renderer holding it.

#include <map>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/render/Color.h"

namespace engine {

class Material final {
public:
    static constexpr std::string_view MainColorProperty = "_Color";
    static constexpr std::string_view MainTextureProperty = "_MainTex";

    // A new material's main colour is opaque white.
    explicit Material(std::string name = "New Material", std::string shader = "Standard");

    [[nodiscard]] const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    [[nodiscard]] const std::string& Shader() const { return _shader; }

    // Unset properties read as 0, a clear colour, a zero offset or an empty texture name.
    void SetFloat(std::string_view property, float value);
    [[nodiscard]] float GetFloat(std::string_view property) const;
    void SetInt(std::string_view property, int value) { SetFloat(property, static_cast<float>(value)); }
    [[nodiscard]] int GetInt(std::string_view property) const { return static_cast<int>(GetFloat(property)); }
    void SetColor(std::string_view property, Color value);
    [[nodiscard]] Color GetColor(std::string_view property) const;
    void SetTextureOffset(std::string_view property, Vector2 offset);
    [[nodiscard]] Vector2 GetTextureOffset(std::string_view property) const;
    void SetTexture(std::string_view property, std::string textureName);
    [[nodiscard]] std::string GetTexture(std::string_view property) const;
    [[nodiscard]] bool HasProperty(std::string_view property) const;

    [[nodiscard]] Color MainColor() const { return GetColor(MainColorProperty); }
    void SetMainColor(Color value) { SetColor(MainColorProperty, value); }
    [[nodiscard]] Vector2 MainTextureOffset() const { return GetTextureOffset(MainTextureProperty); }
    void SetMainTextureOffset(Vector2 offset) { SetTextureOffset(MainTextureProperty, offset); }

private:
    template <typename T>
    using Table = std::map<std::string, T, std::less<>>;

    std::string _name;
    std::string _shader;
    Table<float> _floats;
    Table<Color> _colors;
    Table<Vector2> _offsets;
    Table<std::string> _textures;
};

}  // namespace engine
