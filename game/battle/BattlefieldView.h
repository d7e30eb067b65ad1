#pragma once
// What the window shows of the game, drawn every frame through the shown area's camera: the era's
// ground under the loaded environment, the placement grids with their tiles' states, every squad's
// units as solid shapes in their side's colour with a health bar (in a battle, or once hurt) and a
// short label for each squad on the field,
// projectiles, poison and toxic clouds, the pooled effects that are playing, the menu's idle chest
// (its lid shining when full), and the warp between
// eras with its year counter. A line of text at the top names the era and level and, in a battle,
// the units left on each side.
//
// The colours and sizes are content ("Battle/BattlefieldView"); a bad file keeps the built-in values
// after an error line. While the view lives, the host's own collider view is switched off.

#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/reactive/Disposable.h"
#include "engine/core/render/Color.h"

namespace engine {
class Camera;
class DrawList;
class Transform;
}  // namespace engine

class Unit;
class UnitPrefabContainer;
class GridManager;
class VortexController;
class EnvironmentAreaController;
class MenuDiorama;

struct BattlefieldViewSettings {
    engine::Color playerColor{0.25f, 0.55f, 1.0f, 1.0f};
    engine::Color enemyColor{0.92f, 0.28f, 0.22f, 1.0f};
    engine::Color deadColor{0.45f, 0.45f, 0.45f, 1.0f};
    engine::Color bossOutline{1.0f, 0.82f, 0.2f, 1.0f};
    engine::Color stunnedOutline{1.0f, 0.95f, 0.35f, 1.0f};
    engine::Color poisonedOutline{0.55f, 0.95f, 0.3f, 1.0f};
    engine::Color healthBack{0.1f, 0.1f, 0.1f, 0.85f};
    engine::Color playerTiles{0.3f, 0.55f, 0.95f, 0.35f};
    engine::Color enemyTiles{0.9f, 0.35f, 0.3f, 0.3f};
    engine::Color totemTiles{0.9f, 0.75f, 0.3f, 0.35f};
    engine::Color previewTile{0.45f, 1.0f, 0.45f, 0.75f};
    engine::Color mergeTile{1.0f, 0.85f, 0.25f, 0.8f};
    engine::Color filledTileBoost{1.0f, 1.0f, 1.0f, 0.25f};  // alpha added to a covered tile
    engine::Color groundFallback{0.4f, 0.45f, 0.35f, 1.0f};
    engine::Color projectileColor{1.0f, 0.95f, 0.7f, 1.0f};
    engine::Color poisonCloud{0.45f, 0.85f, 0.25f, 0.35f};
    engine::Color toxicCloud{0.65f, 0.9f, 0.2f, 0.35f};
    engine::Color effectColor{1.0f, 0.85f, 0.45f, 0.9f};
    engine::Color labelColor{1.0f, 1.0f, 1.0f, 0.95f};
    engine::Color statusColor{1.0f, 1.0f, 1.0f, 0.9f};
    engine::Color chestColor{0.55f, 0.35f, 0.18f, 1.0f};
    engine::Color chestLid{0.65f, 0.45f, 0.22f, 1.0f};
    engine::Color chestFullLid{1.0f, 0.85f, 0.3f, 1.0f};
    float tileFill = 0.9f;           // of a tile's width
    float bodyWidth = 1.3f;          // a unit's body, in radii
    float minimumBodyHeight = 0.8f;  // for a unit without extents
    float healthBarWidth = 26.0f;    // pixels
    float healthBarHeight = 4.0f;
    float bossHealthBarWidth = 70.0f;
    float labelSize = 13.0f;
    float statusSize = 18.0f;
    bool squadLabels = true;
};

class BattlefieldView final : public engine::Component {
public:
    static constexpr std::string_view SettingsPath = "Battle/BattlefieldView";

    BattlefieldViewSettings settings;

    // Reads the settings, starts drawing and switches the host's collider view off.
    void Awake() override;
    void OnDestroy() override;
    void LoadSettings();

    // One frame's drawing, as the window asks for it every frame.
    void Fill(engine::DrawList& list);

    // The short text over a squad: its kind and rank, with a mark for a boss.
    [[nodiscard]] static std::string SquadLabel(const UnitPrefabContainer& squad);

private:
    struct UnitShape {
        const Unit* unit;
        float depth;
    };

    // What the frame draws of a component, by its type.
    enum class Drawn : std::uint8_t { Nothing, Unit, Squad, Grid, Projectile, Cloud, Ground, Vortex, Diorama };

    void Collect();
    [[nodiscard]] Drawn KindOf(const engine::Component& component);
    void DrawGround(engine::DrawList& list);
    void DrawGrid(engine::DrawList& list, const GridManager& grid);
    void DrawUnit(engine::DrawList& list, const Unit& unit);
    void DrawSquadLabel(engine::DrawList& list, const UnitPrefabContainer& squad);
    void DrawProjectiles(engine::DrawList& list);
    void DrawClouds(engine::DrawList& list);
    void DrawEffects(engine::DrawList& list);
    void DrawWarp(engine::DrawList& list, const VortexController& vortex);
    void DrawIdleChest(engine::DrawList& list, const MenuDiorama& diorama);
    void DrawStatusLine(engine::DrawList& list);
    [[nodiscard]] engine::Color SideColor(bool isPlayer) const;
    [[nodiscard]] float PixelsToWorld(engine::Vector3 at, float pixels) const;

    engine::rx::Disposable _drawing;
    const engine::Camera* _camera = nullptr;
    // Scratch, refilled each frame.
    std::vector<const GridManager*> _grids;
    std::vector<const UnitPrefabContainer*> _squads;
    std::vector<UnitShape> _units;
    std::vector<const engine::Component*> _projectiles;
    std::vector<const engine::Component*> _clouds;
    std::vector<const EnvironmentAreaController*> _grounds;
    const VortexController* _vortex = nullptr;
    const MenuDiorama* _diorama = nullptr;
    bool _battleInProgress = false;
    std::vector<engine::Vector3> _points;
    // Each component type met so far and what is drawn of it: one look-up a component and frame
    // instead of a cast for every kind.
    std::unordered_map<const std::type_info*, Drawn> _kinds;
};
