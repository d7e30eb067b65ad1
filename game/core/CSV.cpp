#include "game/core/CSV.h"

#include <string_view>

#include "engine/core/Log.h"

namespace TWUtils::CSV {

namespace {
// Every piece between separators, empty ones included.
std::vector<std::string> SplitAt(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}
}  // namespace

std::optional<std::vector<std::vector<std::string>>> PopulateFromCSV(const engine::TextAsset& _csv, bool isTabs) {
    const std::vector<std::string> lines = SplitAt(_csv.text, '\n');
    const char separator = isTabs ? '\t' : ',';
    std::vector<std::vector<std::string>> rows;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        if (line.empty()) continue;
        while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        rows.push_back(SplitAt(line, separator));
    }
    if (rows.empty()) {
        engine::EngineLog::Error("There was no data in this CSV: " + _csv.name);
        return std::nullopt;
    }
    return rows;
}

}  // namespace TWUtils::CSV
