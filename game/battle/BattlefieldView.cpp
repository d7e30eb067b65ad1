/*
 * Paints the battlefield as plain coloured shapes and text through the world's draw list. Awake
 * loads the settings and registers a callback; when the list runs it, Fill picks the camera,
 * Collect sorts the world's live components into per-frame lists, and the Draw methods paint from
 * those lists in back-to-front order. A vortex in the world replaces the field with the warp
 * picture. The lists hold raw pointers that are good just for the fill that gathered them, so
 * Collect has to run before any drawing. The camera, the battle flag and the scratch buffer
 * _points are likewise shared by the Draw methods.
 */
#include "game/battle/BattlefieldView.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/animation/Animator.h"
#include "engine/core/content/Resources.h"
#include "engine/core/render/Camera.h"
#include "engine/core/render/ColorJson.h"
#include "engine/core/render/DrawList.h"
#include "engine/core/render/Material.h"
#include "engine/core/render/ParticleSystem.h"
#include "engine/core/render/Renderer.h"
#include "game/battle/AreaManager.h"
#include "game/battle/BattleManager.h"
#include "game/battle/GridElement.h"
#include "game/battle/GridManager.h"
#include "game/battle/UnitPrefabContainer.h"
#include "game/core/Logger.h"
#include "game/core/SettingsFile.h"
#include "game/core/MasterManager.h"
#include "game/fx/FXMaster.h"
#include "game/menu/MenuDiorama.h"
#include "game/progression/LevelManager.h"
#include "game/screens/UI_YearCounter.h"
#include "game/units/PoisonCloud.h"
#include "game/units/Projectile.h"
#include "game/units/ToxicCloud.h"
#include "game/units/Unit.h"
#include "game/world/EnvironmentAreaController.h"
#include "game/world/VortexController.h"

namespace {

using engine::Color;
using engine::Vector3;

// Blends all four channels, alpha included: t = 0 gives a, t = 1 gives b. t is not clamped, so
// callers keep it within 0 to 1, and those that need a certain alpha wrap the result in WithAlpha.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

// The shown area's camera: the world's main one.
const engine::Camera* ShownCamera() { return engine::Camera::Main(); }

// Five arms of fourteen segments make 70 quads for the spiral in DrawWarp.
constexpr int kWarpArms = 5;
constexpr int kWarpSegments = 14;

}  // namespace

// ---------------------------------------------------------------- lifetime and settings

void BattlefieldView::Awake() {
    // Comes before the registration below, so that no fill can run on the built-in values first.
    LoadSettings();
    engine::DrawList& list = engine::DrawList::Of(GetWorld());
    // Stays off for as long as this component lives; OnDestroy turns it on again.
    list.SetSceneViewEnabled(false);
    // The callback captures this, so the registration must not outlive the component. _drawing
    // holds it for OnDestroy to dispose.
    _drawing = list.Add([this](engine::DrawList& target) { Fill(target); });
}

void BattlefieldView::OnDestroy() {
    // Ends the callback, which would otherwise call into a destroyed object at the next fill.
    _drawing.Dispose();
    engine::DrawList::Of(GetWorld()).SetSceneViewEnabled(true);
}

