/*
 * Joins real slots, settings and inventory to fakes, so that a test steers the army, campaign,
 * wallet, ads and clock by setting plain fields. Open makes a save manager over the shared disk,
 * and MakeSlot builds slots from whatever settings and manager the fixture holds at that moment.
 * Restart writes to the disk and opens a new manager over it. Slots made before a Restart were
 * built with the old manager, so a test makes them again afterwards.
 */
#pragma once
// A forge over an in-memory save store that can be reopened like a new run, a settable clock, a small
// resource catalogue, crafters that record their state, and recording fakes of the adapters.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "game/core/SaveManager.h"
#include "game/forge/ForgeServices.h"
#include "game/liveops/RemoteConfig.h"
#include "tests/support/TestRemoteConfig.h"
#include "game/screens/GameResources.h"

namespace forge_testing {

// Counts its calls, so a test can tell a crafter released once from one released twice or too
// early.
struct FakeCrafter final : ICrafterUnit {
    FakeCrafter(int armyId, int crafterPower) : id(armyId), power(crafterPower) {}
    int id;
    int power;
    int assigned = 0;
    int released = 0;
    [[nodiscard]] int ArmyId() const override { return id; }
    [[nodiscard]] int CraftingPower() const override { return power; }
    void OnAssignToCraft() override { ++assigned; }
    void OnReleaseFromCraft() override { ++released; }
};

// With loaded set to false, slots put off reading their records. An id without an entry gives
// null, which is how a saved crafter that has left the army appears.
struct FakeArmy final : ICraftersProvider {
    bool loaded = true;
    std::map<int, std::shared_ptr<FakeCrafter>> units;
    [[nodiscard]] bool IsInitialized() const override { return loaded; }
    [[nodiscard]] std::shared_ptr<ICrafterUnit> GetCrafter(int armyId) const override {
        auto it = units.find(armyId);
        return it != units.end() ? it->second : nullptr;
    }
};

struct FakeCampaign final : ILevelManagerForgeAdapter {
    int index = 0;
    HandlerList<> moved;
    [[nodiscard]] int CurrentCampaignLevelIndex() const override { return index; }
    int AddOnMovedToNextCampingLevel(std::function<void()> handler) override { return moved.Add(std::move(handler)); }
    void RemoveOnMovedToNextCampingLevel(int id) override { moved.Remove(id); }
    void AdvanceTo(int next) {
        // The index changes before the handlers run, since a handler that reads it during the
        // event must see the new level. Setting index directly moves the campaign without an
        // event.
        index = next;
        moved.Run();
    }
};

// Lists its calls in order, refused ones included, so a test can check that a purchase asks before
// it takes, or that it never asked.
struct FakeWallet final : IInventoryManagerForgeAdapter {
    int gems = 0;
    std::vector<std::string> calls;
    bool HasEnoughCurrency(int amount, Currency, bool popup) override {
        calls.push_back("Has " + std::to_string(amount) + (popup ? " popup" : ""));
        return gems >= amount;
    }
    bool RemoveFromCurrencies(int amount, Currency, CurrencyPlacement placement) override {
        calls.push_back("Remove " + std::to_string(amount) + " " + std::string(engine::EnumName(placement)));
        // A refused removal leaves the gems as they were, though its call is already listed.
        if (gems < amount) return false;
        gems -= amount;
        return true;
    }
};

struct FakeAds final : IAdManagerForgeAdapter {
    bool succeed = true;
    std::vector<std::string> placements;
    void ShowRewarded(const std::string& placementId, std::function<void()> onSuccessful,
                      std::function<void()> onFailed) override {
        placements.push_back(placementId);
        if (succeed) {
            // The answer comes inside ShowRewarded, so the caller's callback has run by the time
            // it returns. An empty callback is skipped, because calling an empty std::function
            // throws.
            if (onSuccessful) onSuccessful();
        } else if (onFailed) {
            onFailed();
        }
    }
};

// The order of the members matters, as they are initialized in the order they are declared: disk
// must come before save, whose Open uses it, and remote before settings.
class ForgeFixture : public ::testing::Test {
protected:
    engine::ScopedLogCapture logs;
    std::shared_ptr<engine::PreferencesDisk> disk = std::make_shared<engine::PreferencesDisk>();
    std::unique_ptr<SaveManager> save = Open();
    testing_support::TestRemoteConfig remote;
    engine::DateTime now = engine::DateTime(2026, 6, 1, 9, 0, 0, engine::DateTimeKind::Local);
    std::shared_ptr<GameResourcesDataRegistry> registry = MakeRegistry();
    std::shared_ptr<FakeArmy> army = std::make_shared<FakeArmy>();
    std::shared_ptr<FakeCampaign> campaign = std::make_shared<FakeCampaign>();
    // Minimum 300 s; powers 1..3 give 1, 2 and 4 units per second; 900 s per ad, 60 s per gem.
    std::shared_ptr<CraftingSettings> settings =
        std::make_shared<CraftingSettings>(remote, 300, std::vector<int>{1, 2, 4}, 900, 60);
    std::shared_ptr<GameResourcesInventory> inventory;

    std::unique_ptr<SaveManager> Open() {
        return std::make_unique<SaveManager>(std::make_shared<engine::InMemoryPreferences>(disk));
    }
    // The tests lean on these numbers: 3 and 7 share level 40, 3 costs 600 and so is capped at 600
    // / 300 = 2 units a second, and starting 11, with cost 0, is refused.
    static std::shared_ptr<GameResourcesDataRegistry> MakeRegistry() {
        return GameResourcesDataRegistry::FromText(
            R"({"resources":[{"id":3,"name":"Spikes","type":"Totem","totemUnitId":52,"craftingCost":600,"unlockOnLevel":40},
                             {"id":7,"name":"Fireball","type":"Ability","abilityId":"fireball","craftingCost":100,"unlockOnLevel":40},
                             {"id":9,"name":"Small","type":"Generic","craftingCost":10,"unlockOnLevel":0},
                             {"id":11,"name":"Relic","type":"Generic","craftingCost":0}]})",
            "test resources");
    }
    [[nodiscard]] std::shared_ptr<const IGameResourceData> Resource(int id) const { return registry->GetById(id); }
    std::shared_ptr<FakeCrafter> Unit(int armyId, int power) {
        auto unit = std::make_shared<FakeCrafter>(armyId, power);
        // A second unit with the same id takes the first one's place in the army.
        army->units[armyId] = unit;
        return unit;
    }
    std::shared_ptr<CraftingSlot> MakeSlot(int index) {
        // Made at first use and then shared by later slots, so a test can write saved data before
        // the stock is read.
        if (!inventory) inventory = std::make_shared<GameResourcesInventory>(registry, save.get());
        // The clock is a lambda that reads now when it is called, so moving now also reaches slots
        // already made.
        return std::make_shared<CraftingSlot>(index, *save, registry, inventory, settings, army, [this] { return now; });
    }
    // Saves, then reads everything again as the next run of the game would.
    void Restart() {
        save->Save();
        save = Open();
        // The stock was made with the old manager; dropping it lets the next MakeSlot build one
        // from the new.
        inventory.reset();
    }
};

}  // namespace forge_testing
