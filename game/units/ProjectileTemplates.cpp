/*
 * Reads projectile templates from JSON into a table with one optional slot per projectile type,
 * and turns a template into a prefab that a pool can copy. Load passes its text to FromText, which
 * passes the parsed value to FromJson, so a caller may enter at the stage it has data for. A
 * failure that leaves no list to read gives the complete fallback data, while a fault inside the
 * list costs just the entry or count concerned. Problems go to the log, and the caller still
 * receives data.
 */
#include "game/units/ProjectileTemplates.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "engine/core/content/Resources.h"
#include "engine/core/physics/SphereCollider.h"
#include "engine/core/render/Material.h"
#include "engine/core/render/ParticleSystem.h"
#include "engine/core/render/Renderer.h"
#include "game/core/Logger.h"
#include "game/units/Projectile.h"

namespace {

constexpr std::string_view kTag = "ProjectilePool";

// The enum values run from 0 to 13 without a gap, which is what lets a value serve as an array
// index; a gap or a negative value would reach outside templates.
std::size_t IndexOf(ProjectileType type) { return static_cast<std::size_t>(engine::ToUnderlying(type)); }

// The pointer leads into json, so it holds only while json lives unchanged. A member with the
// wrong kind of value is still found, and the callers test its kind.
const engine::Json* Member(const engine::Json& json, const char* name) {
    auto it = json.find(name);
    return it == json.end() ? nullptr : &*it;
}

// True means that out can be used, whether it was read or left alone; on false it is unchanged as
// well.
bool ReadPositive(const engine::Json& json, const char* name, float& out) {
    const engine::Json* member = Member(json, name);
    if (member == nullptr) return true;  // keeps the fallback
    if (!member->is_number()) return false;
    const float value = member->get<float>();
    // The test is made on the float after narrowing, so 1e-50, which becomes 0 there, is refused
    // just like 0 or -1.
    if (!std::isfinite(value) || value <= 0.0f) return false;
    out = value;
    return true;
}

template <typename E>
bool ReadEnum(const engine::Json& json, const char* name, E& out) {
    const engine::Json* member = Member(json, name);
    // An absent member counts as success, so a caller that needs it has to look for it first, as
    // FromJson does for type.
    if (member == nullptr) return true;
    if (!member->is_string()) return false;
    std::optional<E> value = engine::EnumFromName<E>(member->get<std::string>());
    if (!value) return false;
    out = *value;
    return true;
}

// The reason the entry is unusable, or the empty text with the template filled in.
std::string ReadTemplate(const engine::Json& json, std::string_view what, ProjectileTemplate& t) {
    // Values go into t as they pass, so a failure part of the way leaves t half filled and the
    // caller must discard it.
    if (!ReadEnum(json, "impactFX", t.impactFX)) return "impactFX must name an effect type";
    if (const engine::Json* sound = Member(json, "impactSound")) {
        if (!sound->is_string()) return "impactSound must be a text";
        t.impactSound = sound->get<std::string>();
    }
    if (!ReadPositive(json, "maxLifeSpan", t.maxLifeSpan)) return "maxLifeSpan must be a number above 0";
    if (!ReadPositive(json, "minLifeSpan", t.minLifeSpan)) return "minLifeSpan must be a number above 0";
    // Compared after both reads, so a missing one takes part with its fallback: an entry that
    // gives just maxLifeSpan 0.1 fails against the fallback minimum of 0.2.
    if (t.minLifeSpan > t.maxLifeSpan) return "minLifeSpan must not exceed maxLifeSpan";
    if (!ReadPositive(json, "radius", t.radius)) return "radius must be a number above 0";
    if (const engine::Json* up = Member(json, "maintainUpRotation")) {
        if (!up->is_boolean()) return "maintainUpRotation must be true or false";
        t.maintainUpRotation = up->get<bool>();
    }
    if (const engine::Json* trails = Member(json, "trails")) {
        if (!trails->is_boolean()) return "trails must be true or false";
        t.trails = trails->get<bool>();
    }
    if (const engine::Json* color = Member(json, "color")) {
        if (!color->is_array() || color->size() != 4) return "color must hold four numbers";
        std::array<float, 4> c{};
        for (std::size_t i = 0; i < c.size(); ++i) {
            if (!(*color)[i].is_number()) return "color must hold four numbers";
            c[i] = (*color)[i].get<float>();
        }
        t.color = {c[0], c[1], c[2], c[3]};
    }
    if (const engine::Json* arc = Member(json, "arcCurve")) {
        std::optional<engine::AnimationCurve> curve = engine::AnimationCurveFromJson(*arc, what);
        if (!curve || curve->Length() == 0) return "arcCurve must hold at least one key";
        t.arcCurve = std::move(*curve);
    }
    return {};
}

}  // namespace

// The other members keep the struct's initialisers, so changing those also changes what an entry
// gets for a member it leaves out.
ProjectileTemplate ProjectileTemplate::Fallback(ProjectileType type) {
    ProjectileTemplate t;
    t.type = type;
    return t;
}

