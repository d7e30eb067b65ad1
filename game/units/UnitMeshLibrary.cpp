/*
 * Hands out body templates by resource path and makes a plain one the first time a well-formed
 * path has none. Load looks in the stored templates, checks the path with BodyNameOf, then builds
 * through PlainBody and stores the result, so later calls get the same template. A second map,
 * keyed by the template's address, remembers the animator layer count of the plain bodies.
 */
#include "game/units/UnitMeshLibrary.h"

#include <cctype>
#include <utility>

#include "engine/core/animation/Animator.h"
#include "engine/core/animation/AnimatorController.h"
#include "engine/core/render/Material.h"
#include "engine/core/render/Renderer.h"
#include "game/units/AnimationEventRelay.h"
#include "game/units/UnitAnimations.h"
#include "game/units/UnitInstallers.h"
#include "game/units/UnitMeshContainer.h"

namespace {

constexpr std::string_view Directory = "Toys/";
constexpr std::string_view Prefix = "CH_";

engine::GameObject* Child(engine::GameObject& parent, std::string name) {
    engine::GameObject* child = parent.GetWorld().CreateGameObject(std::move(name), &parent);
    return child;
}

}  // namespace

void UnitMeshLibrary::Register(std::string path, engine::Prefab prefab) {
    // Reuses the slot if the path is already known, so pointers that Load gave out earlier stay
    // valid but now show the new template.
    engine::Prefab& slot = _prefabs[std::move(path)];
    slot = std::move(prefab);
    // The slot may have held a plain body, whose layer count no longer describes what is in it.
    _plainBodyLayers.erase(&slot);
}

const engine::Prefab* UnitMeshLibrary::Load(std::string_view path, UnitAnimations& animations) {
    auto found = _prefabs.find(path);
    if (found != _prefabs.end()) return &found->second;
    if (!_generic) return nullptr;
    const std::string name = BodyNameOf(path);
    if (name.empty()) return nullptr;
    std::shared_ptr<const engine::AnimatorController> controller = animations.ControllerFor(name);
    // Must be read before the controller is moved into PlainBody below. A body without a
    // controller counts as 0 layers.
    const int layers = controller ? static_cast<int>(controller->Layers().size()) : 0;
    auto made =
        _prefabs.emplace(std::string(path), PlainBody(std::string(path.substr(path.rfind('/') + 1)), std::move(controller)));
    // The address can serve as a key because a std::map never moves its elements when others are
    // added.
    _plainBodyLayers[&made.first->second] = layers;
    return &made.first->second;
}

std::optional<int> UnitMeshLibrary::AnimatorLayersOf(const engine::Prefab& body) const {
    // The lookup is by address, so a copy of a plain template is not recognised.
    const auto found = _plainBodyLayers.find(&body);
    if (found == _plainBodyLayers.end()) return std::nullopt;
    return found->second;
}

std::string UnitMeshLibrary::BodyNameOf(std::string_view path) {
    if (path.substr(0, Directory.size()) != Directory) return {};
    const std::string_view rest = path.substr(Directory.size());
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos || slash == 0) return {};
    const std::string_view name = rest.substr(0, slash);
    // For "Toys/Caveman/CH_Caveman_02" the name is "Caveman", the expected start is "CH_Caveman_"
    // and two characters are left for the level.
    const std::string expected = std::string(Prefix) + std::string(name) + "_";
    const std::string_view file = rest.substr(slash + 1);
    // The exact length is checked first, which keeps the two digit reads below within the string.
    if (file.size() != expected.size() + 2 || file.substr(0, expected.size()) != expected) return {};
    const char tens = file[expected.size()];
    const char ones = file[expected.size() + 1];
    // Takes "01" to "05"; "00", "06" and "12" are turned down.
    if (tens != '0' || ones < '1' || ones > '5') return {};
    return std::string(name);
}

engine::Prefab UnitMeshLibrary::PlainBody(std::string name, std::shared_ptr<const engine::AnimatorController> controller) {
    // Made once per template and captured by the build function, so all bodies built from it share
    // this one material.
    auto material = std::make_shared<engine::Material>(name + " body");
    engine::Prefab prefab;
    prefab.name = name;
    prefab.build = [name, controller = std::move(controller), material](engine::GameObject& root) {
        root.SetName(name);
        auto* mesh = root.AddComponent<UnitMeshContainer>();
        auto* animator = root.AddComponent<engine::Animator>();
        animator->SetController(controller);
        auto* relay = root.AddComponent<AnimationEventRelay>();
        auto* installer = root.AddComponent<CharacterMeshInstaller>();
        installer->_meshContainer = mesh;

        engine::GameObject* body = Child(root, "Body");
        auto* renderer = body->AddComponent<engine::Renderer>();
        renderer->SetSharedMaterial(material);
        engine::GameObject* crown = Child(root, "Crown");
        crown->AddComponent<engine::Renderer>();
        engine::GameObject* shadow = Child(root, "Shadow");
        auto* shadowRenderer = shadow->AddComponent<engine::Renderer>();
        auto* animalShadow = shadow->AddComponent<AnimalShadow>();
        engine::GameObject* status = Child(root, "StatusPivot");
        status->GetTransform().localPosition = {0.0f, 2.0f, 0.0f};
        engine::GameObject* buff = Child(root, "BuffPivot");
        buff->GetTransform().localPosition = {0.0f, 1.5f, 0.0f};
        auto* pivots = root.AddComponent<UnitMeshPivots>();
        pivots->_statusPivot = status;
        pivots->_buffVfxPivot = buff;

        // The root doubles as the animated container, so ToggleStanding moves the whole body.
        mesh->animContainer = &root;
        mesh->crown = crown;
        mesh->shadow = animalShadow;
        mesh->animalAnimator = animator;
        mesh->animationEventRelay = relay;
        mesh->pivots = pivots;
        mesh->playerMaterials = {material};
        mesh->materialTargets = {renderer};
        // The object's name "Shadow" matches the default term once in lower case, so
        // SetShadowVisible finds this renderer. The crown's renderer is in no list, so SetVisible
        // does not touch it.
        mesh->ignoreRenderers = {shadowRenderer};
        mesh->bounds = engine::Bounds({0.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 1.0f});
    };
    return prefab;
}

UnitMeshLibrary& UnitMeshLibrary::Default() {
    // Created on the first call and shared by all callers, so a template registered here is seen
    // by every user of the default library.
    static UnitMeshLibrary library;
    return library;
}
