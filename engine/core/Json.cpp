#include "engine/core/Json.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include <fmt/format.h>

#include "engine/core/JsonView.h"
#include "engine/core/Log.h"
#include "engine/core/PlainJsonReader.h"

namespace engine {

namespace detail {

std::optional<Json> ParsePlainJson(std::string_view text) {
    const std::optional<JsonView> view = JsonView::Read(text);
    if (!view) return std::nullopt;
    return view->ToJson(view->Root());
}

}  // namespace detail

double JsonDoubleFromFloat(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    std::array<char, 64> buffer{};
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size() - 1, value);
    if (error != std::errc()) return static_cast<double>(value);
    *end = '\0';
    return std::strtod(buffer.data(), nullptr);
}

std::optional<Json> TryParseJson(std::string_view text, std::string_view what) {
    if (std::optional<Json> quick = detail::ParsePlainJson(text)) return quick;
    // Whatever the quick reader leaves alone (bad text, duplicate members, \u escapes, deep nesting, numbers
    // past a double) the library reads, with its own values and error texts.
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

void RethrowNamingMember(const nlohmann::json::exception& error, const char* name) {
    // The library's message starts with "[json.exception.<kind>.<id>] "; keep what follows it.
    std::string_view message = error.what();
    if (const std::size_t end = message.find("] "); message.starts_with("[json.exception.") && end != message.npos) {
        message.remove_prefix(end + 2);
    }
    const std::string text = fmt::format("member '{}': {}", name, message);
    if (dynamic_cast<const nlohmann::json::out_of_range*>(&error) != nullptr) {
        throw nlohmann::json::out_of_range::create(error.id, text, static_cast<const Json*>(nullptr));
    }
    throw nlohmann::json::type_error::create(error.id, text, static_cast<const Json*>(nullptr));
}

}  // namespace detail

}  // namespace engine
