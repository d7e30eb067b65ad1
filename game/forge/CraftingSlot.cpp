/*
 * Runs one crafting slot through Locked, Free, Crafting and Completed and mirrors it into the
 * shared save list. Ticks only wait until the crafters provider is ready; the saved record is then
 * loaded once, together with the progress due for the time since it was saved. While crafting,
 * each later tick adds units at the speed of the assigned crafters, recomputes the remaining time
 * and writes the record. A change of crafters recomputes the speed, so the cap for the current
 * resource must be set before crafters are assigned. Reaching the cost completes the slot without
 * releasing its crafters.
 */
#include "game/forge/CraftingSlot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include "game/core/ISaveManager.h"
#include "game/core/Logger.h"
#include "game/core/TimeManager.h"
#include "game/screens/GameResources.h"

namespace {

constexpr std::string_view kTimeFormat = CraftingSlotTimeFormat;
// The remaining time while nothing can progress. Being the largest span, it also keeps Load from
// finishing a slot that has no crafters.
constexpr engine::TimeSpan kLongest{std::numeric_limits<std::int64_t>::max()};

CraftingSlotData LockedRecord(engine::DateTime now) {
    CraftingSlotData record;
    record.LastSavedTime = now;
    return record;
}

}  // namespace

void to_json(engine::Json& json, const CraftingSlotData& data) {
    json = engine::Json::object();
    json["CurrentState"] = engine::ToUnderlying(data.CurrentState);
    json["CraftingResourceId"] = data.CraftingResourceId;
    json["CraftingPercent"] = data.CraftingPercent;
    json["AssignedCrafterUnitsArmyIds"] = data.AssignedCrafterUnitsArmyIds;
    json["LastSavedTime"] = data.LastSavedTime.ToString(kTimeFormat);
}

// Reads leniently: a field that is absent or of the wrong JSON type keeps its default, so one bad
// value does not lose the rest of the record.
void from_json(const engine::Json& json, CraftingSlotData& data) {
    data = CraftingSlotData{};
    if (!json.is_object()) return;
    if (auto it = json.find("CurrentState"); it != json.end() && it->is_number_integer()) {
        const int state = it->get<int>();
        // A number outside 0..3 leaves the slot Locked.
        if (state >= 0 && state <= 3) data.CurrentState = static_cast<CraftingSlotState>(state);
    }
    if (auto it = json.find("CraftingResourceId"); it != json.end() && it->is_number_integer()) {
        data.CraftingResourceId = it->get<int>();
    }
    if (auto it = json.find("CraftingPercent"); it != json.end() && it->is_number()) {
        data.CraftingPercent = it->get<float>();
    }
    if (auto it = json.find("AssignedCrafterUnitsArmyIds"); it != json.end() && it->is_array()) {
        for (const engine::Json& id : *it) {
            if (id.is_number_integer()) data.AssignedCrafterUnitsArmyIds.push_back(id.get<int>());
        }
    }
    if (auto it = json.find("LastSavedTime"); it != json.end() && it->is_string()) {
        const std::string text = it->get<std::string>();
        auto parsed = engine::DateTime::TryParseExact(text, kTimeFormat, engine::DateTimeKind::Local);
        if (!parsed) parsed = engine::DateTime::TryParse(text, engine::DateTimeKind::Local);
        if (parsed) data.LastSavedTime = *parsed;
    }
}

CraftingSlot::CraftingSlot(int index, ISaveManager& saveManager,
                           std::shared_ptr<const IGameResourcesDataRegistry> registry,
                           std::shared_ptr<IGameResourcesInventory> inventory,
                           std::shared_ptr<const ICraftingSettings> settings,
                           std::shared_ptr<const ICraftersProvider> craftersProvider, Clock now)
    : _index(index),
      _saveManager(&saveManager),
      _registry(std::move(registry)),
      _inventory(std::move(inventory)),
      _settings(std::move(settings)),
      _craftersProvider(std::move(craftersProvider)),
      _now(std::move(now)),
      _timeToFinish(kLongest) {
    // Fills the list up to this slot: slot 2 on an empty list adds three locked records.
    auto list = SavedList();
    while (static_cast<int>(list->size()) < _index + 1) list->push_back(LockedRecord(Now()));
}

