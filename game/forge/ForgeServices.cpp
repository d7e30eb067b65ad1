/*
 * Runs the forge's rules: how many slots exist, when they open, what speeding up costs and when
 * resources unlock. Remote config supplies the tunable values, and those that cannot be used give
 * way to built-in ones. Campaign advances arrive through the level adapter and reach two
 * listeners: the slot unlocker, which opens slots through the crafting manager and saves how many
 * levels it has paid out, and the resource locker, which announces resources to a queue. Purchases
 * act on the same slots but leave that saved count alone. The listeners capture this, so their
 * destructors must unsubscribe.
 */
#include "game/forge/ForgeServices.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "engine/core/Json.h"
#include "engine/core/content/Resources.h"
#include "game/core/ISaveManager.h"
#include "game/core/Logger.h"
#include "game/liveops/RemoteConfig.h"
#include "game/screens/GameResources.h"

namespace {

constexpr int kBuiltInMinTimeSeconds = 60;
constexpr int kBuiltInFinishSecondsPerAd = 900;
constexpr int kBuiltInFinishSecondsPerGem = 60;

// "50, 100,250" -> {50, 100, 250}; nothing when a part is empty or not a whole number.
std::optional<std::vector<int>> ParseLevelList(std::string text) {
    // Only the space character is removed; a tab or any other stray character makes the whole list
    // unreadable.
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    std::vector<int> levels;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The end check rejects a part such as "50x", where the number stops early, and the error
        // check rejects a number too large for int. An empty text or a trailing comma leaves an
        // empty part, so both are refused too. Negative numbers pass.
        if (part.empty() || error != std::errc() || end != part.data() + part.size()) return std::nullopt;
        levels.push_back(value);
        if (comma == std::string::npos) return levels;
        start = comma + 1;
    }
}

// Gives the first member whose name matches without regard to letter case, or null. The pointer
// leads into the given object and is valid only as long as that object is.
const engine::Json* MemberIgnoringCase(const engine::Json& object, std::string_view name) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        if (key.size() == name.size() &&
            std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) {
                // The casts matter because tolower is undefined for negative values, which a plain
                // char can hold.
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            })) {
            return &*it;
        }
    }
    return nullptr;
}

}  // namespace

// --- settings ---

CraftingSettings::CraftingSettings(const IRemoteConfig& remoteConfig, int minTimeForCraftingInSeconds,
                                   std::vector<int> pointsPerSecondFromUnitsPower, int finishSecondsPerAd,
                                   int finishSecondsPerGem)
    : _remoteConfig(&remoteConfig),
      _minTimeForCraftingInSeconds(minTimeForCraftingInSeconds),
      _pointsPerSecondFromUnitsPower(std::move(pointsPerSecondFromUnitsPower)),
      _finishSecondsPerAd(finishSecondsPerAd),
      _finishSecondsPerGem(finishSecondsPerGem) {}

std::shared_ptr<CraftingSettings> CraftingSettings::Load(const IRemoteConfig& remoteConfig,
                                                         std::string_view path) {
    std::optional<engine::TextAsset> asset = engine::Resources::LoadText(path);
    if (!asset) {
        Logger::DebugLogError("CraftingSettings", fmt::format("Could not load \"{}\"; built-in values", path));
        // An empty object takes the normal parsing path, where each missing value falls back to
        // its built-in one.
        return FromText(remoteConfig, "{}", path);
    }
    return FromText(remoteConfig, asset->text, path);
}

