#pragma once
// Enumeration members written by name in the content files ("Desert", "SmokePuff"), read with the
// JSON conversions: a name that is no member, or a value that is no text, fails the read like any
// other malformed member, so the file's reader logs it and falls back.

#include <string>

#include "engine/core/EnumNames.h"
#include "engine/core/Json.h"

template <engine::NamedEnum E>
[[nodiscard]] E NamedEnumFromJson(const engine::Json& json) {
    if (!json.is_string()) throw nlohmann::json::type_error::create(302, "an enumeration member must be a name", &json);
    const std::string name = json.get<std::string>();
    if (auto value = engine::EnumFromName<E>(name)) return *value;
    throw nlohmann::json::other_error::create(501, "no member named \"" + name + "\"", &json);
}

// Reads json[name] by member name into field when the member is there.
template <engine::NamedEnum E>
void ReadNamedEnumMember(const engine::Json& json, const char* name, E& field) {
    if (!json.is_object()) return;
    auto it = json.find(name);
    if (it != json.end()) field = NamedEnumFromJson<E>(*it);
}
