/*
 * Keeps one runner component alive and starts routines on it, either plainly or under a string
 * key. A keyed routine is wrapped in a coroutine that forgets the key when the inner routine ends,
 * while an explicit stop removes the key itself. The key map is static and lives apart from the
 * runner, so the two have to be kept in step.
 */
#include "game/core/RoutineRunner.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/Exceptions.h"

namespace TarnWick {

RoutineRunner::RunningMan* RoutineRunner::Instance() {
    if (runner.Get() == nullptr && !RunningMan::ApplicationHasQuit()) {
        engine::World* world = engine::World::Current();
        if (world == nullptr) return nullptr;
        if (RunningMan* existing = world->FindObjectOfType<RunningMan>()) {
            runner = existing;
        } else {
            // Keys left from an earlier runner refer to routines that ended with it. An existing
            // runner found above keeps its keys.
            registeredRoutines.clear();
            engine::GameObject* go = world->CreateGameObject("RoutineRunner");
            go->SetHiddenInHierarchy(true);
            world->DontDestroyOnLoad(go);
            runner = go->AddComponent<RunningMan>();
        }
    }
    return runner.Get();
}

engine::RoutineHandle RoutineRunner::StartRoutine(engine::Routine routine) {
    RunningMan* host = Instance();
    return host != nullptr ? host->StartRoutine(std::move(routine)) : engine::RoutineHandle{};
}

void RoutineRunner::StopRoutine(engine::RoutineHandle handle) {
    if (RunningMan* host = Instance()) host->StopRoutine(handle);
}

bool RoutineRunner::HasRegisteredRoutine(const std::string& _key) { return registeredRoutines.count(_key) > 0; }

engine::RoutineHandle RoutineRunner::StartRegisteredRoutine(const std::string& _key, engine::Routine _routine,
                                                            bool _throwOnDuplicate) {
    if (HasRegisteredRoutine(_key)) {
        if (_throwOnDuplicate) {
            throw OperationCanceledError("The routine runner was asked to start a second routine for the registering "
                                         "object '" + _key + "'");
        }
        StopRegisteredRoutine(_key);
    }
    // Must come before the key is recorded, since making a new runner clears the map.
    RunningMan* host = Instance();
    if (host == nullptr) return {};
    // The key is recorded before the first step runs, so a routine that ends within that step
    // leaves no key behind.
    registeredRoutines[_key] = {};
    engine::RoutineHandle handle = host->StartRoutine(RunRegistered_CR(_key, std::move(_routine)));
    // Looked up again because writing through operator[] would bring back a key the routine has
    // already erased.
    auto it = registeredRoutines.find(_key);
    if (it != registeredRoutines.end()) it->second = handle;
    return handle;
}

bool RoutineRunner::StopRegisteredRoutine(const std::string& _key) {
    auto it = registeredRoutines.find(_key);
    if (it == registeredRoutines.end()) return false;
    engine::RoutineHandle handle = it->second;
    // A stopped wrapper never reaches its own erase, so the key is dropped here.
    registeredRoutines.erase(it);
    if (handle.IsValid()) {
        if (RunningMan* host = Instance()) host->StopRoutine(handle);
    }
    return true;
}

// The key is taken by value because the coroutine outlives the caller's string.
engine::Routine RoutineRunner::RunRegistered_CR(std::string _key, engine::Routine _routine) {
    co_await std::move(_routine);
    registeredRoutines.erase(_key);
}

}  // namespace TarnWick