std::shared_ptr<CraftingSettings> CraftingSettings::FromText(const IRemoteConfig& remoteConfig,
                                                             std::string_view text, std::string_view what) {
    std::optional<engine::Json> json = engine::TryParseJson(text, what);
    // Each number falls back on its own: a missing, non-integer, zero or negative value yields the
    // built-in one and the others are kept. Text that is not a JSON object yields built-in values
    // throughout.
    auto whole = [&json](const char* name, int builtIn) {
        if (!json || !json->is_object()) return builtIn;
        auto it = json->find(name);
        return it != json->end() && it->is_number_integer() && it->get<int>() > 0 ? it->get<int>() : builtIn;
    };
    std::vector<int> points;
    if (json && json->is_object()) {
        if (auto it = json->find("pointsPerSecondFromUnitsPower"); it != json->end() && it->is_array()) {
            for (const engine::Json& p : *it) {
                // A negative rate becomes 0, so a crafter can add nothing but can never take
                // progress away.
                if (p.is_number_integer()) points.push_back(std::max(0, p.get<int>()));
            }
        }
    }
    if (points.empty()) {
        Logger::DebugLogError("CraftingSettings", fmt::format("\"{}\" has no per-power table; built-in values", what));
        // With this table power 1 gives 1 unit per second, power 2 gives 2, and power 3 or more
        // gives 4.
        points = {1, 2, 4};
    }
    return std::make_shared<CraftingSettings>(remoteConfig, whole("minTimeForCraftingInSeconds", kBuiltInMinTimeSeconds),
                                              std::move(points), whole("finishSecondsPerAd", kBuiltInFinishSecondsPerAd),
                                              whole("finishSecondsPerGem", kBuiltInFinishSecondsPerGem));
}

engine::TimeSpan CraftingSettings::MinTimeForCrafting() const { return engine::TimeSpan(0, 0, _minTimeForCraftingInSeconds); }
engine::TimeSpan CraftingSettings::FinishTimePerAd() const { return engine::TimeSpan(0, 0, _finishSecondsPerAd); }
engine::TimeSpan CraftingSettings::FinishTimePerGem() const { return engine::TimeSpan(0, 0, _finishSecondsPerGem); }

// Asks the remote config on each call and accepts 0 to 64, both included. The crafting manager
// asks once, in its constructor, so a later change does not add or remove slots there.
int CraftingSettings::TotalSlots() const {
    const int slots = _remoteConfig->GetInt(RemoteParameter::Forge_TotalSlots);
    if (slots >= 0 && slots <= 64) return slots;
    Logger::DebugLogError("CraftingSettings", fmt::format("Remote Forge_TotalSlots {} refused; using 6", slots));
    return 6;
}

// Position 0 of the table is power 1, and powers outside the table use its nearest end. With {1,
// 2, 4}, power 0 gives 1, power 2 gives 2 and power 9 gives 4.
int CraftingSettings::GetUnitsPerSecondForPower(int power) const {
    if (_pointsPerSecondFromUnitsPower.empty()) return 0;
    const int last = static_cast<int>(_pointsPerSecondFromUnitsPower.size());
    // The clamp needs a table with at least one entry, since its upper bound must not be below 1;
    // the empty check above ensures that.
    return _pointsPerSecondFromUnitsPower[static_cast<std::size_t>(std::clamp(power, 1, last) - 1)];
}

// --- crafting manager ---

CraftingManager::CraftingManager(const SlotFactory& factory, const ICraftingSettings& settings) {
    const int total = settings.TotalSlots();
    // A slot's position in the list equals the index given to the factory, and GetUnlockLevel
    // relies on this order.
    for (int index = 0; index < total; ++index) _craftingSlots.push_back(factory(index));
}

// Opens the locked slot with the lowest index. False means that no slot was locked and nothing
// changed.
bool CraftingManager::TryToUnlockNewSlot() {
    for (const auto& slot : _craftingSlots) {
        if (slot->State() != CraftingSlotState::Locked) continue;
        slot->Unlock();
        return true;
    }
    return false;
}

void CraftingManager::Tick(double unscaledDeltaSeconds) {
    for (const auto& slot : _craftingSlots) slot->Tick(unscaledDeltaSeconds);
}

// --- slot unlocker ---

CraftingSlotsUnlocker::CraftingSlotsUnlocker(const IRemoteConfig& remoteConfig,
                                             std::shared_ptr<ICraftingManager> craftingManager,
                                             ISaveManager& saveManager,
                                             std::shared_ptr<ILevelManagerForgeAdapter> levelAdapter)
    : _craftingManager(std::move(craftingManager)), _saveManager(&saveManager), _levelAdapter(std::move(levelAdapter)) {
    const std::string text = remoteConfig.GetString(RemoteParameter::Forge_SlotUnlockLevelList);
    if (auto levels = ParseLevelList(text)) {
        _levelsToUnlockSlots = std::move(*levels);
    } else {
        Logger::DebugLogError("CraftingSlotsUnlocker",
                              fmt::format("Remote Forge_SlotUnlockLevelList \"{}\" cannot be read; using the built-in list",
                                          text),
                              true);
        // The dereference is sound because this fixed text always parses.
        _levelsToUnlockSlots = *ParseLevelList("50,100,250,500,750,1000");
    }
    // Advances that come before the first check are ignored. Nothing is lost, because that check
    // reads the campaign index as it stands then.
    _subscription = _levelAdapter->AddOnMovedToNextCampingLevel([this] {
        if (_firstCheckDone) Check();
    });
}