engine::DateTime CraftingSlot::Now() const { return _now ? _now() : TimeManager::Now(); }

// Const, yet it hands the save manager a new empty list when there is none.
std::shared_ptr<std::vector<CraftingSlotData>> CraftingSlot::SavedList() const {
    auto list = _saveManager->GetJson<std::vector<CraftingSlotData>>(SavedValueName::ForgeSlots);
    if (!list) {
        list = std::make_shared<std::vector<CraftingSlotData>>();
        _saveManager->SetJson(SavedValueName::ForgeSlots, list);
    }
    return list;
}

void CraftingSlot::Refuse(std::string_view message) const {
    Logger::DebugLogError("CraftingSlot",
                          fmt::format("{}. CurrentState: {}, Index: {}", message, engine::EnumName(_state), _index),
                          true);
}

// The state is stored before the handlers run, so a handler that asks State() sees the new one.
// Handlers run even when the state is the same as before.
void CraftingSlot::SetState(CraftingSlotState state) {
    _state = state;
    _onStateChanged.Run(state);
}

void CraftingSlot::Tick(double unscaledDeltaSeconds) {
    if (!_loaded) {
        if (_craftersProvider != nullptr && _craftersProvider->IsInitialized()) Load();
        return;
    }
    if (_state != CraftingSlotState::Crafting) return;
    // At 2 units per period, a frame of 0.5 s adds 2 * 500 / 1000 = 1 unit.
    ProgressStep(_craftingUnitsPerPeriod * static_cast<float>(unscaledDeltaSeconds * 1000.0 / CraftingTickPeriod));
    UpdateTimeToFinish();
    WriteRecord();
}

void CraftingSlot::Load() {
    _loaded = true;
    auto list = SavedList();
    if (static_cast<int>(list->size()) <= _index) return;
    // Copied because AssignCrafter below rewrites this slot's saved record before the progress is
    // restored; a reference into the list could then read the overwritten percent and crafter ids.
    const CraftingSlotData record = (*list)[static_cast<std::size_t>(_index)];
    SetState(record.CurrentState);
    if (record.CraftingResourceId == -1) return;
    std::shared_ptr<const IGameResourceData> resource = _registry ? _registry->GetById(record.CraftingResourceId) : nullptr;
    if (!resource) {
        Logger::DebugLogError("CraftingSlot", fmt::format("Slot {} names resource {}, which the catalogue lacks",
                                                          _index, record.CraftingResourceId));
        if (_state != CraftingSlotState::Locked) SetState(CraftingSlotState::Free);
        return;
    }
    _craftingResource = resource;
    if (_state != CraftingSlotState::Crafting && _state != CraftingSlotState::Completed) return;
    // Must come before AssignCrafter, which applies the cap through UpdateSpeed.
    ComputeSpeedCap();
    const engine::TimeSpan elapsed = Now() - record.LastSavedTime;
    for (int armyId : record.AssignedCrafterUnitsArmyIds) {
        // A crafter the provider does not return is skipped; the slot goes on at the speed of the
        // rest.
        if (std::shared_ptr<ICrafterUnit> unit = _craftersProvider->GetCrafter(armyId)) AssignCrafter(std::move(unit));
    }
    const int cost = resource->CraftingCost();
    // Progress restores in whole units: 0.456 of a cost of 100 gives 45. A completed slot takes
    // the full cost, since its record carries no percent.
    _currentCraftingUnits = _state == CraftingSlotState::Completed
                                ? static_cast<float>(cost)
                                : std::trunc(record.CraftingPercent * static_cast<float>(cost));
    UpdateTimeToFinish();
    if (_state != CraftingSlotState::Crafting) return;
    if (_timeToFinish <= elapsed) {
        FinishCrafting();
    } else {
        // Counts whole periods: 90.7 s away at 2 units per period adds 90 * 2 = 180 units.
        const auto periods = elapsed.Ticks() / (engine::TimeSpan::TicksPerMillisecond * CraftingTickPeriod);
        _currentCraftingUnits += _craftingUnitsPerPeriod * static_cast<float>(periods);
    }
}

