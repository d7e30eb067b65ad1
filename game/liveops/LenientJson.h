#pragma once
// The JSON reader for remote values. It accepts what the remote stores hold beyond strict JSON: member
// names without quotes ({identifiers:[]}), and member names and texts in single quotes. Anything else that is not JSON throws
// engine::Json's parse error, as the strict reader would.

#include <string>
#include <string_view>

#include "engine/core/Json.h"

namespace LenientJson {

// The text with every bare member name and every single-quoted text put in double quotes; double-quoted
// strings are left alone.
[[nodiscard]] std::string QuoteMemberNames(std::string_view text);
[[nodiscard]] engine::Json Parse(std::string_view text);

}  // namespace LenientJson