// The handler captures this, so it must not stay registered once the unlocker is gone.
CraftingSlotsUnlocker::~CraftingSlotsUnlocker() { _levelAdapter->RemoveOnMovedToNextCampingLevel(_subscription); }

void CraftingSlotsUnlocker::Tick() {
    if (_firstCheckDone) return;
    const auto& slots = _craftingManager->CraftingSlots();
    // Waits until every slot has loaded, because the check picks slots by their Locked state. With
    // no slots at all the condition holds at once.
    if (!std::all_of(slots.begin(), slots.end(), [](const auto& slot) { return slot->IsLoaded(); })) return;
    // Set before the check so that later frames return early and campaign advances start to
    // trigger checks themselves.
    _firstCheckDone = true;
    Check();
}

// Compares the levels reached with the count already paid out and opens one slot for each level in
// between. With levels 50, 100, 250 and index 120, reached is 2; if the saved count is 1, one slot
// opens and 2 is saved. Running it again at the same index changes nothing.
void CraftingSlotsUnlocker::Check() {
    const int index = _levelAdapter->CurrentCampaignLevelIndex();
    int reached = 0;
    for (int level : _levelsToUnlockSlots) {
        // Stopping at the first level above the index requires the list to be in ascending order.
        if (level > index) break;
        ++reached;
    }
    const int opened = _saveManager->GetInt(SavedValueName::UnlockedCraftingSlotsCount);
    // A saved count above the reached one, for instance after the remote levels were raised, is
    // left as it is, and no slot is locked again.
    if (reached <= opened) return;
    // Opens the next locked slots, not fixed indices, so a slot bought with gems earlier does not
    // use up a level's reward.
    for (int i = opened; i < reached; ++i) (void)_craftingManager->TryToUnlockNewSlot();
    _saveManager->SetInt(SavedValueName::UnlockedCraftingSlotsCount, reached);
    _saveManager->Save();
}

// Predicts the level that will open a slot, or -1 when the index is out of range, the slot is not
// locked, or the list has too few levels left. At index 120 with levels 50, 100, 250, 500 and
// slots 2 and 3 locked, slot 2 opens at 250 and slot 3 at 500.
int CraftingSlotsUnlocker::GetUnlockLevel(int slotIndex) const {
    const auto& slots = _craftingManager->CraftingSlots();
    if (slotIndex < 0 || slotIndex >= static_cast<int>(slots.size())) return -1;
    if (slots[static_cast<std::size_t>(slotIndex)]->State() != CraftingSlotState::Locked) return -1;
    // Counts the locked slots before this one, since each of them takes an upcoming level first.
    int k = 0;
    for (int i = 0; i < slotIndex; ++i) {
        if (slots[static_cast<std::size_t>(i)]->State() == CraftingSlotState::Locked) ++k;
    }
    const int index = _levelAdapter->CurrentCampaignLevelIndex();
    for (int level : _levelsToUnlockSlots) {
        // Levels already reached have given their slot, so they are skipped without lowering k.
        if (level <= index) continue;
        if (k == 0) return level;
        --k;
    }
    return -1;
}

// --- purchases ---

ForgePurchasesManager::ForgePurchasesManager(const IRemoteConfig& remoteConfig,
                                             std::shared_ptr<ICraftingManager> craftingManager,
                                             std::shared_ptr<IInventoryManagerForgeAdapter> inventory,
                                             std::shared_ptr<IAdManagerForgeAdapter> ads,
                                             std::shared_ptr<const ICraftingSettings> settings)
    : _unlockNewSlotCost(remoteConfig.GetInt(RemoteParameter::Forge_UnlockSlotCost)),
      _craftingManager(std::move(craftingManager)),
      _inventory(std::move(inventory)),
      _ads(std::move(ads)),
      _settings(std::move(settings)) {
    // Accepts 0 to 1,000,000, both included. A negative cost must not get through, as any balance
    // would cover it.
    if (_unlockNewSlotCost < 0 || _unlockNewSlotCost > 1'000'000) {
        Logger::DebugLogError("ForgePurchasesManager",
                              fmt::format("Remote Forge_UnlockSlotCost {} refused; using {}", _unlockNewSlotCost,
                                          DefaultUnlockSlotCost));
        _unlockNewSlotCost = DefaultUnlockSlotCost;
    }
}

