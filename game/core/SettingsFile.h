#pragma once
// The settings object a scene component reads from content when it is made. A missing file or bad
// JSON is logged by the resource and JSON layers; a value that is not an object is logged here under
// the caller's tag. In each case the caller keeps its built-in values.

#include <optional>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/Json.h"
#include "engine/core/content/Resources.h"
#include "game/core/Logger.h"

template <typename Caller>
[[nodiscard]] std::optional<engine::Json> LoadSettingsObject(const Caller& caller, std::string_view path) {
    std::optional<engine::TextAsset> asset = engine::Resources::LoadText(path);
    if (!asset) return std::nullopt;
    std::optional<engine::Json> json = engine::TryParseJson(asset->text, path);
    if (!json) return std::nullopt;
    if (!json->is_object()) {
        Logger::DebugLogError(caller, fmt::format("{} is not a JSON object; the built-in values stay.", path));
        return std::nullopt;
    }
    return json;
}

// A whole number of at least `least` from the settings object into `field`; a bad value keeps the field
// after an error line. An absent member changes nothing.
template <typename Caller>
void ReadSettingInt(const Caller& caller, const engine::Json& json, std::string_view path, const char* name,
                    int& field, int least) {
    auto it = json.find(name);
    if (it == json.end()) return;
    const std::optional<int> number = engine::JsonInt(*it);
    if (!number || *number < least) {
        Logger::DebugLogError(caller, fmt::format("{} in {} must be a whole number of at least {}; keeping {}.", name,
                                                  path, least, field));
        return;
    }
    field = *number;
}

// A number from the settings object into `field`, as above.
template <typename Caller>
void ReadSettingNumber(const Caller& caller, const engine::Json& json, std::string_view path, const char* name,
                       float& field) {
    auto it = json.find(name);
    if (it == json.end()) return;
    if (!it->is_number()) {
        Logger::DebugLogError(caller, fmt::format("{} in {} must be a number; keeping {}.", name, path, field));
        return;
    }
    field = it->get<float>();
}
