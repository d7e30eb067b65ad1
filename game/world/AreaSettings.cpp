/*
 * Builds the area settings from a JSON text, replacing environment names with pointers to the
 * shared environment records. The helpers throw at the first broken rule and Read turns that into
 * one error line and an empty result, so a caller gets complete settings or none. The environment
 * records have to be read before anything else, because every other section finds them by name in
 * the half-built settings.
 */
#include "game/world/AreaSettings.h"

#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "engine/core/EnumNames.h"
#include "engine/core/Json.h"
#include "engine/core/content/Resources.h"
#include "game/core/Logger.h"
#include "game/world/NamedEnumJson.h"

namespace {

// Marks a rule broken by the file, apart from the exceptions of the JSON library. Read catches
// these two kinds; anything else passes on to its caller.
class SettingsError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Gives the shared record itself, so two lists that name the same environment hold the same
// object. An unknown name fails the whole read.
std::shared_ptr<const LevelPrefabInfo> Named(const AreaSettings& settings, const engine::Json& json) {
    if (!json.is_string()) throw SettingsError("an environment is named by a text");
    const std::string name = json.get<std::string>();
    std::shared_ptr<const LevelPrefabInfo> info = settings.LevelPrefabInfoNamed(name);
    if (!info) throw SettingsError(fmt::format("no environment named \"{}\"", name));
    return info;
}

std::vector<std::shared_ptr<const LevelPrefabInfo>> NamedList(const AreaSettings& settings, const engine::Json& json,
                                                              const char* member) {
    std::vector<std::shared_ptr<const LevelPrefabInfo>> list;
    auto it = json.find(member);
    // A missing list is an empty one, but a member of another type is an error. Order and repeated
    // names are kept as written.
    if (it == json.end()) return list;
    if (!it->is_array()) throw SettingsError(fmt::format("{} must be a list", member));
    for (const engine::Json& entry : *it) list.push_back(Named(settings, entry));
    return list;
}

engine::Color ReadColour(const engine::Json& json) {
    // The size is checked before indexing, because operator[] on a const JSON array does not check
    // its bounds.
    if (!json.is_array() || (json.size() != 3 && json.size() != 4)) {
        throw SettingsError("a colour is three or four numbers");
    }
    // Three numbers mean an opaque colour: [1, 0.5, 0] is read with alpha 1.
    const float alpha = json.size() == 4 ? json[3].get<float>() : 1.0f;
    return {json[0].get<float>(), json[1].get<float>(), json[2].get<float>(), alpha};
}

EnvironmentAreaContainer ReadContainer(const AreaSettings& settings, const engine::Json& json) {
    EnvironmentAreaContainer container;
    engine::ReadJsonMember(json, "ambienceName", container.ambienceName);
    engine::ReadJsonMember(json, "areaIcon", container.areaIcon);
    container.levelInfos = NamedList(settings, json, "levelInfos");
    engine::ReadJsonMember(json, "areasNamesIndexes", container.areasNamesIndexes);
    engine::ReadJsonMember(json, "areaBackgrounds", container.areaBackgrounds);
    if (auto it = json.find("areaColour"); it != json.end()) {
        for (const engine::Json& colour : *it) container.areaColour.push_back(ReadColour(colour));
    }
    engine::ReadJsonMember(json, "areaBossNames", container.areaBossNames);
    engine::ReadJsonMember(json, "year", container.year);
    engine::ReadJsonMember(json, "title", container.title);
    return container;
}

AreaSettings ReadSettings(const engine::Json& json) {
    if (!json.is_object()) throw SettingsError("the settings must be an object");
    AreaSettings settings;
    if (auto it = json.find("levelPrefabInfos"); it != json.end()) {
        for (const engine::Json& entry : *it) {
            auto info = std::make_shared<LevelPrefabInfo>(entry.get<LevelPrefabInfo>());
            if (info->name.empty()) throw SettingsError("an environment record has no name");
            // Checked before the record is added, so it cannot match itself. Names must be unique
            // because a lookup stops at the first match and would never reach a second record.
            if (settings.LevelPrefabInfoNamed(info->name)) {
                throw SettingsError(fmt::format("two environment records are named \"{}\"", info->name));
            }
            settings.levelPrefabInfos.push_back(std::move(info));
        }
    }
    // One slot for each era, so a container can be stored by its enum value whatever the order in
    // the file. An era that the file leaves out keeps a default container.
    settings.environmentAreaContainers.resize(engine::EnumCount<Areas>());
    if (auto it = json.find("environmentAreaContainers"); it != json.end()) {
        for (const engine::Json& entry : *it) {
            if (!entry.is_object()) throw SettingsError("an era's container must be an object");
            Areas area = Areas::Prehistoric;
            // Without this check an entry that names no area would go on with the starting value
            // and land in the Prehistoric slot.
            if (!entry.contains("area")) throw SettingsError("an era's container names no area");
            ReadNamedEnumMember(entry, "area", area);
            // A second entry for the same area replaces the first one whole; the two are not
            // merged.
            settings.environmentAreaContainers[static_cast<std::size_t>(engine::ToUnderlying(area))] =
                ReadContainer(settings, entry);
        }
    }
    // Optional: when it is absent the member keeps its default, but a name that is present must
    // exist.
    if (auto it = json.find("FTUECutsceneLevel"); it != json.end()) settings.FTUECutsceneLevel = Named(settings, *it);
    settings.FTUEEnvironmentsSO = NamedList(settings, json, "FTUEEnvironmentsSO");
    if (auto it = json.find("AreaProgression"); it != json.end()) {
        for (const engine::Json& entry : *it) {
            LevelProgressionStage stage;
            ReadNamedEnumMember(entry, "AreaType", stage.AreaType);
            engine::ReadJsonMember(entry, "levelToEndOn", stage.levelToEndOn);
            settings.AreaProgression.push_back(stage);
        }
    }
    settings.RepeatableEnvironmentsSO = NamedList(settings, json, "RepeatableEnvironmentsSO");
    engine::ReadJsonMember(json, "EnvironmentPaths_FightArea", settings.EnvironmentPaths_FightArea);
    engine::ReadJsonMember(json, "EnvironmentPaths_ChallengeArea", settings.EnvironmentPaths_ChallengeArea);
    engine::ReadJsonMember(json, "EnvironmentPaths_MenuArea", settings.EnvironmentPaths_MenuArea);
    return settings;
}

}  // namespace

