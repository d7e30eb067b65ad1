#pragma once
// Where unit bodies come from: templates by resource path ("Toys/<name>/CH_<name>_<level>", level 01 to
// 05). Registered templates come first; a generic library also answers every well-formed path with a
// plain body named after it (no art: an animated root with the body's controller, its event relay, a
// body renderer with the body material, a crown, a shadow and the status pivots), so every unit of the
// roster has a body at every level.

#include <map>
#include <optional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"

namespace engine {
class AnimatorController;
}

class UnitAnimations;

class UnitMeshLibrary final {
public:
    explicit UnitMeshLibrary(bool generic = true) : _generic(generic) {}

    void Register(std::string path, engine::Prefab prefab);
    // The template at the path, or null when there is none.
    [[nodiscard]] const engine::Prefab* Load(std::string_view path, UnitAnimations& animations);
    // How many layers the animator of a body built from the template has, for a template the generic
    // library made (a plain body); nothing for a registered one, whose build it does not know.
    [[nodiscard]] std::optional<int> AnimatorLayersOf(const engine::Prefab& body) const;

    // The name of the body a well-formed path names ("Caveman" for "Toys/Caveman/CH_Caveman_02"); empty
    // for any other path.
    [[nodiscard]] static std::string BodyNameOf(std::string_view path);
    [[nodiscard]] static engine::Prefab PlainBody(std::string name,
                                                  std::shared_ptr<const engine::AnimatorController> controller);

    // The generic library the units use when none is given.
    [[nodiscard]] static UnitMeshLibrary& Default();

private:
    bool _generic;
    std::map<std::string, engine::Prefab, std::less<>> _prefabs;
    std::map<const engine::Prefab*, int> _plainBodyLayers;  // the plain bodies made, by template
};
