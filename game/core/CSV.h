#pragma once
// Reads a comma- or tab-separated text asset into rows of fields. The first line is the header and is
// skipped; there is no quoting, and empty fields stay.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/TextAsset.h"

namespace TWUtils::CSV {

// One row per non-empty data line; absent, with an error line, when the asset holds no data line.
// A line is tested for emptiness before its carriage returns are cut, so in a text with CR LF line
// ends a blank line gives a row of one empty field.
[[nodiscard]] std::optional<std::vector<std::vector<std::string>>> PopulateFromCSV(const engine::TextAsset& _csv,
                                                                                  bool isTabs);

}  // namespace TWUtils::CSV