// Members are read independently of one another. One that is absent keeps its built-in value
// silently, a malformed one keeps it with an error line, and reading goes on with the next.
// Without a settings object nothing changes.
void BattlefieldView::LoadSettings() {
    std::optional<engine::Json> json = LoadSettingsObject(*this, SettingsPath);
    if (!json) return;
    // Writes the field only after the whole colour has parsed, so a bad entry can't leave it half
    // changed.
    auto colour = [&](const char* name, Color& field) {
        auto it = json->find(name);
        if (it == json->end()) return;
        if (std::optional<Color> value = engine::ColorFromJson(*it)) {
            field = *value;
        } else {
            Logger::DebugLogError(*this, fmt::format("{}: {} must be three or four numbers in [0, 1]; the built-in "
                                                     "value stays.",
                                                     SettingsPath, name));
        }
    };
    // Zero is accepted and a negative is refused: 0 is stored, while -1 logs an error and leaves
    // the field as it was. The type test stands first so that get is not reached for a string or
    // an object.
    auto number = [&](const char* name, float& field) {
        auto it = json->find(name);
        if (it == json->end()) return;
        if (it->is_number() && it->get<float>() >= 0.0f) {
            field = it->get<float>();
        } else {
            Logger::DebugLogError(*this, fmt::format("{}: {} must be a number of at least 0; the built-in value stays.",
                                                     SettingsPath, name));
        }
    };
    // These strings are the member names in the settings file. As an absent member is not
    // reported, renaming one here makes the file's value go unread without any error line.
    colour("playerColor", settings.playerColor);
    colour("enemyColor", settings.enemyColor);
    colour("deadColor", settings.deadColor);
    colour("bossOutline", settings.bossOutline);
    colour("stunnedOutline", settings.stunnedOutline);
    colour("poisonedOutline", settings.poisonedOutline);
    colour("healthBack", settings.healthBack);
    colour("playerTiles", settings.playerTiles);
    colour("enemyTiles", settings.enemyTiles);
    colour("totemTiles", settings.totemTiles);
    colour("previewTile", settings.previewTile);
    colour("mergeTile", settings.mergeTile);
    colour("filledTileBoost", settings.filledTileBoost);
    colour("groundFallback", settings.groundFallback);
    colour("projectileColor", settings.projectileColor);
    colour("poisonCloud", settings.poisonCloud);
    colour("toxicCloud", settings.toxicCloud);
    colour("effectColor", settings.effectColor);
    colour("labelColor", settings.labelColor);
    colour("statusColor", settings.statusColor);
    colour("chestColor", settings.chestColor);
    colour("chestLid", settings.chestLid);
    colour("chestFullLid", settings.chestFullLid);
    number("tileFill", settings.tileFill);
    number("bodyWidth", settings.bodyWidth);
    number("minimumBodyHeight", settings.minimumBodyHeight);
    number("healthBarWidth", settings.healthBarWidth);
    number("healthBarHeight", settings.healthBarHeight);
    number("bossHealthBarWidth", settings.bossHealthBarWidth);
    number("labelSize", settings.labelSize);
    number("statusSize", settings.statusSize);
    // Takes a real boolean; a 1 or a quoted "true" is refused with an error line.
    if (auto it = json->find("squadLabels"); it != json->end()) {
        if (it->is_boolean()) {
            settings.squadLabels = it->get<bool>();
        } else {
            Logger::DebugLogError(*this, fmt::format("{}: squadLabels must be true or false; the built-in value stays.",
                                                     SettingsPath));
        }
    }
}

// ---------------------------------------------------------------- the frame

void BattlefieldView::Fill(engine::DrawList& list) {
    // Has to precede Collect, which measures each unit's distance from this camera.
    _camera = ShownCamera();
    Collect();
    // The warp covers the field, so the lists just gathered go unused in this fill apart from the
    // vortex itself.
    if (_vortex != nullptr) {
        DrawWarp(list, *_vortex);
        DrawStatusLine(list);
        return;
    }
    // Later calls paint over earlier ones: tiles lie on the ground, clouds on the tiles, units on
    // the clouds. Labels follow after the last unit, so that no body hides a squad's name.
    DrawGround(list);
    for (const GridManager* grid : _grids) DrawGrid(list, *grid);
    DrawClouds(list);
    // Far units first, so that nearer ones are painted over them.
    std::sort(_units.begin(), _units.end(), [](const UnitShape& a, const UnitShape& b) { return a.depth > b.depth; });
    for (const UnitShape& shape : _units) DrawUnit(list, *shape.unit);
    if (settings.squadLabels) {
        for (const UnitPrefabContainer* squad : _squads) {
            // The menu's toys are the player's collection, not a force on a field: they go unlabelled.
            const Unit* first = squad->GetAnimalScript();
            // A squad without a first unit passes this test too; DrawSquadLabel drops it if it
            // finds no living unit.
            if (first == nullptr || !first->isMenuAnimal()) DrawSquadLabel(list, *squad);
        }
    }
    if (_diorama != nullptr) DrawIdleChest(list, *_diorama);
    DrawProjectiles(list);
    DrawEffects(list);
    DrawStatusLine(list);
}

