/*
 * Turns a JSON list of effects into prefabs that can be looked up by name. Default loads the text
 * once and hands it to FromText, which checks each entry, parses its colour with ReadColor, builds
 * the prefab with LoopingEffect and stores it through Register. A failed load or a bad file still
 * ends in a library object, only an empty one, so callers of Find need to handle just a null
 * result.
 */
#include "game/units/buffs/visuals/BuffVfxLibrary.h"

#include <optional>

#include <fmt/format.h>

#include "engine/core/Json.h"
#include "engine/core/content/Resources.h"
#include "engine/core/render/ParticleSystem.h"
#include "game/core/Logger.h"

namespace {

constexpr std::string_view kTag = "BuffVfxLibrary";

// An absent colour gives white, while a malformed one gives nullopt, which makes FromText skip the
// whole entry. [1, 0.55, 0.35, 1] passes; [1, 0.5, 0.3] is refused because it has three parts.
std::optional<engine::Color> ReadColor(const engine::Json& json) {
    auto color = json.find("color");
    if (color == json.end()) return engine::Color::White();
    if (!color->is_array() || color->size() != 4) return std::nullopt;
    float parts[4] = {};
    for (std::size_t i = 0; i < 4; ++i) {
        const engine::Json& part = (*color)[i];
        if (!part.is_number() || part.get<float>() < 0.0f || part.get<float>() > 1.0f) return std::nullopt;
        parts[i] = part.get<float>();
    }
    return engine::Color{parts[0], parts[1], parts[2], parts[3]};
}

}  // namespace

// A name registered twice keeps the later prefab, so the last of two entries with the same name in
// a file wins.
void BuffVfxLibrary::Register(std::string name, engine::Prefab prefab) {
    _templates[std::move(name)] = std::move(prefab);
}

// The pointer leads into the map. Adding other names does not move it, but it must not outlive the
// library.
const engine::Prefab* BuffVfxLibrary::Find(std::string_view name) const {
    auto found = _templates.find(name);
    return found != _templates.end() ? &found->second : nullptr;
}

engine::Prefab BuffVfxLibrary::LoopingEffect(std::string name, engine::Color color) {
    engine::Prefab prefab;
    prefab.name = std::move(name);
    // The colour is captured by value because build runs after this function has returned.
    prefab.build = [color](engine::GameObject& root) {
        auto* particles = root.AddComponent<engine::ParticleSystem>();
        particles->loop = true;
        particles->startColor = color;
    };
    return prefab;
}

std::shared_ptr<BuffVfxLibrary> BuffVfxLibrary::FromText(std::string_view text, std::string_view what) {
    auto library = std::make_shared<BuffVfxLibrary>();
    std::optional<engine::Json> json = engine::TryParseJson(text, what);
    const engine::Json* effects = nullptr;
    if (json && json->is_object()) {
        if (auto it = json->find("effects"); it != json->end() && it->is_array()) effects = &*it;
    }
    if (effects == nullptr) {
        Logger::DebugLogError(kTag, fmt::format("\"{}\" has no effects array; buffs show no effects", what));
        return library;
    }
    for (std::size_t i = 0; i < effects->size(); ++i) {
        const engine::Json& entry = (*effects)[i];
        // For an entry that is not an object, the end iterator stands for a missing name, so the
        // test below handles both cases alike.
        auto name = entry.is_object() ? entry.find("name") : entry.end();
        const std::optional<engine::Color> color = entry.is_object() ? ReadColor(entry) : std::nullopt;
        if (name == entry.end() || !name->is_string() || name->get<std::string>().empty() || !color) {
            Logger::DebugLogError(kTag, fmt::format("{}: skipped effect {}, which needs a name and may have a colour "
                                                    "of four numbers in [0, 1]",
                                                    what, i));
            continue;
        }
        library->Register(name->get<std::string>(), LoopingEffect(name->get<std::string>(), *color));
    }
    return library;
}

const std::shared_ptr<BuffVfxLibrary>& BuffVfxLibrary::Default() {
    // The static is initialised once, so a failed load is kept as well: the empty library stays
    // for the rest of the run and the file is not tried again.
    static const std::shared_ptr<BuffVfxLibrary> library = [] {
        std::optional<engine::TextAsset> asset = engine::Resources::LoadText(DefaultPath);
        if (!asset) {
            Logger::DebugLogError(kTag, fmt::format("Could not load \"{}\"; buffs show no effects", DefaultPath));
            return std::make_shared<BuffVfxLibrary>();
        }
        return FromText(asset->text, DefaultPath);
    }();
    return library;
}
