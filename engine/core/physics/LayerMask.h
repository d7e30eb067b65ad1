#pragma once
// Layer names and layer masks. An object sits on one layer (0..31); a mask holds one bit per layer.
// Layers 0, 1, 2, 4 and 5 carry the engine's names; the game names its own at start-up.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask final {
public:
    static constexpr int LayerCount = 32;
    static constexpr std::uint32_t Everything = 0xFFFFFFFFu;
    static constexpr std::uint32_t Nothing = 0u;

    // The layer of that name, or -1.
    [[nodiscard]] static int NameToLayer(std::string_view name);
    // The layer's name, or empty when it has none.
    [[nodiscard]] static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    [[nodiscard]] static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
    // Names a layer (an empty name clears it); layers outside 0..31 are refused with an error line.
    static void SetLayerName(int layer, std::string name);

    [[nodiscard]] static constexpr std::uint32_t Bit(int layer) {
        return (layer >= 0 && layer < LayerCount) ? (1u << static_cast<unsigned>(layer)) : 0u;
    }
    [[nodiscard]] static constexpr bool Contains(std::uint32_t mask, int layer) { return (mask & Bit(layer)) != 0u; }
};

}  // namespace engine
