/*
 * Turns an environment's JSON text into a description and the description into a prefab. Load
 * fetches the text and parses it through from_json, which throws the JSON library's own exceptions
 * on malformed members. PrefabOf then packs the finished description into a build function, and
 * the objects are created only when that function runs on a root object. Members missing from the
 * text keep the defaults of EnvironmentDescription.
 */
#include "game/world/EnvironmentResources.h"

#include <memory>
#include <utility>

#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/core/content/Resources.h"
#include "engine/core/render/ColorJson.h"
#include "engine/core/render/Material.h"
#include "engine/core/render/Renderer.h"
#include "game/menu/MenuDiorama.h"
#include "game/world/EnvironmentAreaController.h"

namespace {

engine::Vector2 ReadPair(const engine::Json& json) {
    if (!json.is_array() || json.size() != 2 || !json[0].is_number() || !json[1].is_number()) {
        throw nlohmann::json::type_error::create(302, "an offset must be two numbers", &json);
    }
    return {json[0].get<float>(), json[1].get<float>()};
}

}  // namespace

void from_json(const engine::Json& json, EnvironmentDescription& description) {
    if (!json.is_object()) throw nlohmann::json::type_error::create(302, "an environment must be an object", &json);
    engine::ReadJsonMember(json, "hasPostProcessing", description.hasPostProcessing);
    engine::ReadJsonMember(json, "groundMaterial", description.groundMaterial);
    if (auto it = json.find("groundOffsetEven"); it != json.end()) description.groundOffsetEven = ReadPair(*it);
    if (auto it = json.find("groundOffsetOdd"); it != json.end()) description.groundOffsetOdd = ReadPair(*it);
    engine::ReadJsonMember(json, "diorama", description.diorama);
    if (auto it = json.find("groundColor"); it != json.end()) {
        description.groundColor = engine::ColorFromJson(*it);
        // A failed conversion leaves the optional empty, which elsewhere means that no colour was
        // given, so without this throw a malformed colour would pass unnoticed.
        if (!description.groundColor) {
            throw nlohmann::json::type_error::create(302, "groundColor must be three or four numbers in [0, 1]", &*it);
        }
    }
    if (auto it = json.find("groundSize"); it != json.end()) {
        const engine::Vector2 size = ReadPair(*it);
        // Zero is refused as well as negative sizes: [48, 0] throws, and groundSize is assigned
        // only after the check.
        if (!(size.x > 0.0f && size.y > 0.0f)) {
            throw nlohmann::json::type_error::create(302, "groundSize must be two positive numbers", &*it);
        }
        description.groundSize = size;
    }
}

namespace EnvironmentResources {

std::optional<EnvironmentDescription> Load(std::string_view path) {
    std::optional<engine::TextAsset> asset = engine::Resources::LoadText(path);
    if (!asset) return std::nullopt;
    std::optional<EnvironmentDescription> description = engine::TryReadJson<EnvironmentDescription>(asset->text, path);
    // The name comes from the asset; from_json does not read one from the text.
    if (description) description->name = asset->name;
    return description;
}

engine::Prefab PrefabOf(EnvironmentDescription description) {
    // Copied out first, because the closure below takes over the description.
    std::string name = description.name;
    // The closure owns its description, so the prefab can be built after the caller's copy is
    // gone, and more than once.
    return {std::move(name), [description = std::move(description)](engine::GameObject& root) {
                engine::World& world = root.GetWorld();
                auto* controller = root.AddComponent<EnvironmentAreaController>();
                controller->hasPostProcessing = description.hasPostProcessing;
                controller->groundOffsetEven = description.groundOffsetEven;
                controller->groundOffsetOdd = description.groundOffsetOdd;
                controller->groundSize = description.groundSize;
                controller->navSurface = world.CreateGameObject("NavSurface", &root);
                // Without a material name there is no ground child and groundRenderer stays empty,
                // in which case SetGroundMatEven does nothing.
                if (!description.groundMaterial.empty()) {
                    auto* ground = world.CreateGameObject("Ground", &root)->AddComponent<engine::Renderer>();
                    // Created inside the build function, so each environment built has its own
                    // material and tinting one does not tint another.
                    auto material = std::make_shared<engine::Material>(description.groundMaterial);
                    if (description.groundColor) {
                        material->SetColor(engine::Material::MainColorProperty, *description.groundColor);
                    }
                    ground->SetSharedMaterial(std::move(material));
                    controller->groundRenderer = ground;
                }
                // Goes on the root beside the controller, because EnvironmentAreaContainer::Init
                // looks for the diorama on the controller's object.
                if (description.diorama) root.AddComponent<MenuDiorama>();
            }};
}

}  // namespace EnvironmentResources
