/*
 * Keeps ready-made squads per unit id, in one set of lists for ordinary units and one for bosses,
 * and lends them out instead of building them in battle. A squad's active flag is the only record
 * of a loan: an inactive one is free. Needs works out the wanted counts, which Initialise and
 * UpdatePool turn into new squads or trims. Trimmed squads leave their list at once but wait in
 * deletionQueue until TriggerCull starts the routine that destroys them. Trims blocked by lent
 * squads are remembered and tried again by TriggerCull.
 */
#include "game/battle/AnimalPool.h"

#include <algorithm>
#include <cassert>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/core/content/Resources.h"
#include "game/battle/ArmyManager.h"
#include "game/battle/UnitPrefabContainer.h"
#include "game/core/Logger.h"
#include "game/core/SettingsFile.h"
#include "game/progression/LevelManager.h"
#include "game/units/AnimalsContainer.h"
#include "game/units/UnitEnvironment.h"
#include "game/units/UnitFactory.h"

namespace {

// The one registered pool, held by handle: once that pool is destroyed, Get gives null and another
// pool can take its place.
engine::Handle<AnimalPool>& Registered() {
    static engine::Handle<AnimalPool> registered;
    return registered;
}

// Also serves as the predicate for the counting and searching algorithms below. A destroyed squad
// is not free.
bool IsFree(const engine::Handle<UnitPrefabContainer>& handle) {
    const UnitPrefabContainer* squad = handle.Get();
    return squad != nullptr && !squad->GetGameObject().ActiveSelf();
}

// A squad destroyed by someone else is no squad of the list any more.
void DropGone(std::vector<engine::Handle<UnitPrefabContainer>>& list) {
    std::erase_if(list, [](const engine::Handle<UnitPrefabContainer>& h) { return h.Get() == nullptr; });
}

}  // namespace

AnimalPool::AnimalPool() { SkipFrameCallbacks(); }

AnimalPool::~AnimalPool() = default;

// Returns the registered pool, or else searches the current world and registers and initialises
// what it finds. Gives null without a world or a pool in it, so callers must check.
AnimalPool* AnimalPool::Instance() {
    if (AnimalPool* pool = Registered().Get()) return pool;
    engine::World* world = engine::World::Current();
    AnimalPool* found = world != nullptr ? world->FindObjectOfType<AnimalPool>(true) : nullptr;
    if (found == nullptr) return nullptr;
    // Registered before Initialise, so a call to Instance during the filling would return this
    // pool and not start a second one.
    Registered() = found;
    found->Initialise();
    return found;
}

void AnimalPool::Construct(std::shared_ptr<engine::di::Container> diContainer) {
    _diContainer = std::move(diContainer);
    // The factory holds the container it was made with; dropping it makes Factory build a new one
    // with the new container on next use.
    _factory.reset();
}

void AnimalPool::Awake() {
    // A second pool destroys its own game object and leaves the registration and its settings
    // alone.
    if (AnimalPool* other = Registered().Get(); other != nullptr && other != this) {
        engine::World::Destroy(&GetGameObject());
        return;
    }
    Registered() = this;
    LoadSettings();
}

void AnimalPool::LoadSettings() {
    std::optional<engine::Json> json = LoadSettingsObject(*this, SettingsPath);
    if (!json) return;
    ReadSettingInt(*this, *json, SettingsPath, "increaseByAtCapacity", increaseByAtCapacity, 1);
    ReadSettingInt(*this, *json, SettingsPath, "increaseByAtCapacityBoss", increaseByAtCapacityBoss, 1);
    ReadSettingInt(*this, *json, SettingsPath, "poolMaximum", poolMaximum, 0);
}

// ---------------------------------------------------------------- sizing

std::pair<AnimalPool::Requirements, AnimalPool::Requirements> AnimalPool::Needs() const {
    Requirements units;
    Requirements bosses;
    UnitEnvironment& env = Environment();
    if (const ArmyManager* army = env.ArmyManager()) {
        for (const auto& [id, count] : army->GetAnimalsNeededInFormation()) units[id] = count;
    }
    if (const LevelManager* levels = env.LevelManager()) {
        for (const auto& [key, count] : levels->GetAnimalsNeededForContainer()) {
            // The cap applies to each level count, not to the formation. std::clamp requires
            // poolMaximum to be no less than 0.
            const int capped = std::clamp(count, 0, poolMaximum);
            if (key.second) {
                bosses[key.first] = capped;
            } else {
                // Adds to what the formation needs: with poolMaximum 4, a formation count of 3 and
                // a level count of 6 give 3 + 4 = 7.
                units[key.first] += capped;
            }
        }
    }
    return {units, bosses};
}

