#pragma once
// The quick reader behind TryParseJson: the common form of JSON text read through JsonView into the same
// values the library's parser makes. It gives nothing for whatever it leaves to the library: bad text, a
// repeated member, a \u escape, a byte order mark, nesting past 200 levels, a number outside a double's range.

#include <optional>
#include <string_view>

#include "engine/core/Json.h"

namespace engine::detail {

[[nodiscard]] std::optional<Json> ParsePlainJson(std::string_view text);

}  // namespace engine::detail
