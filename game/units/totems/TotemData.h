#pragma once
// Totem definitions: which buff a totem gives, for how long, how far it reaches and which sides it takes;
// the registry of every definition, loaded from one data file; and the totem settings.
//
//   data/ScriptableObjects/Totems Registry.json
//   {"totems": [{"name": "AttackTotem", "id": "attack_totem", "buff": "attack_up", "buffDuration": 3,
//                "radius": 4, "targets": ["Ally"]}, ...]}
//
// "buffDuration" is seconds or "Infinite"; "targets" lists "Ally" (player units) and "Hostile" (enemy
// units). An empty id takes the name in snake notation. A bad file gives an empty registry and a bad
// definition is skipped, each after one error line.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/Json.h"
#include "game/units/buffs/Duration.h"

// Flags: 3 takes both sides.
#define THORNVALE_TOTEM_TARGETS(X) X(None, 0) X(Ally, 1) X(Hostile, 2)
THORNVALE_ENUM(TotemTargets, int, THORNVALE_TOTEM_TARGETS)

[[nodiscard]] constexpr bool HasTarget(TotemTargets targets, TotemTargets side) {
    return (static_cast<int>(targets) & static_cast<int>(side)) != 0;
}
[[nodiscard]] constexpr TotemTargets operator|(TotemTargets a, TotemTargets b) {
    return static_cast<TotemTargets>(static_cast<int>(a) | static_cast<int>(b));
}

class ITotemData {
public:
    virtual ~ITotemData() = default;
    [[nodiscard]] virtual const std::string& Id() const = 0;
    [[nodiscard]] virtual const std::string& BuffId() const = 0;
    // Buff totem: how long the buff lasts after a unit leaves (infinite: it ends on leaving). Resurrection
    // totem: how long a revived unit lives.
    [[nodiscard]] virtual Duration BuffDuration() const = 0;
    [[nodiscard]] virtual TotemTargets Targets() const = 0;
    // World units; also the scale of the radius visual.
    [[nodiscard]] virtual float Radius() const = 0;
};

class TotemScriptableObject final : public ITotemData {
public:
    TotemScriptableObject() = default;
    TotemScriptableObject(std::string assetName, std::string id, std::string buffId, Duration buffDuration,
                          float radius, TotemTargets targets)
        : name(std::move(assetName)),
          _id(std::move(id)),
          _buff(std::move(buffId)),
          _buffDuration(buffDuration),
          _radius(radius),
          _targets(targets) {}

    std::string name;
    std::string _id;
    std::string _buff;  // the id of the buff it gives
    Duration _buffDuration;
    float _radius = 0.0f;
    TotemTargets _targets = TotemTargets::None;

    // An empty id becomes the asset name in snake notation.
    void OnValidate();

    [[nodiscard]] const std::string& Id() const override { return _id; }
    [[nodiscard]] const std::string& BuffId() const override { return _buff; }
    [[nodiscard]] Duration BuffDuration() const override { return _buffDuration; }
    [[nodiscard]] TotemTargets Targets() const override { return _targets; }
    [[nodiscard]] float Radius() const override { return _radius; }
};

class ITotemsRegistry {
public:
    virtual ~ITotemsRegistry() = default;
    // The first definition with the id (exact), or null.
    [[nodiscard]] virtual std::shared_ptr<const ITotemData> GetById(std::string_view id) const = 0;
};

class TotemsRegistryScriptableObject final : public ITotemsRegistry {
public:
    static constexpr std::string_view DefaultPath = "ScriptableObjects/Totems Registry";

    TotemsRegistryScriptableObject() = default;
    explicit TotemsRegistryScriptableObject(std::vector<std::shared_ptr<TotemScriptableObject>> totems)
        : _totemsData(std::move(totems)) {}

    [[nodiscard]] static std::shared_ptr<TotemsRegistryScriptableObject> Load(std::string_view path = DefaultPath);
    [[nodiscard]] static std::shared_ptr<TotemsRegistryScriptableObject> FromText(std::string_view text,
                                                                                  std::string_view what);

    [[nodiscard]] std::shared_ptr<const ITotemData> GetById(std::string_view id) const override;
    [[nodiscard]] const std::vector<std::shared_ptr<TotemScriptableObject>>& Totems() const { return _totemsData; }

private:
    std::vector<std::shared_ptr<TotemScriptableObject>> _totemsData;
};

// The size of the totem grid as (columns, rows); a zero part means the player grid's.
struct GridSize {
    int x = 0;
    int y = 0;
    constexpr bool operator==(const GridSize&) const = default;
};

class ITotemsSettings {
public:
    virtual ~ITotemsSettings() = default;
    [[nodiscard]] virtual GridSize TotemsGridSize() const = 0;
};

// Loaded from "ScriptableObjects/Totems Settings": {"totemsGridSize": [columns, rows]}; a missing or bad
// size is (0, 0), after one error line.
class TotemsSettings final : public ITotemsSettings {
public:
    static constexpr std::string_view DefaultPath = "ScriptableObjects/Totems Settings";

    TotemsSettings() = default;
    explicit TotemsSettings(GridSize size) : _totemsGridSize(size) {}

    [[nodiscard]] static std::shared_ptr<TotemsSettings> Load(std::string_view path = DefaultPath);
    [[nodiscard]] static std::shared_ptr<TotemsSettings> FromText(std::string_view text, std::string_view what);

    [[nodiscard]] GridSize TotemsGridSize() const override { return _totemsGridSize; }

private:
    GridSize _totemsGridSize;
};