// Gives every catalogue id a list in both pools, then builds the squads missing from them. It only
// grows lists; UpdateForNewContainer also shrinks them.
void AnimalPool::Initialise() {
    Logger::DebugLog(*this, "Initialise");
    deletionQueue.clear();
    if (const AnimalsContainer* catalogue = Environment().AnimalsContainer()) {
        for (int id : catalogue->GetAnimalIDs()) {
            // try_emplace keeps a list that already exists, so repeating Initialise does not lose
            // its squads.
            pool.try_emplace(id);
            bossPool.try_emplace(id);
        }
    }
    const auto [units, bosses] = Needs();
    for (auto [map, needs, isBoss] : {std::tuple{&pool, &units, false}, std::tuple{&bossPool, &bosses, true}}) {
        for (const auto& [id, wanted] : *needs) {
            auto list = map->find(id);
            // A needed id without a list is not in the catalogue, so there is nothing to build it
            // from.
            if (list == map->end()) continue;
            DropGone(list->second);
            const int have = static_cast<int>(list->second.size());
            if (wanted > have) AddSquads(id, isBoss, wanted - have);
        }
    }
}

void AnimalPool::UpdateForNewContainer() {
    const auto [units, bosses] = Needs();
    UpdatePool(false, units);
    UpdatePool(true, bosses);
}

// Brings each list to its wanted size. The pending entry is erased as soon as the size fits,
// otherwise an old target could later trim squads that are needed again.
void AnimalPool::UpdatePool(bool isBossPool, const Requirements& requirements) {
    auto& lists = isBossPool ? bossPool : pool;
    auto& pending = isBossPool ? _pendingBossTrims : _pendingTrims;
    for (auto& [id, list] : lists) {
        DropGone(list);
        auto need = requirements.find(id);
        // An id without a requirement is wanted 0 times, so all its free squads go.
        const int wanted = need != requirements.end() ? need->second : 0;
        const int have = static_cast<int>(list.size());
        if (wanted >= have) {
            pending.erase(id);
            if (wanted > have) AddSquads(id, isBossPool, wanted - have);
        } else if (Trim(list, wanted)) {
            pending.erase(id);
        } else {
            // Too many squads are lent out right now; the target is kept for RetryTrims.
            pending[id] = wanted;
        }
    }
}

void AnimalPool::CullExtraPooledAnimals() {
    OrderedMap<int, int> formation;
    if (const ArmyManager* army = Environment().ArmyManager()) formation = army->GetAnimalsNeededInFormation();
    for (auto& [id, list] : pool) {
        DropGone(list);
        if (list.empty()) continue;
        auto inFormation = formation.find(id);
        // With poolMaximum 4 and 2 in the formation, up to 6 squads stay. Boss lists are not
        // touched here.
        const int allowed = poolMaximum + (inFormation != formation.end() ? inFormation->second : 0);
        if (static_cast<int>(list.size()) <= allowed) continue;
        if (Trim(list, allowed)) {
            _pendingTrims.erase(id);
        } else {
            _pendingTrims[id] = allowed;
        }
    }
}

// Moves free squads from the front of the list to the deletion queue until the size is allowed,
// and returns whether it got there. Lent squads are passed over: of 5 squads with 3 lent and 2
// allowed, both free ones go, 3 remain and the result is false.
bool AnimalPool::Trim(SquadList& list, int allowed) {
    for (auto it = list.begin(); it != list.end() && static_cast<int>(list.size()) > allowed;) {
        if (!IsFree(*it)) {
            ++it;
            continue;
        }
        // Queued before the erase, which invalidates the iterator. Once off the list, the squad
        // can no longer be lent.
        deletionQueue.emplace_back(&it->Get()->GetGameObject());
        it = list.erase(it);
    }
    return static_cast<int>(list.size()) <= allowed;
}

// Repeats the unfinished trims of both pools, since squads lent at the time may have come back.
// Entries that reach their target, or whose list is gone, are dropped.
void AnimalPool::RetryTrims() {
    for (auto [lists, pending] : {std::pair{&pool, &_pendingTrims}, std::pair{&bossPool, &_pendingBossTrims}}) {
        for (auto it = pending->begin(); it != pending->end();) {
            auto list = lists->find(it->first);
            if (list == lists->end()) {
                it = pending->erase(it);
                continue;
            }
            DropGone(list->second);
            it = Trim(list->second, it->second) ? pending->erase(it) : std::next(it);
        }
    }
}

// ---------------------------------------------------------------- deletion