engine::Prefab ProjectileTemplate::MakePrefab() const {
    engine::Prefab prefab;
    prefab.name = std::string(engine::EnumName(type)) + " projectile";
    // The lambda holds its own copy of the template, so the prefab stays usable after the pool
    // data has changed or gone.
    prefab.build = [t = *this](engine::GameObject& root) {
        // Off before anything is added: a copy wakes only when a shooter first takes it.
        root.SetActive(false);
        auto* trigger = root.AddComponent<engine::SphereCollider>();
        trigger->isTrigger = true;
        trigger->radius = t.radius;
        engine::GameObject* model = root.GetWorld().CreateGameObject("Model", &root);
        auto* renderer = model->AddComponent<engine::Renderer>();
        // Made inside build, so each copy has a material of its own and tinting one projectile
        // leaves the others alone.
        auto material = std::make_shared<engine::Material>(std::string(engine::EnumName(t.type)));
        material->SetMainColor(t.color);
        renderer->SetSharedMaterial(std::move(material));
        if (t.trails) {
            auto* trail = model->AddComponent<engine::ParticleSystem>();
            trail->loop = true;
            trail->trails.enabled = true;
            trail->trails.colorMin = t.color;
            trail->trails.colorMax = t.color;
        }
        auto* projectile = root.AddComponent<Projectile>();
        projectile->type = t.type;
        projectile->impactFX = t.impactFX;
        projectile->impactSound = t.impactSound;
        projectile->arcCurve = t.arcCurve;
        projectile->maxLifeSpan = t.maxLifeSpan;
        projectile->minLifeSpan = t.minLifeSpan;
        projectile->maintainUpRotation = t.maintainUpRotation;
        // Comes after the model, its renderer and the optional trail are added; before that there
        // would be nothing to cache.
        projectile->CacheRenderers();
    };
    return prefab;
}

ProjectilePoolData ProjectilePoolData::Fallback() {
    ProjectilePoolData data;
    for (const auto& entry : engine::EnumEntries<ProjectileType>()) {
        data.templates[IndexOf(entry.value)] = ProjectileTemplate::Fallback(entry.value);
    }
    return data;
}

ProjectilePoolData ProjectilePoolData::Load(std::string_view path) {
    std::optional<engine::TextAsset> asset = engine::Resources::LoadText(path);
    if (!asset) {
        Logger::DebugLogError(kTag, fmt::format("Could not load the projectile templates \"{}\"; every projectile "
                                                "uses the fallback template",
                                                path));
        return Fallback();
    }
    return FromText(asset->text, path);
}

ProjectilePoolData ProjectilePoolData::FromText(std::string_view text, std::string_view what) {
    std::optional<engine::Json> json = engine::TryParseJson(text, what);
    if (!json) {
        Logger::DebugLogError(kTag, fmt::format("The projectile templates \"{}\" are not JSON; every projectile uses "
                                                "the fallback template",
                                                what));
        return Fallback();
    }
    return FromJson(*json, what);
}

ProjectilePoolData ProjectilePoolData::FromJson(const engine::Json& json, std::string_view what) {
    // An empty array passes this test: the slots then stay empty and no type has a pool, unlike a
    // missing array, which gives the fallback data.
    const engine::Json* list = json.is_object() ? Member(json, "projectiles") : nullptr;
    if (list == nullptr || !list->is_array()) {
        Logger::DebugLogError(kTag, fmt::format("The projectile templates \"{}\" have no projectiles array; every "
                                                "projectile uses the fallback template",
                                                what));
        return Fallback();
    }
    ProjectilePoolData data;
    // On entry out holds the default, and a refused value leaves it there, so the message can
    // print it: a baseCount of -1 is logged and stays 3.
    const auto readCount = [&](const char* name, int minimum, int& out) {
        const engine::Json* member = Member(json, name);
        if (member == nullptr) return;
        if (const std::optional<int> number = engine::JsonInt(*member); number && *number >= minimum) {
            out = *number;
            return;
        }
        Logger::DebugLogError(
            kTag, fmt::format("{} of \"{}\" must be a whole number of at least {}; using {}", name, what, minimum, out));
    };
    readCount("baseCount", 0, data.baseCount);
    readCount("increaseByAtCapacity", 1, data.increaseByAtCapacity);

    for (std::size_t i = 0; i < list->size(); ++i) {
        const engine::Json& entry = (*list)[i];
        ProjectileType type = ProjectileType::Arrow;
        // The separate test for the member is needed because ReadEnum accepts its absence; without
        // it, an entry with no type would pass as an Arrow.
        if (!entry.is_object() || !Member(entry, "type") || !ReadEnum(entry, "type", type)) {
            Logger::DebugLogError(
                kTag, fmt::format("Skipped projectile template {} of \"{}\": type must name a projectile type", i, what));
            continue;
        }
        const std::string_view name = engine::EnumName(type);
        // The first entry of a type wins, even if it was malformed and its slot holds the fallback
        // template.
        if (data.templates[IndexOf(type)]) {
            Logger::DebugLogError(kTag,
                                  fmt::format("Skipped projectile template {} of \"{}\": a second one for {}", i, what, name));
            continue;
        }
        ProjectileTemplate t = ProjectileTemplate::Fallback(type);
        if (std::string reason = ReadTemplate(entry, what, t); !reason.empty()) {
            Logger::DebugLogError(kTag, fmt::format("The projectile template {} of \"{}\" is malformed ({}); using the "
                                                    "fallback template",
                                                    name, what, reason));
            // One bad value discards the whole entry, including the values that were read before
            // it.
            t = ProjectileTemplate::Fallback(type);
        }
        data.templates[IndexOf(type)] = std::move(t);
    }
    for (const auto& entry : engine::EnumEntries<ProjectileType>()) {
        // The slot stays empty on purpose of the data form: no fallback is put in. An entry
        // skipped for a misspelt type can therefore lead to two messages, one for the entry and
        // one here.
        if (data.templates[IndexOf(entry.value)]) continue;
        Logger::DebugLogError(
            kTag, fmt::format("The projectile templates \"{}\" have none for {}; it has no pool", what, entry.name));
    }
    return data;
}
