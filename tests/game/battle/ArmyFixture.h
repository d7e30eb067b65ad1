#pragma once
// The unit fixture with an army wired to it: a small unit catalogue, the squad pool, a save store over an
// in-memory disk that a test can fill before the army starts and read back as the device holds it, and a
// unit-state service that keeps states in a map.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Preferences.h"
#include "game/battle/AnimalPool.h"
#include "game/battle/ArmyManager.h"
#include "game/core/ExtendedPlayerPrefs.h"
#include "game/core/SaveManager.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/units/AnimalsContainer.h"
#include "tests/game/battle/MapUnitStates.h"
#include "tests/game/units/UnitFixture.h"

namespace testing_support {

// Unit type ids of the fixture's catalogue; they differ from the kinds' values.
inline constexpr int Caveman = 20;
inline constexpr int Samurai = 21;  // a 2 x 1 footprint
inline constexpr int Tank = 22;
inline constexpr int Totem = 23;
inline constexpr int Komodo = 24;  // unlocked by progress at level 3
inline constexpr int Cobra = 25;   // unlocked by card packs

class ArmyFixture : public UnitFixture {
protected:
    std::shared_ptr<engine::PreferencesDisk> disk = std::make_shared<engine::PreferencesDisk>();
    std::shared_ptr<engine::InMemoryPreferences> prefs = std::make_shared<engine::InMemoryPreferences>(disk);
    std::shared_ptr<MapUnitStates> states = std::make_shared<MapUnitStates>();
    AnimalsContainer* catalogue = nullptr;
    AnimalPool* pool = nullptr;

    void SetUp() override {
        UnitFixture::SetUp();
        ExtendedPlayerPrefs::UsePreferences(prefs);
        AnalyticsManager::recordedEvents.clear();
        levels->SetCurrentCampaignLevelIndex(0);
        ftue->SetInFTUECutscene(false);

        engine::GameObject* root = world.CreateGameObject("ArmyManagers");
        catalogue = root->AddComponent<AnimalsContainer>();
        pool = root->AddComponent<AnimalPool>();
        catalogue->SetCatalogue({Entry(Caveman, Animals::Caveman, AnimalRarity::Normal),
                                 Entry(Samurai, Animals::Samurai, AnimalRarity::Epic, {2, 1}),
                                 Entry(Tank, Animals::Tank, AnimalRarity::Legendary),
                                 Entry(Totem, Animals::TotemAttack, AnimalRarity::Normal, {1, 1}, UnitTypes::Totem),
                                 Entry(Komodo, Animals::Komodo, AnimalRarity::Normal, {1, 1}, UnitTypes::Meelee, 3),
                                 Entry(Cobra, Animals::Cobra, AnimalRarity::Normal, {1, 1}, UnitTypes::Meelee, 1,
                                       AnimalUnlockConditions::CardPacks)},
                                {Caveman, Samurai, Tank});
        catalogue->Initialise();
        environment->animalsContainer = catalogue;
        pool->environment = environment;
        pool->unitClasses = &noUnitClasses;
        army->animalPool = pool;
        army->environment = environment;
        army->Construct(states);
        OpenStore();
    }

    void TearDown() override {
        ExtendedPlayerPrefs::UsePreferences(nullptr);
        AnalyticsManager::recordedEvents.clear();
        UnitFixture::TearDown();
    }

    static UnitData Entry(int id, Animals kind, AnimalRarity rarity, std::array<int, 2> size = {1, 1},
                          UnitTypes type = UnitTypes::Meelee, int levelUnlockedAt = 0,
                          AnimalUnlockConditions unlock = AnimalUnlockConditions::Progression) {
        UnitData data = MakeUnitData({.id = id, .type = type});
        data.animalEnum = kind;
        data.rarity = rarity;
        data.animal.size = size;
        data.levelUnlockedAt = levelUnlockedAt;
        data.unlockCondition = unlock;
        data.relativeProbability = 1;
        for (int rank = 1; rank <= Global::maxRank; ++rank) data.sellRewards.push_back({10 * rank, Currency::Coins});
        return data;
    }

    // A new run over what the disk holds: the store reads it again; the army is not started.
    void OpenStore() {
        prefs->Reopen();
        save = std::make_unique<SaveManager>(prefs, [] { return std::string("guid"); });
        environment->saveManager = save.get();
        if (inventory != nullptr) inventory->SetSaveManager(save.get());
    }
    // Puts a stored text on the disk, as an earlier run or a restore left it, and starts the army on it.
    void StartWith(const std::map<SavedValueName, std::string>& stored) {
        for (const auto& [name, text] : stored) disk->values[SaveManager::PrefsKeyOf(name)] = text;
        OpenStore();
        army->Initialise();
    }
    // The text the device holds for a saved value; empty when it holds none.
    std::string Stored(SavedValueName name) const {
        auto it = disk->values.find(SaveManager::PrefsKeyOf(name));
        return it != disk->values.end() ? std::get<std::string>(it->second) : std::string();
    }

    // The army's units of a type as (army id, rank) pairs.
    std::vector<std::pair<int, int>> Units(int id) const {
        std::vector<std::pair<int, int>> units;
        for (const UnitContainer& unit : army->GetUnits(id).value_or(std::vector<UnitContainer>{})) {
            units.emplace_back(unit.armyID, unit.unitRank);
        }
        return units;
    }
    std::vector<std::string> Errors() { return logs.Sink().Lines(engine::LogLevel::Error); }
};

}  // namespace testing_support