void AnimalPool::TriggerCull() {
    // Comes before the check for an empty queue, because the retries may fill it.
    RetryTrims();
    // One routine at a time is enough: a running one also takes squads queued after it started.
    if (GetWorld().IsRoutineRunning(cullingRoutine) || deletionQueue.empty()) return;
    cullingRoutine = StartRoutine(CullAnimals(this));
}

// Destroys one squad per frame to spread the cost, so 5 queued squads take 5 frames.
engine::Routine AnimalPool::CullAnimals(AnimalPool* self) {
    Logger::DebugLog(*self, fmt::format("Culling {} animals from animal pool.", self->deletionQueue.size()));
    while (!self->deletionQueue.empty()) {
        engine::Handle<engine::GameObject> next = self->deletionQueue.front();
        self->deletionQueue.pop_front();
        // The squad may have been destroyed elsewhere while it waited in the queue.
        if (engine::GameObject* go = next.Get()) engine::World::Destroy(go);
        // Leaves without waiting another frame, so the routine handle is cleared right after the
        // last squad.
        if (self->deletionQueue.empty()) break;
        co_await engine::NextFrame();
    }
    self->cullingRoutine = {};
}

// Deactivating a lent squad is what returns it, so afterwards every living squad of both pools is
// free.
void AnimalPool::DisableAll() {
    for (auto* lists : {&pool, &bossPool}) {
        for (auto& [id, list] : *lists) {
            for (const auto& handle : list) {
                UnitPrefabContainer* squad = handle.Get();
                if (squad != nullptr && squad->GetGameObject().ActiveSelf()) squad->GetGameObject().SetActive(false);
            }
        }
    }
}

// ---------------------------------------------------------------- lending

UnitPrefabContainer* AnimalPool::GetAnimalFromPool(int id, int rank) {
    if (!pool.contains(id)) {
        Logger::DebugLog(*this, "Animal pool doesn't contain " + std::to_string(id));
        (void)TryAddToAnimalPool(id);
        if (!pool.contains(id)) {
            Logger::DebugLogError(*this,
                                  fmt::format("Can't get animal with ID {} from pool, make sure it exists.", id));
            return nullptr;
        }
    }
    if (knownLoans) {
        // A loan beyond the known ones, of a unit whose unlent squads were left out, would find no squad
        // where one used to wait: the battle would no longer be the one it was.
        const auto known = knownLoans->find(id);
        // Counts this loan first: with 2 known loans the third call is beyond. An id missing from
        // knownLoans has 0, so its first loan already is.
        const bool beyond = ++_loansMade[id] > (known != knownLoans->end() ? known->second : 0);
        if (beyond && _leftOut.contains(id)) {
            Logger::DebugLogError(*this, fmt::format("Unit {} was lent more often than announced", id));
            assert(!"a squad left out of the pool was asked for");
        }
    }
    SquadList& list = pool[id];
    DropGone(list);
    UnitPrefabContainer* lastFree = nullptr;
    for (const auto& handle : list) {
        if (!IsFree(handle)) continue;
        UnitPrefabContainer* squad = handle.Get();
        if (squad->Rank() == rank) return squad;
        lastFree = squad;
    }
    if (lastFree != nullptr) return lastFree;
    Logger::DebugLog(*this, "Animal pool " + std::to_string(id) + " has reached capacity, increasing size by " +
                                std::to_string(increaseByAtCapacity));
    return IncreasePoolSize(id);
}

// Takes the first free boss whatever its rank. Unlike GetAnimalFromPool, it does not try to build
// for an id without a list.
UnitPrefabContainer* AnimalPool::GetBossFromPool(int id) {
    auto found = bossPool.find(id);
    if (found == bossPool.end()) {
        Logger::DebugLogError(*this, fmt::format("Boss pool doesn't contain boss with ID {}.", id));
        return nullptr;
    }
    DropGone(found->second);
    for (const auto& handle : found->second) {
        if (IsFree(handle)) return handle.Get();
    }
    Logger::DebugLog(*this, "Boss pool " + std::to_string(id) + " has reached capacity, increasing size by " +
                                std::to_string(increaseByAtCapacityBoss));
    return IncreaseBossPoolSize(id);
}

// Adds one squad only when the id has none free. False means either that a free one was there or
// that none could be built.
bool AnimalPool::TryAddToAnimalPool(int animalID) {
    if (auto found = pool.find(animalID); found != pool.end()) {
        if (std::any_of(found->second.begin(), found->second.end(), IsFree)) return false;
    }
    UnitPrefabContainer* squad = InstatiateAnimal(animalID, false);
    if (squad == nullptr) return false;
    if (!pool.contains(animalID)) {
        Logger::DebugLogError(*this, fmt::format("No pool initialized for animal {}.", animalID));
    }
    // Creates the list if the id had none, which is how GetAnimalFromPool gains an id missing from
    // the pool.
    pool[animalID].emplace_back(squad);
    return true;
}

