/*
 * Keeps a map from army id to unit state, fed by army events and direct requests. Until the map is
 * built, one frame after initialisation starts, reads and writes go to a pending list instead.
 * Building fills the map from the two saved values, raises the flag and then moves the pending
 * requests in.
 */
#include "game/battle/UnitStateManager.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "game/battle/ArmyManager.h"
#include "game/core/ISaveManager.h"
#include "game/core/Logger.h"
#include "game/core/MasterManager.h"

namespace {

constexpr std::string_view Tag = "UnitStateManager";

// The saved JSON of a member, or null after a line when it is not JSON. Read as text so that this service
// does not fix the type the army keeps the value as.
nlohmann::json ReadSaved(ISaveManager& save, SavedValueName name) {
    // With exceptions turned off, a parse failure comes back as a discarded value, which is tested
    // below.
    nlohmann::json json = nlohmann::json::parse(save.GetSerializedObject(name), nullptr, false);
    if (json.is_discarded()) {
        Logger::DebugLogError(Tag, "The saved " + std::string(engine::EnumName(name)) + " is not JSON.");
        return nullptr;
    }
    return json;
}

}  // namespace

UnitStateManager::UnitStateManager(std::shared_ptr<ISaveManager> saveManager, ArmyManager* army)
    : _saveManager(std::move(saveManager)) {
    if (army == nullptr) army = MasterManager::ArmyManager();
    _army = army;
    if (army == nullptr) return;
    // The handlers capture this object, so their ids are kept for the destructor to remove them.
    _addedHandler = army->OnAddedToArmy.Add([this](int armyId) { OnAddedToArmy(armyId); });
    _removedHandler = army->OnRemovedFromArmy.Add([this](int armyId) { OnRemovedFromArmy(armyId); });
}

UnitStateManager::~UnitStateManager() {
    // Cancelling the token tells a pending initialisation not to touch this object once it is
    // gone.
    _lifetime.Cancel();
    if (ArmyManager* army = _army.Get()) {
        army->OnAddedToArmy.Remove(_addedHandler);
        army->OnRemovedFromArmy.Remove(_removedHandler);
    }
}

void UnitStateManager::Initialize() {
    engine::Task<void> running = InitializeAsync(this, _lifetime.Token());
    (void)running;  // it ends on its own the next frame
}

engine::Task<void> UnitStateManager::InitializeAsync(UnitStateManager* self, engine::CancellationToken token) {
    // The army is initialised and saved in the start-up frame; its saved values are read after it.
    co_await engine::NextFrameAsync(token);
    // Checked before self is used, because the manager may have been destroyed during the wait.
    if (token.IsCancellationRequested()) co_return;
    self->BuildStates();
}

void UnitStateManager::BuildStates() {
    _unitsStates.clear();
    const nlohmann::json army = ReadSaved(*_saveManager, SavedValueName::ArmyInventory);
    const nlohmann::json formation = ReadSaved(*_saveManager, SavedValueName::CurrentFormation);
    std::vector<int> placed;
    // When the formation is not an array, nothing counts as placed and each unit found in the army
    // starts as Free.
    if (formation.is_array()) {
        for (const nlohmann::json& record : formation) {
            if (const std::optional<int> armyId = engine::JsonIntMember(record, "armyID")) placed.push_back(*armyId);
        }
    }
    if (army.is_object()) {
        // Each key holds an array of unit records. With army ids 4 and 7 saved and only 7 in the
        // formation, 4 becomes Free and 7 OnField. Records without a readable id are skipped.
        for (const auto& [unitId, units] : army.items()) {
            if (!units.is_array()) continue;
            for (const nlohmann::json& unit : units) {
                const std::optional<int> readId = engine::JsonIntMember(unit, "armyID");
                if (!readId) continue;
                const int armyId = *readId;
                const bool onField = std::find(placed.begin(), placed.end(), armyId) != placed.end();
                _unitsStates[armyId] = onField ? UnitInArmyState::OnField : UnitInArmyState::Free;
            }
        }
    }
    _isInitialized = true;
    // Applied after the saved states so that a request wins over them: if 7 was saved on the field
    // but another state was asked for, the request stays.
    for (const auto& [armyId, state] : _preInitRequests) _unitsStates[armyId] = state;
    _preInitRequests.clear();
}

void UnitStateManager::SetUnitState(int armyId, UnitInArmyState state) {
    if (_isInitialized) {
        _unitsStates[armyId] = state;
        return;
    }
    // Overwriting in place keeps one entry per id, so the lookup before initialisation can return
    // the first match.
    for (auto& request : _preInitRequests) {
        if (request.first == armyId) {
            request.second = state;
            return;
        }
    }
    _preInitRequests.emplace_back(armyId, state);
}

UnitInArmyState UnitStateManager::GetUnitState(int armyId) const {
    if (_isInitialized) {
        auto it = _unitsStates.find(armyId);
        return it != _unitsStates.end() ? it->second : UnitInArmyState::Free;
    }
    for (const auto& [id, state] : _preInitRequests) {
        if (id == armyId) return state;
    }
    return UnitInArmyState::Free;
}

void UnitStateManager::OnAddedToArmy(int armyId) { SetUnitState(armyId, UnitInArmyState::Free); }

void UnitStateManager::OnRemovedFromArmy(int armyId) {
    if (_isInitialized) {
        // Erased rather than set to Free, though a later lookup of the id still answers Free.
        _unitsStates.erase(armyId);
        return;
    }
    // Not in the map yet: a pending request for it would bring the sold unit back at initialisation.
    std::erase_if(_preInitRequests, [armyId](const auto& request) { return request.first == armyId; });
}
