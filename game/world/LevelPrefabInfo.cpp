/*
 * Converts environment records to and from JSON, with the era written by name in both directions,
 * so written records can be read back.
 */
#include "game/world/LevelPrefabInfo.h"

#include "game/world/NamedEnumJson.h"

void from_json(const engine::Json& json, LevelPrefabInfo& info) {
    if (!json.is_object()) throw nlohmann::json::type_error::create(302, "an environment must be an object", &json);
    engine::ReadJsonMember(json, "name", info.name);
    engine::ReadJsonMember(json, "levelName", info.levelName);
    engine::ReadJsonMember(json, "menuName", info.menuName);
    // A missing era keeps the field's value, Prehistoric in a fresh record, while an unknown name
    // throws.
    ReadNamedEnumMember(json, "area", info.area);
}

void to_json(engine::Json& json, const LevelPrefabInfo& info) {
    json = engine::Json::object();
    json["name"] = info.name;
    json["levelName"] = info.levelName;
    json["menuName"] = info.menuName;
    json["area"] = std::string(engine::EnumName(info.area));
}
