#include "engine/core/Json.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

double JsonDoubleFromFloat(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    std::array<char, 64> buffer{};
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size() - 1, value);
    if (error != std::errc()) return static_cast<double>(value);
    *end = '\0';
    return std::strtod(buffer.data(), nullptr);
}

std::optional<Json> TryParseJson(std::string_view text, std::string_view what) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& error) {
        detail::LogJsonReadError(what, error.what());
        return std::nullopt;
    }
}

namespace detail {

void LogJsonReadError(std::string_view what, std::string_view error) {
    EngineLog::Error(fmt::format("Could not read {} as JSON: {}", what, error));
}

}  // namespace detail

}  // namespace engine