void AnimalPool::AddToAnimalPool(std::span<const int> animalIDs) {
    for (int id : animalIDs) (void)TryAddToAnimalPool(id);
}

UnitPrefabContainer* AnimalPool::IncreasePoolSize(int id) { return AddSquads(id, false, increaseByAtCapacity); }

UnitPrefabContainer* AnimalPool::IncreaseBossPoolSize(int id) {
    return AddSquads(id, true, increaseByAtCapacityBoss);
}

// Appends up to count squads and returns the first one built, or null if none was. Stops at the
// first failure, as the same id would fail again.
UnitPrefabContainer* AnimalPool::AddSquads(int id, bool isBoss, int count) {
    UnitPrefabContainer* first = nullptr;
    SquadList& list = (isBoss ? bossPool : pool)[id];
    for (int i = 0; i < count; ++i) {
        // The first squad is never skipped, because the lending callers need one to return.
        if (!isBoss && i > 0 && knownLoans && SkipUnlentSquad(id, list)) continue;
        UnitPrefabContainer* squad = InstatiateAnimal(id, isBoss);
        if (squad == nullptr) break;
        list.emplace_back(squad);
        if (first == nullptr) first = squad;
    }
    return first;
}

// Decides whether a squad may stay unbuilt. With 3 known loans, 2 squads in the list and a growth
// of 5, the first is built, the list reaches 3 and the other 4 are skipped.
bool AnimalPool::SkipUnlentSquad(int id, const SquadList& list) {
    const auto loans = knownLoans->find(id);
    const int lent = loans != knownLoans->end() ? loans->second : 0;
    // Every squad of the list is lent or will be: a further one is built only while loans remain.
    if (static_cast<int>(list.size()) < lent) return false;
    const AnimalsContainer* catalogue = Environment().AnimalsContainer();
    const UnitData* entry = catalogue != nullptr ? catalogue->FindAnimal(id) : nullptr;
    if (entry == nullptr) return false;
    Factory().SkipSquad(*entry, false);
    // Remembered so that GetAnimalFromPool can report a loan that might have needed this squad.
    _leftOut.insert(id);
    return true;
}

UnitPrefabContainer* AnimalPool::InstatiateAnimal(int id, bool isBoss) {
    const AnimalsContainer* catalogue = Environment().AnimalsContainer();
    const UnitData* entry = catalogue != nullptr ? catalogue->FindAnimal(id) : nullptr;
    if (entry == nullptr) {
        Logger::DebugLogError(*this, fmt::format("No squad template for unit {}; no squad made.", id));
        return nullptr;
    }
    UnitPrefabContainer& squad =
        Factory().BuildSquad(GetWorld(), *entry, GetTransform().Position(), isBoss, &GetGameObject());
    squad.Construct(returnTotemResource);
    // Inactive means free, so the new squad can be lent as soon as it is in a list.
    squad.GetGameObject().SetActive(false);
    return &squad;
}

// ---------------------------------------------------------------- readers

int AnimalPool::PooledCount(int id, bool isBoss) const {
    const auto& lists = isBoss ? bossPool : pool;
    auto found = lists.find(id);
    if (found == lists.end()) return 0;
    // Being const, this cannot drop destroyed squads from the list, so it leaves them out of the
    // count.
    return static_cast<int>(std::count_if(found->second.begin(), found->second.end(),
                                          [](const auto& h) { return h.Get() != nullptr; }));
}

int AnimalPool::FreeCount(int id, bool isBoss) const {
    const auto& lists = isBoss ? bossPool : pool;
    auto found = lists.find(id);
    if (found == lists.end()) return 0;
    return static_cast<int>(std::count_if(found->second.begin(), found->second.end(), IsFree));
}

UnitEnvironment& AnimalPool::Environment() const {
    return environment ? *environment : *UnitEnvironment::Registry();
}

// Makes the factory on first use and refreshes these two settings on every call, so changing them
// later still takes effect. The environment is handed over only at creation.
UnitFactory& AnimalPool::Factory() {
    if (!_factory) _factory = std::make_unique<UnitFactory>(environment, _diContainer);
    if (unitClasses != nullptr) _factory->unitClasses = unitClasses;
    _factory->leaveOutFirstBodies = leaveOutFirstBodies;
    return *_factory;
}
