#pragma once
// Environments as content: each is a JSON text asset whose resource path the areas manager builds
// from its folder and an environment's name. The text describes the environment object:
//
//   {"hasPostProcessing": false, "groundMaterial": "Ground_Desert",
//    "groundOffsetEven": [0, 0], "groundOffsetOdd": [0.083333, 0.083333], "diorama": false,
//    "groundColor": [0.45, 0.62, 0.3], "groundSize": [48, 64]}
//
// The ground's colour (red, green, blue and an optional alpha) goes on its material's main colour;
// its size is the width and depth it covers around the environment's origin.
//
// Every member may be left out. The object built from it carries an EnvironmentAreaController, a
// "NavSurface" child, a "Ground" child with a renderer when a ground material is named, and the menu
// diorama when "diorama" is true. Paths go through the resource layer, which refuses absolute paths
// and paths with a ".." part.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/render/Color.h"

struct EnvironmentDescription {
    std::string name;
    bool hasPostProcessing = false;
    std::string groundMaterial;  // empty: no ground
    engine::Vector2 groundOffsetEven{0.0f, 0.0f};
    engine::Vector2 groundOffsetOdd{0.083333f, 0.083333f};
    bool diorama = false;
    std::optional<engine::Color> groundColor;  // none: the era's colour is shown
    engine::Vector2 groundSize{48.0f, 64.0f};
};

namespace EnvironmentResources {

// The description at the resource path; none when the path is refused or missing (the resource layer
// logs it) or when the text is no environment (logged here).
[[nodiscard]] std::optional<EnvironmentDescription> Load(std::string_view path);
// The template that builds the environment object.
[[nodiscard]] engine::Prefab PrefabOf(EnvironmentDescription description);

}  // namespace EnvironmentResources
