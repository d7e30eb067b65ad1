/*
 * Prepares the screen areas when the manager wakes, building the scene's objects in code if the
 * scene brought none and then reading the area settings if no containers are set.
 * BuildSceneObjects walks the area enumeration once and makes a root, a camera and the area's own
 * extras for each entry, filling the lists and handles that the rest of the manager works with.
 * The fallbacks and environment parents made here are the ones the environment loading later
 * switches on and fills. Cameras get their place and limits from content, so a missing file costs
 * the pose but not the camera.
 */
#include "game/battle/AreaManager.h"

#include <optional>
#include <string>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/core/animation/Animator.h"
#include "engine/core/animation/AnimatorController.h"
#include "engine/core/content/Resources.h"
#include "engine/core/render/Camera.h"
#include "engine/core/render/ParticleSystem.h"
#include "engine/core/render/PostProcessLayer.h"
#include "game/battle/BattlefieldCamera.h"
#include "game/core/Logger.h"
#include "game/menu/MenuDiorama.h"
#include "game/menu/PinchZoom.h"
#include "game/world/AreaSettings.h"
#include "game/world/AreaTransitionRelay.h"
#include "game/world/EnvironmentAreaController.h"
#include "game/world/VortexController.h"

namespace {

constexpr const char* kBlurControllerPath = "Animations/AreaBlurTransition";
constexpr const char* kMenuCameraPath = "Menu/MenuCamera";

// Gives null when the file is missing, and both blur animators are then handed a null controller.
std::shared_ptr<const engine::AnimatorController> LoadBlurController() {
    std::optional<engine::TextAsset> asset = engine::Resources::LoadText(kBlurControllerPath);
    return asset ? engine::AnimatorController::FromJson(asset->text, asset->name) : nullptr;
}

// The menu camera's pose over the diorama and its rig's zoom range and pan limits, from content; a bad
// or missing file leaves the camera at the rig's origin after the resource layer's or an error line.
void PoseMenuCamera(PinchZoom& rig, engine::GameObject& cameraObject) {
    std::optional<engine::TextAsset> asset = engine::Resources::LoadText(kMenuCameraPath);
    if (!asset) return;
    std::optional<engine::Json> json = engine::TryParseJson(asset->text, kMenuCameraPath);
    if (!json) return;
    try {
        // Both at() and get<float>() throw on a short list or a wrong type, so a malformed vector
        // ends in the catch below rather than in a half-read value.
        const auto vector = [](const engine::Json& v) {
            return engine::Vector3{v.at(0).get<float>(), v.at(1).get<float>(), v.at(2).get<float>()};
        };
        engine::Transform& transform = cameraObject.GetTransform();
        transform.localPosition = vector(json->at("cameraPosition"));
        transform.SetLocalEulerAngles(vector(json->at("cameraRotation")));
        if (auto* camera = cameraObject.GetComponent<engine::Camera>()) {
            camera->fieldOfView = json->at("fieldOfView").get<float>();
        }
        rig.minZoom = json->at("minZoom").get<float>();
        rig.maxZoom = json->at("maxZoom").get<float>();
        const engine::Json& limits = json->at("panLimits");
        // The limits are passed by position, in the order left, right, top, bottom; swapping two
        // of them would still compile.
        rig.SetCameraLimits({limits.at("left").get<float>(), limits.at("right").get<float>(),
                             limits.at("top").get<float>(), limits.at("bottom").get<float>()},
                            false);
    } catch (const nlohmann::json::exception& error) {
        Logger::DebugLogError("AreaManager", fmt::format("{}: {}; the menu camera keeps its place.", kMenuCameraPath,
                                                         error.what()));
    }
}

}  // namespace

// The two checks are independent: a scene that brings its areas but no environment containers
// still gets its settings from content. When the settings cannot be loaded the containers simply
// stay empty.
void AreaManager::Awake() {
    if (areas.empty()) BuildSceneObjects();
    if (environmentAreaContainers.empty()) {
        if (std::optional<AreaSettings> settings = AreaSettings::Load()) ApplySettings(*settings);
    }
}