// One pass over the world fills every list, which saves a search per kind. The lists are emptied
// first, because pointers from the previous fill may since have been destroyed. The vortex and the
// diorama are single pointers: if there are several, the last one visited wins.
void BattlefieldView::Collect() {
    const BattleManager* battle = MasterManager::BattleManager();
    // No battle manager counts as no battle, which hides the health bars of unhurt units.
    _battleInProgress = battle != nullptr && battle->BattleInProgress();
    _grids.clear();
    _squads.clear();
    _units.clear();
    _projectiles.clear();
    _clouds.clear();
    _grounds.clear();
    _vortex = nullptr;
    _diorama = nullptr;
    // Without a camera the distances are taken from the world's origin, so the sort still has a
    // defined order.
    const Vector3 eye = _camera != nullptr ? _camera->GetTransform().Position() : Vector3{};
    GetWorld().ForEachObject(false, [&](engine::GameObject& object) {
        for (const auto& component : object.Components()) {
            // A component waiting for destruction may still be listed on its object; it is left
            // out along with the disabled ones.
            if (!component->Enabled() || component->IsPendingDestroy()) continue;
            const engine::Component* c = component.get();
            // KindOf has already proved the type with the same cast, so the dynamic_casts in these
            // cases do not yield null.
            switch (KindOf(*c)) {
                case Drawn::Nothing: break;
                case Drawn::Unit: {
                    const auto* unit = dynamic_cast<const Unit*>(c);
                    // The sort key is the straight distance from the eye, not the depth along the
                    // view: with the eye at the origin, a unit at (3, 0, 4) gets 5.
                    _units.push_back({unit, (unit->GetTransform().Position() - eye).Magnitude()});
                    break;
                }
                case Drawn::Squad: _squads.push_back(dynamic_cast<const UnitPrefabContainer*>(c)); break;
                case Drawn::Grid: _grids.push_back(dynamic_cast<const GridManager*>(c)); break;
                case Drawn::Projectile: _projectiles.push_back(c); break;
                // Two unrelated cloud types share this list, so it keeps the base pointer and
                // DrawClouds finds out which one it has.
                case Drawn::Cloud: _clouds.push_back(c); break;
                case Drawn::Ground: _grounds.push_back(dynamic_cast<const EnvironmentAreaController*>(c)); break;
                case Drawn::Vortex: _vortex = dynamic_cast<const VortexController*>(c); break;
                case Drawn::Diorama: _diorama = dynamic_cast<const MenuDiorama*>(c); break;
            }
        }
    });
}

// Remembers the answer for each concrete type, so the chain of casts runs once per type and not
// for each component in each fill. typeid on a reference gives the dynamic type, so a derived
// class gets its own entry. Should one type have two type_info addresses, it merely gets a second
// entry with the same kind.
BattlefieldView::Drawn BattlefieldView::KindOf(const engine::Component& component) {
    const std::type_info* type = &typeid(component);
    if (auto it = _kinds.find(type); it != _kinds.end()) return it->second;
    // The first of these that the type is decides, as a cast for each in turn would.
    const engine::Component* c = &component;
    Drawn kind = Drawn::Nothing;
    if (dynamic_cast<const Unit*>(c) != nullptr) {
        kind = Drawn::Unit;
    } else if (dynamic_cast<const UnitPrefabContainer*>(c) != nullptr) {
        kind = Drawn::Squad;
    } else if (dynamic_cast<const GridManager*>(c) != nullptr) {
        kind = Drawn::Grid;
    } else if (dynamic_cast<const Projectile*>(c) != nullptr) {
        kind = Drawn::Projectile;
    } else if (dynamic_cast<const PoisonCloud*>(c) != nullptr || dynamic_cast<const ToxicCloud*>(c) != nullptr) {
        kind = Drawn::Cloud;
    } else if (dynamic_cast<const EnvironmentAreaController*>(c) != nullptr) {
        kind = Drawn::Ground;
    } else if (dynamic_cast<const VortexController*>(c) != nullptr) {
        kind = Drawn::Vortex;
    } else if (dynamic_cast<const MenuDiorama*>(c) != nullptr) {
        kind = Drawn::Diorama;
    }
    _kinds.emplace(type, kind);
    return kind;
}

