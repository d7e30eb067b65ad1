/*
 * Keeps one process-wide table of layer names and translates between names, indices and bit masks.
 * The table is filled with the engine's names on first use; lookups and renames then share it, so
 * a rename affects later lookups but not masks already built.
 */
#include "engine/core/physics/LayerMask.h"

#include <array>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::array<std::string, LayerMask::LayerCount>& Names() {
    static std::array<std::string, LayerMask::LayerCount> names = [] {
        std::array<std::string, LayerMask::LayerCount> builtIn{};
        builtIn[0] = "Default";
        builtIn[1] = "TransparentFX";
        builtIn[2] = "Ignore Raycast";
        builtIn[4] = "Water";
        builtIn[5] = "UI";
        return builtIn;
    }();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    const auto& names = Names();
    // If two layers share a name, the lower index wins.
    for (int i = 0; i < LayerCount; ++i) {
        if (names[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= LayerCount) return {};
    return Names()[static_cast<std::size_t>(layer)];
}

std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    // An unknown name gives -1, for which Bit returns 0. With the built-in names, "Water" and "UI"
    // give 0x30.
    for (std::string_view name : names) mask |= Bit(NameToLayer(name));
    return mask;
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= LayerCount) {
        EngineLog::Error(fmt::format("Layer {} is outside 0..{} and cannot be named '{}'", layer, LayerCount - 1, name));
        return;
    }
    Names()[static_cast<std::size_t>(layer)] = std::move(name);
}

}  // namespace engine