// With a minimum of 60 s and a cost of 120, the cap is 120 / 60 = 2 units per period. A minimum of
// 0 gives a cap of 0, which UpdateSpeed ignores.
void CraftingSlot::ComputeSpeedCap() {
    const double minSeconds = _settings->MinTimeForCrafting().TotalSeconds();
    const float periods = static_cast<float>(minSeconds) * 1000.0f / static_cast<float>(CraftingTickPeriod);
    _maxCraftingSpeed = periods > 0.0f && _craftingResource
                            ? static_cast<float>(_craftingResource->CraftingCost()) / periods
                            : 0.0f;
}

void CraftingSlot::UpdateSpeed() {
    float speed = 0.0f;
    for (const auto& [power, count] : _countOfCraftingPower) {
        // Units per second can stand as units per period because a period is 1000 ms. Two crafters
        // at 3 units each give 6, before the cap.
        speed += static_cast<float>(_settings->GetUnitsPerSecondForPower(power)) * static_cast<float>(count);
    }
    if (_maxCraftingSpeed > 0.0f && speed > _maxCraftingSpeed) speed = _maxCraftingSpeed;
    _craftingUnitsPerPeriod = speed;
    UpdateTimeToFinish();
}

void CraftingSlot::UpdateTimeToFinish() {
    if (_craftingUnitsPerPeriod <= 0.0f || !_craftingResource) {
        _timeToFinish = kLongest;
    } else {
        // Progress is cut to whole units: a cost of 100 with 45.6 done leaves 55, which at 2 units
        // per period is 27500 ms.
        const int remaining = _craftingResource->CraftingCost() - static_cast<int>(_currentCraftingUnits);
        _timeToFinish = remaining < 1 ? engine::TimeSpan::Zero()
                                      : engine::TimeSpan::FromMilliseconds(std::round(
                                            static_cast<double>(remaining) / _craftingUnitsPerPeriod * 1000.0));
    }
    _onTimeChanged.Run(_timeToFinish);
}

// Without a resource the cost is 0, so the percent stays 0 and nothing completes. The percent is
// clamped to 0..1, but the units themselves may run past the cost.
void CraftingSlot::ProgressStep(float amount) {
    _currentCraftingUnits += amount;
    const int cost = _craftingResource ? _craftingResource->CraftingCost() : 0;
    _completePercent = cost > 0 ? std::clamp(_currentCraftingUnits / static_cast<float>(cost), 0.0f, 1.0f) : 0.0f;
    if (cost > 0 && _currentCraftingUnits >= static_cast<float>(cost)) FinishCrafting();
}

void CraftingSlot::AddCraftingUnits(float unitsToAdd) {
    ProgressStep(unitsToAdd);
    WriteRecord();
}

void CraftingSlot::AddCraftingUnits(engine::TimeSpan timeToSpend) {
    // Converts time at the current speed: 10 s at 2 units per period adds 20 units, and a slot
    // without crafters gains nothing.
    ProgressStep(_craftingUnitsPerPeriod * static_cast<float>(timeToSpend.TotalMilliseconds() / CraftingTickPeriod));
    WriteRecord();
}

bool CraftingSlot::AssignCrafter(std::shared_ptr<ICrafterUnit> crafterUnit) {
    if (!crafterUnit) return false;
    // Tested before the duplicate check, so a full slot refuses even a unit it already holds.
    if (static_cast<int>(_assignedCrafterUnits.size()) >= MaxUnitsToAssign) return false;
    const bool already = std::any_of(_assignedCrafterUnits.begin(), _assignedCrafterUnits.end(),
                                      [&](const auto& u) { return u->ArmyId() == crafterUnit->ArmyId(); });
    // A unit that is already here is notified again and the call succeeds, but it is not counted
    // twice, so the speed does not rise.
    crafterUnit->OnAssignToCraft();
    if (!already) {
        ++_countOfCraftingPower[crafterUnit->CraftingPower()];
        _assignedCrafterUnits.push_back(std::move(crafterUnit));
    }
    UpdateSpeed();
    WriteRecord();
    return true;
}