// Converts a length on screen to world units at the depth of `at`. With a 60 degree field of view
// and a depth of 10, the view is 2 * 10 * tan(30°), about 11.55 units high; on a screen 1080
// pixels high, 8 pixels then come to about 0.086 units. With no camera or an orthographic one, a
// fixed 0.05 units per pixel is used, so 8 pixels give 0.4.
float BattlefieldView::PixelsToWorld(engine::Vector3 at, float pixels) const {
    // The height a pixel covers at that point's depth, so that bars and labels keep their distance
    // from the bodies at every zoom.
    if (_camera == nullptr || _camera->orthographic) return pixels * 0.05f;
    // Depth is measured along the view direction. The floor keeps the result positive for points
    // at or behind the camera.
    const float depth = std::max(0.1f, engine::Vector3::Dot(at - _camera->GetTransform().Position(),
                                                            _camera->GetTransform().Forward()));
    const float viewHeight = 2.0f * depth * std::tan(_camera->fieldOfView * engine::mathf::Deg2Rad / 2.0f);
    // A screen height of zero would divide by zero, hence the minimum of 1.
    return pixels * viewHeight / static_cast<float>(std::max(1, engine::Screen::Height()));
}

engine::Color BattlefieldView::SideColor(bool isPlayer) const {
    return isPlayer ? settings.playerColor : settings.enemyColor;
}

// ---------------------------------------------------------------- ground and grids

void BattlefieldView::DrawGround(engine::DrawList& list) {
    // The era's colour where an environment names none.
    Color eraColour = settings.groundFallback;
    // The colour is settled in three steps, each overriding the one before: the fallback setting,
    // the first colour of the current era, then the ground material's own colour in the loop
    // below.
    if (AreaManager* areas = MasterManager::AreaManager()) {
        if (const EnvironmentAreaContainer* era = areas->GetEnvironmentAreaContainer(areas->GetCurrentArea())) {
            if (!era->areaColour.empty()) eraColour = WithAlpha(era->areaColour.front(), 1.0f);
        }
    }
    for (const EnvironmentAreaController* environment : _grounds) {
        Color colour = eraColour;
        if (const engine::Renderer* ground = environment->groundRenderer.Get()) {
            if (std::shared_ptr<engine::Material> material = ground->SharedMaterial()) {
                const Color own = material->GetColor(engine::Material::MainColorProperty);
                // A fully transparent material colour counts as none and leaves the era's colour
                // in place.
                if (own.a > 0.0f) colour = own;
            }
        }
        const Vector3 centre = environment->GetTransform().Position();
        // groundSize holds full lengths and its y runs along world z. The rectangle is aligned to
        // the world axes and centred on the environment's position.
        const float halfWidth = environment->groundSize.x / 2.0f;
        const float halfDepth = environment->groundSize.y / 2.0f;
        list.Ground(centre.x - halfWidth, centre.z - halfDepth, centre.x + halfWidth, centre.z + halfDepth, colour);
        // A faint pattern, so that camera moves read as moves.
        list.Grid(centre.x - halfWidth, centre.z - halfDepth, centre.x + halfWidth, centre.z + halfDepth, 4.0f,
                  WithAlpha(Mix(colour, Color::Black(), 0.4f), 0.35f));
    }
}

void BattlefieldView::DrawGrid(engine::DrawList& list, const GridManager& grid) {
    // A grid that is neither the enemy's nor for totems keeps the player's colour.
    Color base = settings.playerTiles;
    if (grid.gridType == GridType::Enemy) base = settings.enemyTiles;
    if (grid.gridType == GridType::Totems) base = settings.totemTiles;
    const float half = settings.tileFill / 2.0f;
    for (const auto& handle : grid.gridSerialized) {
        const GridElement* tile = handle.Get();
        if (tile == nullptr || !tile->GetGameObject().ActiveInHierarchy()) continue;
        // The tile's state changes the fill alone. The edge is drawn from base, so a previewed or
        // merging tile still shows whose grid it belongs to.
        Color fill = base;
        switch (tile->currentState) {
            case TileState::Previewing: fill = settings.previewTile; break;
            case TileState::Merging: fill = settings.mergeTile; break;
            case TileState::Empty:
            case TileState::Filled: break;
        }
        // An occupied tile moves a fifth of the way to the boost colour and gains its alpha,
        // capped at 1: 0.3 plus a boost of 0.2 gives 0.5. Previewing and merging tiles are left
        // out, so that their signal colours stay unmixed.
        if (tile->Filled() && tile->currentState != TileState::Previewing && tile->currentState != TileState::Merging) {
            fill = WithAlpha(Mix(fill, settings.filledTileBoost, 0.2f),
                             std::min(1.0f, fill.a + settings.filledTileBoost.a));
        }
        const engine::Transform& transform = tile->GetTransform();
        const Vector3 p = transform.Position();
        // Half-edges along the tile's own axes, so a turned tile is drawn turned.
        const Vector3 right = transform.Right() * half;
        const Vector3 forward = transform.Forward() * half;
        // Raised slightly so that the tile does not coincide with ground at the same height.
        const float y = p.y + 0.01f;
        // The corners follow the outline in order; swapping two neighbours would make the polygon
        // cross itself.
        _points.assign({Vector3{p.x - right.x - forward.x, y, p.z - right.z - forward.z},
                        Vector3{p.x + right.x - forward.x, y, p.z + right.z - forward.z},
                        Vector3{p.x + right.x + forward.x, y, p.z + right.z + forward.z},
                        Vector3{p.x - right.x + forward.x, y, p.z - right.z + forward.z}});
        list.Polygon(_points, fill, WithAlpha(Mix(base, Color::White(), 0.3f), std::min(1.0f, base.a + 0.3f)));
    }
}