// Shows a rewarded ad and credits its time only in the success callback. The slot is captured by
// reference, so it has to stay alive until the ad has ended. Either callback may be empty.
void ForgePurchasesManager::SpeedUpCraftingByAd(ICraftingSlot& slot, std::function<void()> successCallback,
                                                std::function<void()> failCallback) {
    // Read before the ad starts, so the reward is the value that applied when the player asked for
    // it.
    const engine::TimeSpan perAd = _settings->FinishTimePerAd();
    _ads->ShowRewarded(
        "energy_free",
        [&slot, perAd, success = std::move(successCallback)] {
            slot.AddCraftingUnits(perAd);
            if (success) success();
        },
        [fail = std::move(failCallback)] {
            Logger::DebugLogError("ForgePurchasesManager", "RV was abandoned before finishing");
            if (fail) fail();
        });
}

// Divides the remaining time by the time one gem buys and drops the fraction, with a minimum of 1
// gem. At 60 seconds per gem, 150 seconds cost 2 gems and 30 seconds cost 1.
int ForgePurchasesManager::GetFinishCraftingCost(const ICraftingSlot& slot) const {
    const double perGem = _settings->FinishTimePerGem().TotalSeconds();
    const double ratio = perGem > 0.0 ? slot.TimeToFinish().TotalSeconds() / perGem
                                      : static_cast<double>(std::numeric_limits<int>::max());
    // Converting a double beyond the int range is undefined, so such a ratio is capped first. A
    // gem time of zero or less also ends up at this cap.
    const int cost = ratio >= static_cast<double>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                                   : static_cast<int>(ratio);
    return cost <= 1 ? 1 : cost;
}

bool ForgePurchasesManager::FinishCraftingByGems(ICraftingSlot& slot, std::function<void()> successCallback) {
    // Paying for a slot that finished or was cancelled meanwhile would buy nothing.
    if (slot.State() != CraftingSlotState::Crafting) {
        Logger::DebugLogError("ForgePurchasesManager",
                              fmt::format("Refused to finish a slot that is {}", engine::EnumName(slot.State())), true);
        return false;
    }
    const int cost = GetFinishCraftingCost(slot);
    // The popup flag is true, so the inventory is asked to tell the player when gems run short.
    if (!_inventory->HasEnoughCurrency(cost, Currency::Gems, true)) return false;
    // The slot is finished only after the gems are really taken; a refused removal leaves it
    // crafting and skips the callback.
    if (!_inventory->RemoveFromCurrencies(cost, Currency::Gems, CurrencyPlacement::coinPack)) return false;
    slot.FinishCrafting();
    if (successCallback) successCallback();
    return true;
}

bool ForgePurchasesManager::UnlockNewSlotByGems(std::function<void()> successCallback) {
    const auto& slots = _craftingManager->CraftingSlots();
    // Checked before any gems are taken, so a purchase with no slot left to open costs nothing. It
    // is also why the result of the unlock below can be ignored.
    if (std::none_of(slots.begin(), slots.end(),
                     [](const auto& slot) { return slot->State() == CraftingSlotState::Locked; })) {
        Logger::DebugLogError("ForgePurchasesManager", "Refused to sell a slot unlock: no slot is locked", true);
        return false;
    }
    // A purchase does not touch the unlocker's saved count, so later campaign levels still open
    // further slots.
    if (!_inventory->HasEnoughCurrency(_unlockNewSlotCost, Currency::Gems, true)) return false;
    if (!_inventory->RemoveFromCurrencies(_unlockNewSlotCost, Currency::Gems, CurrencyPlacement::coinPack)) {
        return false;
    }
    (void)_craftingManager->TryToUnlockNewSlot();
    if (successCallback) successCallback();
    return true;
}

// --- resource locker ---