void CraftingSlot::ReleaseCrafter(const ICrafterUnit& crafterUnit) {
    auto it = std::find_if(_assignedCrafterUnits.begin(), _assignedCrafterUnits.end(),
                           [&](const auto& u) { return u->ArmyId() == crafterUnit.ArmyId(); });
    if (it == _assignedCrafterUnits.end()) return;
    // Keeps the unit alive after the erase drops the slot's own reference; crafterUnit may refer
    // to that same object.
    std::shared_ptr<ICrafterUnit> unit = *it;
    _assignedCrafterUnits.erase(it);
    unit->OnReleaseFromCraft();
    auto power = _countOfCraftingPower.find(unit->CraftingPower());
    if (power != _countOfCraftingPower.end() && --power->second <= 0) _countOfCraftingPower.erase(power);
    UpdateSpeed();
    // A cancel in progress releases every crafter itself; cancelling again from here would raise the
    // state change twice.
    if (_state == CraftingSlotState::Crafting && _assignedCrafterUnits.empty() && !_cancelling) CancelCrafting();
    WriteRecord();
}

void CraftingSlot::ReleaseAll() {
    // ReleaseCrafter erases from the member list, which would invalidate a loop running over it.
    const auto copy = _assignedCrafterUnits;
    for (const auto& unit : copy) ReleaseCrafter(*unit);
}

void CraftingSlot::StartCrafting(std::shared_ptr<const IGameResourceData> resourceData,
                                 std::shared_ptr<ICrafterUnit> crafterUnit) {
    // A cost of 0 is refused because progress is measured against the cost, and ProgressStep does
    // not complete such an item.
    if (_state != CraftingSlotState::Free || !resourceData || resourceData->CraftingCost() == 0) {
        Refuse("Invalid try to start crafting");
        return;
    }
    _craftingResource = std::move(resourceData);
    ComputeSpeedCap();
    _currentCraftingUnits = 0.0f;
    _completePercent = 0.0f;
    SetState(CraftingSlotState::Crafting);
    AssignCrafter(std::move(crafterUnit));
    WriteRecord();
}

void CraftingSlot::CancelCrafting() {
    if (_state != CraftingSlotState::Crafting) {
        Refuse("Unable cancel not started crafting");
        return;
    }
    _cancelling = true;
    ReleaseAll();
    _cancelling = false;
    _currentCraftingUnits = 0.0f;
    _completePercent = 0.0f;
    SetState(CraftingSlotState::Free);
    WriteRecord();
}

// Does not look at the progress, so a direct call completes a crafting slot at once. The resource
// is kept because CollectCraftingResult needs it to hand out the item.
void CraftingSlot::FinishCrafting() {
    if (_state != CraftingSlotState::Crafting) {
        Refuse("Unable finish not started crafting");
        return;
    }
    SetState(CraftingSlotState::Completed);
    WriteRecord();
}

void CraftingSlot::CollectCraftingResult() {
    if (_state != CraftingSlotState::Completed) {
        Refuse("Unable collect result from not completed crafting");
        return;
    }
    // The item is added before the state changes, so state handlers run after the inventory has
    // received it.
    if (_craftingResource && _inventory) _inventory->AddResources(*_craftingResource, 1, GameResourceReceiptSource::Forge);
    _craftingResource = nullptr;
    SetState(CraftingSlotState::Free);
    ReleaseAll();
    _currentCraftingUnits = 0.0f;
    _completePercent = 0.0f;
    WriteRecord();
}

void CraftingSlot::Unlock() {
    if (_state != CraftingSlotState::Locked) {
        Refuse("Unable unlock not locked crafting slot");
        return;
    }
    SetState(CraftingSlotState::Free);
    WriteRecord();
}

void CraftingSlot::WriteRecord() {
    CraftingSlotData record;
    record.CurrentState = _state;
    record.CraftingResourceId = _craftingResource ? _craftingResource->Id() : -1;
    const int cost = _craftingResource ? _craftingResource->CraftingCost() : 0;
    // Progress and crafter ids are saved only while crafting: 30 of 120 units are stored as 0.25,
    // which Load multiplies by the cost again.
    if (_state == CraftingSlotState::Crafting && cost > 0) {
        record.CraftingPercent = _currentCraftingUnits / static_cast<float>(cost);
        for (const auto& unit : _assignedCrafterUnits) record.AssignedCrafterUnitsArmyIds.push_back(unit->ArmyId());
    }
    record.LastSavedTime = Now();
    auto list = SavedList();
    while (static_cast<int>(list->size()) < _index + 1) list->push_back(LockedRecord(Now()));
    (*list)[static_cast<std::size_t>(_index)] = std::move(record);
    _saveManager->SetJson(SavedValueName::ForgeSlots, list);
}