// ---------------------------------------------------------------- units

void BattlefieldView::DrawUnit(engine::DrawList& list, const Unit& unit) {
    const engine::Transform& transform = unit.GetTransform();
    const Vector3 p = transform.Position();
    const Vector3 scale = transform.LossyScale();
    const float radius = std::max(0.1f, unit.AnimalRadius);
    // A unit without a measured height gets the minimum height times its vertical scale. The
    // absolute value handles mirrored units and the floor handles a scale of zero: a minimum of 1
    // gives 2 at a scale of -2, and 0.1 at 0.
    const float height =
        unit.extents.y > 0.0f ? unit.extents.y : settings.minimumBodyHeight * std::max(0.1f, std::fabs(scale.y));
    const float width = radius * settings.bodyWidth;
    const Color side = unit.Dead ? settings.deadColor : SideColor(unit.isPlayer);
    // Later tests win: stunned replaces poisoned, and poisoned replaces boss. A dead unit skips
    // the two status outlines but keeps the boss one.
    Color outline = Mix(side, Color::Black(), 0.45f);
    if (unit.IsBoss()) outline = settings.bossOutline;
    if (!unit.Dead && unit.poisonTimer > 0.0f) outline = settings.poisonedOutline;
    if (!unit.Dead && unit.IsStunned()) outline = settings.stunnedOutline;

    // Its footprint, then the body as a box standing on it, with a lighter top.
    list.Disc(p.x, p.z, radius, WithAlpha(Mix(side, Color::Black(), 0.5f), 0.45f));
    const engine::Quaternion rotation = transform.Rotation();
    // The box is placed by its centre, so it is lifted by half its height to stand on the unit's
    // position.
    list.Box(p + Vector3{0.0f, height / 2.0f, 0.0f}, {width, height, width}, rotation, side, outline);
    const float h = width / 2.0f;
    _points.clear();
    // The top face: the corners are turned with the unit around its middle and then raised to the
    // body's height.
    for (const auto& corner : {Vector3{-h, 0, -h}, Vector3{h, 0, -h}, Vector3{h, 0, h}, Vector3{-h, 0, h}}) {
        _points.push_back(p + Vector3{0.0f, height, 0.0f} + rotation * corner);
    }
    list.Polygon(_points, Mix(side, Color::White(), 0.3f));
    // Its heading, a short line from the middle of the top.
    const Vector3 forward = transform.Forward();
    const Vector3 top = p + Vector3{0.0f, height, 0.0f};
    // The heading is flattened before it is normalised, so the line stays level and ends at half
    // the body's width even when the unit leans forward or back.
    list.Line(top, top + Vector3{forward.x, 0.0f, forward.z}.Normalized() * h, outline, 2.0f);

    // A bar once it matters: in a battle, or for a unit that has been hurt.
    if (unit.Dead || unit.maxHealth <= 0.0f) return;
    if (!_battleInProgress && unit.health >= unit.maxHealth) return;
    // Clamped so that health above the maximum can't overfill the bar: 120 of 100 draws as full.
    const float fraction = std::clamp(unit.health / unit.maxHealth, 0.0f, 1.0f);
    const float barWidth = unit.IsBoss() ? settings.bossHealthBarWidth : settings.healthBarWidth;
    // The 8 pixel gap is converted at the unit's own depth. DrawSquadLabel reckons with this bar
    // when it places its text, so the two offsets belong together.
    list.Bar(p + Vector3{0.0f, height + PixelsToWorld(p, 8.0f), 0.0f}, fraction, Mix(side, Color::White(), 0.25f), settings.healthBack,
             barWidth, settings.healthBarHeight);
}