std::shared_ptr<const LevelPrefabInfo> AreaSettings::LevelPrefabInfoNamed(std::string_view name) const {
    // An exact, case-sensitive match, where no match gives null. The entries are dereferenced
    // unchecked, so the list must not hold a null.
    for (const auto& info : levelPrefabInfos) {
        if (info->name == name) return info;
    }
    return nullptr;
}

std::optional<AreaSettings> AreaSettings::Read(std::string_view text, std::string_view what) {
    std::optional<engine::Json> json = engine::TryParseJson(text, what);
    if (!json) return std::nullopt;
    // The settings are built in a local of ReadSettings, so a throw halfway discards them and
    // nothing partly filled gets out.
    try {
        return ReadSettings(*json);
    } catch (const SettingsError& error) {
        Logger::DebugLogError("AreaSettings", fmt::format("{}: {}", what, error.what()));
    } catch (const nlohmann::json::exception& error) {
        Logger::DebugLogError("AreaSettings", fmt::format("{}: {}", what, error.what()));
    }
    return std::nullopt;
}

std::optional<AreaSettings> AreaSettings::Load(std::string_view path) {
    std::optional<engine::TextAsset> asset = engine::Resources::LoadText(path);
    // No error line is written here for a text that could not be loaded. The path otherwise serves
    // as the name in Read's messages.
    if (!asset) return std::nullopt;
    return Read(asset->text, path);
}
