/*
 * Turns the JSON text asset into pool descriptions without creating any scene objects. LoadPools
 * fetches and parses the text, ReadPool checks and reads each entry, and EffectTemplate wraps an
 * entry's values in a builder that runs later, when FXMaster makes the pool's objects. Loading is
 * all or nothing: one malformed entry discards the whole list.
 */
#include "game/fx/FXMaster.h"

#include <utility>

#include <fmt/format.h>

#include "engine/core/Json.h"
#include "engine/core/content/Resources.h"
#include "engine/core/render/ParticleSystem.h"
#include "engine/core/render/Renderer.h"
#include "game/core/Logger.h"
#include "game/ui/PFXLink.h"
#include "game/world/NamedEnumJson.h"

namespace {

// An effect object: its particle system and the renderer an override material goes to.
engine::Prefab EffectTemplate(std::string name, float duration, bool loop) {
    // Duration and loop are captured by value because the builder outlives this call and runs for
    // each pooled object.
    return {std::move(name), [duration, loop](engine::GameObject& root) {
                auto* particles = root.AddComponent<engine::ParticleSystem>();
                particles->duration = duration;
                particles->loop = loop;
                auto* renderer = root.AddComponent<engine::Renderer>();
                root.AddComponent<PFXLink>()->particleRenderer = renderer;
            }};
}

// Reports bad input with the JSON library's own exception types, so the single handler in
// LoadPools covers these checks and the library's errors alike.
FXPool ReadPool(const engine::Json& json) {
    if (!json.is_object()) throw nlohmann::json::type_error::create(302, "an effect pool must be an object", &json);
    FXPool pool;
    engine::ReadJsonMember(json, "Name", pool.Name);
    ReadNamedEnumMember(json, "fXType", pool.fXType);
    engine::ReadJsonMember(json, "poolSize", pool.poolSize);
    if (pool.poolSize < 0) throw nlohmann::json::other_error::create(501, "a pool size cannot be negative", &json);
    ReadNamedEnumMember(json, "behaviourType", pool.behaviourType);
    engine::ReadJsonMember(json, "followsTarget", pool.followsTarget);
    std::string prefab;
    float duration = 1.0f;
    bool loop = false;
    engine::ReadJsonMember(json, "prefab", prefab);
    engine::ReadJsonMember(json, "duration", duration);
    engine::ReadJsonMember(json, "loop", loop);
    // Without a prefab name the pool keeps no template, and FXMaster::Awake logs and skips it.
    if (!prefab.empty()) pool.prefab = EffectTemplate(std::move(prefab), duration, loop);
    return pool;
}

}  // namespace

std::optional<std::vector<FXPool>> FXMaster::LoadPools(std::string_view path) {
    std::optional<engine::TextAsset> asset = engine::Resources::LoadText(path);
    if (!asset) return std::nullopt;
    std::optional<engine::Json> json = engine::TryParseJson(asset->text, path);
    if (!json) return std::nullopt;
    try {
        std::vector<FXPool> pools;
        // Throws when the key is missing or the root is not an object, which also ends in the
        // handler below.
        const engine::Json& list = json->at("pools");
        if (!list.is_array()) throw nlohmann::json::type_error::create(302, "pools must be a list", &list);
        for (const engine::Json& entry : list) pools.push_back(ReadPool(entry));
        return pools;
    } catch (const nlohmann::json::exception& error) {
        Logger::DebugLogError("FXMaster", fmt::format("{}: {}", path, error.what()));
        return std::nullopt;
    }
}