std::string BattlefieldView::SquadLabel(const UnitPrefabContainer& squad) {
    // The first unit names the whole squad, followed by the rank; a squad without one reads "Squad
    // 3" at rank 3, or "Boss Squad 3" for a boss.
    const Unit* first = squad.GetAnimalScript();
    const std::string kind = first != nullptr ? std::string(engine::EnumName(first->animalEnum)) : "Squad";
    return squad.IsBoss() ? fmt::format("Boss {} {}", kind, squad.Rank()) : fmt::format("{} {}", kind, squad.Rank());
}

void BattlefieldView::DrawSquadLabel(engine::DrawList& list, const UnitPrefabContainer& squad) {
    // Over the middle of its living units.
    Vector3 sum{};
    // Gathers the average position and the tallest body of the units that count, so the label
    // clears the highest of them.
    float top = 0.0f;
    int count = 0;
    for (const auto& handle : squad.animals) {
        const Unit* unit = handle.Get();
        // Units that have fallen or are hidden don't pull on the average, so the label shifts
        // towards the survivors.
        if (unit == nullptr || unit->Dead || !unit->GetGameObject().ActiveInHierarchy()) continue;
        sum = sum + unit->GetTransform().Position();
        top = std::max(top, unit->extents.y > 0.0f ? unit->extents.y : settings.minimumBodyHeight);
        ++count;
    }
    // A squad with nobody left gets no label, and the average below never divides by zero.
    if (count == 0) return;
    const Vector3 centre = sum * (1.0f / static_cast<float>(count));
    // Lifts the text past the health bars: with a bar height of 6 and a label size of 12, that is
    // 14 + 6 + 6 = 26 pixels above the tallest body.
    const float lift = PixelsToWorld(centre, 14.0f + settings.healthBarHeight + settings.labelSize / 2.0f);
    list.Label(centre + Vector3{0.0f, top + lift, 0.0f}, SquadLabel(squad), settings.labelColor, settings.labelSize);
}

void BattlefieldView::DrawIdleChest(engine::DrawList& list, const MenuDiorama& diorama) {
    const engine::Animator* animator = diorama.chestAnimator.Get();
    if (animator == nullptr || !animator->GetGameObject().ActiveInHierarchy()) return;
    const engine::Transform& transform = animator->GetTransform();
    const Vector3 p = transform.Position();
    const engine::Quaternion rotation = transform.Rotation();
    // A chest and its lid; the lid shines once the chest is full.
    const bool full = animator->GetBool("ChestFull");
    // Centred at 0.3 with a height of 0.6, the body reaches from 0 to 0.6. The lid, centred at
    // 0.75 and 0.3 high, sits exactly on it from 0.6 to 0.9 and juts out slightly at the sides.
    list.Box(p + Vector3{0.0f, 0.3f, 0.0f}, {1.2f, 0.6f, 0.8f}, rotation, settings.chestColor,
             Mix(settings.chestColor, Color::Black(), 0.5f));
    list.Box(p + Vector3{0.0f, 0.75f, 0.0f}, {1.25f, 0.3f, 0.85f}, rotation, full ? settings.chestFullLid : settings.chestLid,
             Mix(settings.chestColor, Color::Black(), 0.5f));
}

// ---------------------------------------------------------------- projectiles, clouds and effects