GameResourceLocker::GameResourceLocker(const IRemoteConfig& remoteConfig,
                                       std::shared_ptr<const IGameResourcesDataRegistry> registry,
                                       std::shared_ptr<ILevelManagerForgeAdapter> levelAdapter)
    : _registry(std::move(registry)), _levelAdapter(std::move(levelAdapter)) {
    std::string text = remoteConfig.GetString(RemoteParameter::Forge_ResourceUnlockLevelList);
    // An empty parameter counts as an empty list: no overrides and no error logged.
    if (text.empty()) text = "[]";
    std::optional<engine::Json> json = engine::TryParseJson(text, "Forge_ResourceUnlockLevelList");
    if (!json || !json->is_array()) {
        Logger::DebugLogError("GameResourceLocker",
                              fmt::format("Forge_ResourceUnlockLevelList is not a list of unlock records: {}", text), true);
        // No overrides are held after this, so each resource keeps the unlock level from its own
        // data.
        return;
    }
    for (const engine::Json& entry : *json) {
        if (!entry.is_object()) continue;
        const engine::Json* id = MemberIgnoringCase(entry, "Id");
        const engine::Json* level = MemberIgnoringCase(entry, "CustomUnlockOnLevel");
        // A faulty record is skipped by itself, and the remaining ones still apply.
        if (id == nullptr || level == nullptr || !id->is_number_integer() || !level->is_number_integer()) continue;
        // One override per resource: a repeated id replaces the earlier one.
        auto held = std::find_if(_unlockOnLevel.begin(), _unlockOnLevel.end(),
                                 [&](const auto& p) { return p.first == id->get<int>(); });
        if (held != _unlockOnLevel.end()) {
            held->second = level->get<int>();
        } else {
            _unlockOnLevel.emplace_back(id->get<int>(), level->get<int>());
        }
    }
}

GameResourceLocker::~GameResourceLocker() {
    // 0 means Initialize never subscribed, so there is nothing to remove.
    if (_subscription != 0) _levelAdapter->RemoveOnMovedToNextCampingLevel(_subscription);
}

void GameResourceLocker::Initialize() {
    // A second call must not subscribe again, or each unlock would be announced twice.
    if (_subscription != 0) return;
    _subscription = _levelAdapter->AddOnMovedToNextCampingLevel([this] { OnAdvance(); });
}

// A remote override wins over the level in the resource's own data.
int GameResourceLocker::EffectiveLevel(const IGameResourceData& resourceData) const {
    for (const auto& [id, level] : _unlockOnLevel) {
        if (id == resourceData.Id()) return level;
    }
    return resourceData.UnlockOnLevel();
}

// Worked out from the current index at each call and not saved, so it needs neither Initialize nor
// an earlier announcement.
bool GameResourceLocker::IsResourceUnlocked(const IGameResourceData& resourceData) const {
    return _levelAdapter->CurrentCampaignLevelIndex() >= EffectiveLevel(resourceData);
}

void GameResourceLocker::OnAdvance() {
    if (!_registry) return;
    const int index = _levelAdapter->CurrentCampaignLevelIndex();
    for (const auto& resource : _registry->ResourcesDataRegistry()) {
        // Equality, not >=, keeps resources from earlier levels from being announced again. A
        // resource with level 30 is announced on the advance to index 30 and not on the one to 31.
        if (EffectiveLevel(*resource) == index) _onResourceUnlocked.Run(resource);
    }
}

UnlockedGameResourceProvider::UnlockedGameResourceProvider(std::shared_ptr<IGameResourceLocker> locker)
    : _locker(std::move(locker)) {
    // Announcements are queued because a single advance can unlock several resources, while the
    // reader takes them one at a time.
    _subscription = _locker->AddOnResourceUnlocked(
        [this](std::shared_ptr<const IGameResourceData> data) { _unlockQueue.push_back(std::move(data)); });
}

UnlockedGameResourceProvider::~UnlockedGameResourceProvider() { _locker->RemoveOnResourceUnlocked(_subscription); }

// Hands out the oldest unlock and removes it, so each entry is given once. Null means that nothing
// is waiting.
std::shared_ptr<const IGameResourceData> UnlockedGameResourceProvider::TryGetResourceData() {
    if (_unlockQueue.empty()) return nullptr;
    // The pointer is copied before the pop, which destroys the queue's own entry.
    auto data = _unlockQueue.front();
    _unlockQueue.pop_front();
    return data;
}