// The scene's own objects, for a scene that does not bring them: a root and a camera per screen area
// (the menu shown), the environment parents with their fallbacks, the blur animators and the warp.
void AreaManager::BuildSceneObjects() {
    engine::World& world = GetWorld();
    // Loaded once and shared by the menu's and the fight's blur animators.
    const std::shared_ptr<const engine::AnimatorController> blur = LoadBlurController();
    auto makeBlur = [&](engine::GameObject* parent, const std::string& name) {
        engine::GameObject* go = world.CreateGameObject(name, parent);
        auto* animator = go->AddComponent<engine::Animator>();
        animator->SetController(blur);
        // The relay sits on the same object as the animator and points back to this manager, so it
        // has to be set for each blur object made.
        go->AddComponent<AreaTransitionRelay>()->areaManager = this;
        return animator;
    };
    // Fallbacks start inactive and are switched on by LoadEnvironment when a wanted environment is
    // missing. Only the menu's carries a diorama, in line with the rule there that a menu
    // environment without one counts as missing.
    auto makeFallback = [&](engine::GameObject* parent, const std::string& name, bool withDiorama) {
        engine::GameObject* go = world.CreateGameObject(name, parent);
        auto* controller = go->AddComponent<EnvironmentAreaController>();
        if (withDiorama) go->AddComponent<MenuDiorama>();
        go->SetActive(false);
        return controller;
    };

    // The order of the enumeration decides the index in areas and areaCameras, since each pass
    // appends one entry to both. Reordering the enumeration would therefore change which camera an
    // index means.
    for (const auto& entry : engine::EnumEntries<MenuAreas>()) {
        // An entry named Menu gives the objects "Menu Area" and "Menu Camera".
        const std::string name(entry.name);
        engine::GameObject* root = world.CreateGameObject(name + " Area", &GetGameObject());
        // The game area's camera sits in the battlefield rig, which moves and turns it.
        // The game area's camera sits in the battlefield rig, which moves and turns it, and the menu's in
        // the pinch-zoom rig. Each rig is made inactive, so that it wakes with its camera in place.
        engine::GameObject* cameraParent = root;
        // Stays null for the cutscene area, whose camera hangs directly on the root; later uses of
        // the rig must allow for that.
        engine::GameObject* rig = nullptr;
        if (entry.value == MenuAreas::GameArea) {
            rig = world.CreateGameObject("Battlefield Camera", root);
            rig->SetActive(false);
            rig->AddComponent<BattlefieldCamera>();
            // The battle camera sits two levels below its root: the rig, then this container, then
            // the camera.
            cameraParent = world.CreateGameObject("Fight Camera Container", rig);
        } else if (entry.value == MenuAreas::Menu) {
            rig = world.CreateGameObject("Menu Camera Rig", root);
            rig->SetActive(false);
            rig->AddComponent<PinchZoom>();
            cameraParent = rig;
        }
        engine::GameObject* cameraObject = world.CreateGameObject(name + " Camera", cameraParent);
        // The rig cannot be null here, because the menu branch above has just made it.
        if (entry.value == MenuAreas::Menu) PoseMenuCamera(*rig->GetComponent<PinchZoom>(), *cameraObject);
        // The cameras of all areas carry the same tag, so the tag alone does not tell them apart;
        // which one films is settled by the enabled flag at the end of the pass.
        cameraObject->SetTag(engine::Camera::MainCameraTag);
        auto* camera = cameraObject->AddComponent<engine::Camera>();
        // The cutscene camera gets no layer, so postProcessLayers is shorter than areas and an
        // index of one must not be taken for an index of the other. The layers that are made start
        // switched off.
        if (entry.value != MenuAreas::Cutscene_Vortex) {
            auto* layer = cameraObject->AddComponent<engine::PostProcessLayer>();
            layer->SetEnabled(false);
            postProcessLayers.emplace_back(layer);
        }
        areas.emplace_back(root);
        areaCameras.emplace_back(camera);
        if (rig != nullptr) rig->SetActive(true);

        switch (entry.value) {
            case MenuAreas::Menu:
                MenuEnvironmentParent = world.CreateGameObject("Menu Environment", root);
                MenuFallbackEnvironment = makeFallback(root, "Menu Fallback Environment", true);
                blurAnimator = makeBlur(root, "Menu Blur");
                break;
            case MenuAreas::GameArea:
                FightAreaEnvironmentParent = world.CreateGameObject("Fight Environment", root);
                FallbackEnvironment = makeFallback(root, "Fallback Environment", false);
                blurAnimatorFightArea = makeBlur(root, "Fight Blur");
                break;
            case MenuAreas::Cutscene_Vortex: {
                auto* vortex = world.CreateGameObject("Vortex", root)->AddComponent<VortexController>();
                vortex->areaManager = this;
                vortex->unitsParent = world.CreateGameObject("Units", &vortex->GetGameObject());
                engine::GameObject* flashObject = world.CreateGameObject("Flash", &vortex->GetGameObject());
                flashObject->SetActive(false);  // so it does not play on creation
                auto* flash = flashObject->AddComponent<engine::ParticleSystem>();
                // Set before the object is activated, so the flash wakes with the setting already
                // in place.
                flash->playOnAwake = false;
                flashObject->SetActive(true);
                vortex->flash = flash;
                vortexController = vortex;
                break;
            }
        }
        // Visibility is decided last, once the area's objects are complete. The camera's enabled
        // flag and the root's active state are separate, so showing a hidden area later takes
        // both.
        const bool shown = entry.value == currentMenuArea;
        camera->SetEnabled(shown);
        root->SetActive(shown);
    }
}