void BattlefieldView::DrawProjectiles(engine::DrawList& list) {
    for (const engine::Component* component : _projectiles) {
        // The unchecked cast holds because Collect adds a component to this list only when KindOf
        // has found it to be a Projectile.
        const auto& projectile = static_cast<const Projectile&>(*component);
        const Vector3 p = projectile.GetTransform().Position();
        // Tinted about a third of the way to the owner's side, so that shots can be told apart by
        // army.
        const Color colour = Mix(settings.projectileColor, SideColor(projectile.OwnerIsPlayer()), 0.35f);
        list.Disc(p.x, p.z, 0.15f, WithAlpha(Color::Black(), 0.35f));  // its shadow: the height reads
        list.Box(p, {0.3f, 0.3f, 0.3f}, projectile.GetTransform().Rotation(), colour, Color::Black());
    }
}

void BattlefieldView::DrawClouds(engine::DrawList& list) {
    for (const engine::Component* component : _clouds) {
        float reach = 0.0f;
        // The share of its lifetime a cloud has left: 3 seconds into a span of 4 gives 0.25. A
        // cloud with no positive span counts as fresh and does not fade.
        float life = 1.0f;
        Color colour = settings.poisonCloud;
        if (const auto* poison = dynamic_cast<const PoisonCloud*>(component)) {
            reach = poison->range;
            life = poison->lifeSpan > 0.0f ? 1.0f - poison->timeAlive / poison->lifeSpan : 1.0f;
        } else if (const auto* toxic = dynamic_cast<const ToxicCloud*>(component)) {
            reach = toxic->range;
            life = toxic->lifeSpan > 0.0f ? 1.0f - toxic->timeAlive / toxic->lifeSpan : 1.0f;
            colour = settings.toxicCloud;
        }
        if (reach <= 0.0f) continue;
        const Vector3 p = component->GetTransform().Position();
        // The fade stops at a fifth, so a cloud stays visible for as long as it exists. With a
        // colour alpha of 0.5 and 0.05 of its life left, the disc gets 0.1 and its edge 0.2.
        const float alpha = colour.a * std::clamp(life, 0.2f, 1.0f);
        list.Disc(p.x, p.z, reach, WithAlpha(colour, alpha), WithAlpha(colour, std::min(1.0f, alpha * 2.0f)));
    }
}

void BattlefieldView::DrawEffects(engine::DrawList& list) {
    FXMaster* effects = FXMaster::Instance();
    if (effects == nullptr) return;
    for (const FXPool& pool : effects->pools) {
        for (const auto& object : pool.objects) {
            const engine::GameObject* go = object->gameObj.Get();
            const engine::ParticleSystem* system = object->pfx.Get();
            // Pools keep idle objects too; just those with an active object and a playing system
            // are drawn.
            if (go == nullptr || system == nullptr || !go->ActiveInHierarchy() || !system->IsPlaying()) continue;
            // A ring that widens and fades over the effect's time (a looping one pulses).
            float t = system->duration > 0.0f ? system->ElapsedSeconds() / system->duration : 0.5f;
            // Keeps the fraction of the current cycle, so 2.5 durations become 0.5. A system that
            // does not loop is held at 1 instead, where its ring has faded out; one without a
            // duration and not looping stays at the half-way look.
            if (system->loop) t = t - std::floor(t);
            t = std::clamp(t, 0.0f, 1.0f);
            const Vector3 p = go->GetTransform().Position();
            const Color colour = settings.effectColor;
            // The radius grows from 0.3 to 1.2 while the alpha falls to zero. At t = 0.5 the ring
            // is 0.75 wide from its centre, its edge at half the colour's alpha and its fill at 15
            // percent of it.
            list.Disc(p.x, p.z, 0.3f + 0.9f * t, WithAlpha(colour, colour.a * 0.3f * (1.0f - t)),
                      WithAlpha(colour, colour.a * (1.0f - t)));
        }
    }
}

// ---------------------------------------------------------------- the warp

