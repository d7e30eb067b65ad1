#pragma once
// The effect templates that buffs show on a unit's body, by the template name their definitions give
// ("BuffVFX/attack_up"), from one data file:
//
//   data/ScriptableObjects/Buff Visuals.json
//   {"effects": [{"name": "BuffVFX/attack_up", "color": [1, 0.55, 0.35, 1]}, ...]}
//
// Each template makes an object of that name with a looping particle effect in the colour. A bad file
// gives an empty library and a bad entry is skipped, each after one error line.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/render/Color.h"

class BuffVfxLibrary final {
public:
    static constexpr std::string_view DefaultPath = "ScriptableObjects/Buff Visuals";

    void Register(std::string name, engine::Prefab prefab);
    // The template of that name, or null.
    [[nodiscard]] const engine::Prefab* Find(std::string_view name) const;

    [[nodiscard]] static std::shared_ptr<BuffVfxLibrary> FromText(std::string_view text, std::string_view what);
    // The game's, loaded on first use.
    [[nodiscard]] static const std::shared_ptr<BuffVfxLibrary>& Default();
    [[nodiscard]] static engine::Prefab LoopingEffect(std::string name, engine::Color color);

    [[nodiscard]] const std::map<std::string, engine::Prefab, std::less<>>& Templates() const { return _templates; }

private:
    std::map<std::string, engine::Prefab, std::less<>> _templates;
};
