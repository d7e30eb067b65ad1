#pragma once
// Units under a scene container that binds what battle units reach outside themselves (the buffs
// dispatcher over a small buff registry, the view-model factory, the delayed deaths), plus totem units
// whose definitions and templates each test picks.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/di/Container.h"
#include "game/battle/BattleManager.h"
#include "game/units/UnitClasses.h"
#include "game/units/UnitFacade.h"
#include "game/units/buffs/BuffInstaller.h"
#include "game/units/buffs/BuffsRegistryScriptableObject.h"
#include "game/units/buffs/IBuffsDispatcher.h"
#include "game/battle/BattleDelayedDeathDispatcher.h"
#include "game/units/totems/TotemData.h"
#include "game/units/totems/TotemProximityZones.h"
#include "game/units/totems/TotemUnitTemplates.h"
#include "tests/game/units/UnitFixture.h"

namespace testing_support {

inline constexpr std::string_view SceneTestBuffs = R"({"buffs": [
    {"id": "might", "statEffects": [{"stat": "Attack", "type": "Additive", "value": 5}],
     "icon": "Buffs/might", "color": [1, 0.5, 0.5, 1], "vfxPrefab": "BuffVFX/might"},
    {"id": "haste", "statEffects": [{"stat": "MoveSpeed", "type": "Multiplicative", "value": 1.5}],
     "icon": "Buffs/haste"},
    {"id": "glow", "vfxPrefab": "BuffVFX/glow"},
    {"id": "second_life", "statusEffects": ["Ghost"], "icon": "Buffs/second_life"}
]})";

inline constexpr std::string_view TestTotems = R"({"totems": [
    {"id": "might_while_inside", "buff": "might", "buffDuration": "Infinite", "radius": 3, "targets": ["Ally"]},
    {"id": "might_lingers", "buff": "might", "buffDuration": 5, "radius": 3, "targets": ["Ally"]},
    {"id": "might_for_enemies", "buff": "might", "buffDuration": "Infinite", "radius": 3, "targets": ["Hostile"]},
    {"id": "might_for_all", "buff": "might", "buffDuration": "Infinite", "radius": 3, "targets": ["Ally", "Hostile"]},
    {"id": "might_crowd", "buff": "might", "buffDuration": "Infinite", "radius": 12, "targets": ["Ally"]},
    {"id": "revive", "buff": "second_life", "buffDuration": 4, "radius": 3, "targets": ["Ally"]},
    {"id": "revive_for_good", "buff": "second_life", "buffDuration": "Infinite", "radius": 3, "targets": ["Ally"]}
]})";

// Ticks the scene's services after the units' own ticks of the frame, so a buff that runs out in the frame
// its unit's delayed death falls due is gone before that death is carried out.
class SceneTicker final : public engine::Component {
public:
    std::shared_ptr<engine::di::Container> container;
    void LateUpdate() override { container->TickAll(); }
};

class SceneUnitFixture : public UnitFixture {
protected:
    std::shared_ptr<BuffsRegistryScriptableObject> buffRegistry =
        BuffsRegistryScriptableObject::FromText(SceneTestBuffs, "scene test buffs");
    std::shared_ptr<engine::di::Container> scene = engine::di::Container::Create();
    UnitClassRegistry classes;  // plain units unless a test registers a maker
    BattleManager* battleFlag = nullptr;  // the flag the delayed deaths follow; the units' drive stays off

    void SetUp() override {
        UnitFixture::SetUp();
        battleFlag = world.CreateGameObject("Battle flag")->AddComponent<BattleManager>();
        battleFlag->SetEnabled(false);  // its empty drive would end a battle at once
        BuffInstaller buffs(buffRegistry);
        BattleDispatchersInstaller dispatchers(battleFlag);
        scene->Install(buffs);
        scene->Install(dispatchers);
        scene->InitializeAll();
        world.CreateGameObject("Scene")->AddComponent<SceneTicker>()->container = scene;
        factory = std::make_unique<UnitFactory>(environment, scene);
        factory->unitClasses = &classes;
    }

    void TearDown() override {
        scene->DisposeAll();
        UnitFixture::TearDown();
    }

    IBuffsDispatcher& Buffs() { return *scene->Resolve<IBuffsDispatcher>(); }
    bool HasBuff(const Unit& unit, std::string_view id) { return Buffs().HasBuff(unit, id); }
    IDelayedDeathDispatcher& Deaths() { return *scene->Resolve<IDelayedDeathDispatcher>(); }

    // A joined unit of that side standing still at the position.
    Unit& Soldier(bool isPlayer, engine::Vector3 at, float health = 100.0f) {
        Unit& unit = Spawn({.id = 200 + _soldiers++, .health = health, .moveSpeed = 0.0f}, isPlayer, at);
        unit.Activate();
        return unit;
    }

private:
    int _soldiers = 0;
};

class TotemFixture : public SceneUnitFixture {
protected:
    std::shared_ptr<TotemsRegistryScriptableObject> totemRegistry =
        TotemsRegistryScriptableObject::FromText(TestTotems, "test totems");
    TotemUnitTemplates templates;
    std::vector<engine::Handle<Unit>> totems;

    void SetUp() override {
        SceneUnitFixture::SetUp();
        classes.Add(Animals::TotemAttack, [this](engine::GameObject& go) -> Unit* {
            templates.AddTotemComponents(go, Animals::TotemAttack);
            return go.AddComponent<Unit>();
        });
    }

    // A joined player totem of that definition, effect and zone at the position.
    Unit& Totem(std::string_view totemId, TotemEffectKind effect = TotemEffectKind::Buff,
                TotemZoneKind zone = TotemZoneKind::Sphere, engine::Vector3 at = {}) {
        templates = TotemUnitTemplates({{Animals::TotemAttack, std::string(totemId), effect, zone}}, totemRegistry);
        Unit& totem = Spawn({.id = 900 + static_cast<int>(totems.size()), .type = UnitTypes::Totem, .damage = 0.0f,
                             .moveSpeed = 0.0f, .kind = Animals::TotemAttack},
                            true, at);
        totem.Activate();
        totems.emplace_back(&totem);
        return totem;
    }

    // One frame, then each live totem's battle tick as the battle's drive gives it.
    void Frame(float seconds = 0.1f) {
        Step(seconds);
        for (const auto& handle : totems) {
            if (Unit* totem = handle.Get()) totem->OnUpdate();
        }
    }
    void Frames(int count, float seconds = 0.1f) {
        for (int i = 0; i < count; ++i) Frame(seconds);
    }

    static const IProximityZone<Unit>& UnitsZoneOf(const Unit& totem) {
        return *totem.DiContainer()->Resolve<IProximityZone<Unit>>();
    }
};

}  // namespace testing_support
