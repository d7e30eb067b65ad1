#pragma once
// Colours in content files: [r, g, b] or [r, g, b, a], each a number in [0, 1].

#include <optional>

#include "engine/core/Json.h"
#include "engine/core/render/Color.h"

namespace engine {

// The colour, or none when the value is not three or four numbers in [0, 1].
[[nodiscard]] inline std::optional<Color> ColorFromJson(const Json& json) {
    if (!json.is_array() || (json.size() != 3 && json.size() != 4)) return std::nullopt;
    float parts[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t i = 0; i < json.size(); ++i) {
        if (!json[i].is_number()) return std::nullopt;
        parts[i] = json[i].get<float>();
        if (!(parts[i] >= 0.0f && parts[i] <= 1.0f)) return std::nullopt;
    }
    return Color{parts[0], parts[1], parts[2], parts[3]};
}

}  // namespace engine