void BattlefieldView::DrawWarp(engine::DrawList& list, const VortexController& vortex) {
    // Both ends start at the fallback and are replaced separately, so an era without a colour of
    // its own does not affect the other.
    Color from = settings.groundFallback;
    Color to = settings.groundFallback;
    if (AreaManager* areas = MasterManager::AreaManager()) {
        auto eraColour = [&](Areas area, Color& out) {
            const EnvironmentAreaContainer* era = areas->GetEnvironmentAreaContainer(area);
            if (era != nullptr && !era->areaColour.empty()) out = WithAlpha(era->areaColour.front(), 1.0f);
        };
        eraColour(vortex.FromArea(), from);
        eraColour(vortex.ToArea(), to);
    }
    // Without a camera the spiral is left out, but the texts below still appear.
    if (_camera != nullptr) {
        // A turning spiral in front of the camera, from the old era's colour at its rim to the new one's
        // at its heart.
        const engine::Transform& eye = _camera->GetTransform();
        // Built from the camera's own axes, so the spiral faces the viewer and moves with the
        // camera.
        const Vector3 centre = eye.Position() + eye.Forward() * 12.0f;
        const Vector3 right = eye.Right();
        const Vector3 up = eye.Up();
        // Unscaled time keeps it turning while game time is slowed or stopped; at 2.5 radians a
        // second, a turn takes about 2.5 seconds.
        const float spin = engine::Time::UnscaledTime() * 2.5f;
        for (int arm = 0; arm < kWarpArms; ++arm) {
            // From the rim inwards, so that the smaller inner quads are painted over the larger
            // outer ones.
            for (int segment = kWarpSegments - 1; segment >= 0; --segment) {
                // Runs from 0 at the heart to 13/14 at the rim, so the outermost quads still hold
                // a trace of the new era's colour.
                const float s = static_cast<float>(segment) / static_cast<float>(kWarpSegments);
                // The arms stand 72 degrees apart; the last term turns the outer segments further
                // than the inner ones and so bends each arm.
                const float angle = spin + static_cast<float>(arm) * (2.0f * engine::mathf::Pi / kWarpArms) + s * 4.0f;
                const float radius = 0.4f + s * 7.0f;
                const float size = 0.25f + s * 0.9f;
                const Vector3 at = centre + right * (std::cos(angle) * radius) + up * (std::sin(angle) * radius);
                _points.assign({at - right * size - up * size, at + right * size - up * size,
                                at + right * size + up * size, at - right * size + up * size});
                list.Polygon(_points, WithAlpha(Mix(to, from, s), 0.85f));
            }
        }
    }
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    const UI_YearCounter* counter = vortex.yearCounter.Get();
    // The world is searched only when the vortex has no counter of its own.
    if (counter == nullptr) counter = GetWorld().FindObjectOfType<UI_YearCounter>();
    if (counter != nullptr && !counter->Text().empty()) {
        list.ScreenText({w / 2.0f, h / 2.0f}, counter->Text(), Color::White(), 42.0f, engine::TextAlign::Center);
    }
    // Set 48 pixels off the centre to stay clear of the counter's text, and drawn even when there
    // is no counter.
    list.ScreenText({w / 2.0f, h / 2.0f - 48.0f},
                    fmt::format("{} to {}", engine::EnumName(vortex.FromArea()), engine::EnumName(vortex.ToArea())),
                    settings.statusColor, settings.statusSize, engine::TextAlign::Center);
}

// ---------------------------------------------------------------- the status line

void BattlefieldView::DrawStatusLine(engine::DrawList& list) {
    // The line is put together from whichever managers exist; a missing one just leaves its part
    // out.
    std::string text;
    if (AreaManager* areas = MasterManager::AreaManager()) {
        text = std::string(engine::EnumName(areas->GetCurrentArea()));
    }
    if (LevelManager* levels = MasterManager::LevelManager()) {
        // The index counts from zero, so index 0 reads "level 1". The dash appears only when an
        // area name stands before it.
        text += fmt::format("{}level {}", text.empty() ? "" : " - ", levels->CurrentCampaignLevelIndex() + 1);
    }
    if (BattleManager* battle = MasterManager::BattleManager(); battle != nullptr && battle->BattleInProgress()) {
        text += fmt::format("    your units {}  enemy units {}", battle->PlayerArmySize(), battle->EnemyArmySize());
    }
    // Nothing to say means no dark band either.
    if (text.empty()) return;
    const float h = static_cast<float>(engine::Screen::Height());
    // The band is two text sizes high and the text sits at its middle: at a size of 16, the band
    // is 32 pixels high with the text 16 in.
    list.ScreenRect(0.0f, h - settings.statusSize * 2.0f, static_cast<float>(engine::Screen::Width()),
                    settings.statusSize * 2.0f, WithAlpha(Color::Black(), 0.45f));
    list.ScreenText({12.0f, h - settings.statusSize}, text, settings.statusColor, settings.statusSize);
}
