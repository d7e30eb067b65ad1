#pragma once
// The engine instance: scenes and their objects, the frame loop, routines and frame hooks. One
// world is current at a time; hosts step it with the real delta, tests with a fixed one.
//
// One frame, Step(delta):
//   1. clocks advance (game delta = min(delta, MaximumDeltaTime) x TimeScale); input of the frame
//   2. scene loads progress; a scene whose activation is due replaces the active one
//   3. Start of components that have not started; EarlyUpdate hooks
//   4. physics steps: while the accumulated game time holds a fixed step, FixedUpdate of every
//      component, then the FixedUpdate hooks (physics, navigation); at most MaximumDeltaTime / step
//   5. Start of components made during the steps; Update of every component; task continuations;
//      Update hooks (per-frame streams, container ticks)
//   6. routines: next-frame, game-time, real-time, custom and async waits
//   7. LateUpdate of every component; LateUpdate hooks; Render hooks (the window draws)
//   8. end of frame: routines waiting for it, OnEndOfFrame of every component, EndOfFrame hooks
//   9. objects and components destroyed during the frame go

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Task.h"

namespace engine {

class InputSystem;

enum class FramePhase : int { EarlyUpdate = 0, FixedUpdate, Update, LateUpdate, Render, EndOfFrame, Count };

struct HookId {
    std::uint64_t id = 0;
    [[nodiscard]] bool IsValid() const { return id != 0; }
};

class World final {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The current world; null when none exists.
    [[nodiscard]] static World* Current() { return _current; }

    // --- frame loop ---
    void Step(float deltaSeconds);
    void StepFrames(int frames, float deltaSeconds);
    [[nodiscard]] InputSystem& Input() { return *_input; }
    [[nodiscard]] detail::TaskScheduler& Tasks() { return *_tasks; }
    HookId AddHook(FramePhase phase, std::function<void()> callback);
    // The same for a hook that is a plain function of one pointer, as many components add: called
    // without the indirection of a std::function. `context` must outlive the hook.
    HookId AddHook(FramePhase phase, void (*callback)(void* context), void* context);
    void RemoveHook(HookId id);
    // A plain hook that would only repeat work whose outcome its owner can work out later may fall asleep
    // from inside its own call: the passes of its phase then pass over it until pass `wakePass` (the
    // first that calls it again), or earlier when a frame's game or unscaled delta differs from the
    // frame's before it, or when the 8 bytes at `watch` change their bits. Each call clears the sleep.
    // False (and no sleep) when `id` is not the hook being called.
    bool SleepRunningHook(HookId id, std::uint64_t wakePass, const void* watch);
    // Called again from the next place a pass reaches it.
    void WakeHook(HookId id);
    // The passes of the phase begun so far (the running one included).
    [[nodiscard]] std::uint64_t HookPasses(FramePhase phase) const { return _hookPasses[static_cast<int>(phase)]; }
    // The passes of the phase that have reached the hook (called it or passed over it): a running pass
    // counts once it is past the hook, and not while it calls it.
    [[nodiscard]] std::uint64_t HookPassesReached(FramePhase phase, HookId id) const {
        const int p = static_cast<int>(phase);
        return _hookPasses[p] - (id.id >= _hookCursor[p] ? 1 : 0);
    }

    // --- objects ---
    // A new active root object in the active scene (or under `parent`).
    GameObject* CreateGameObject(std::string name, GameObject* parent = nullptr);
    // A copy of the template, built and then woken; inactive when the template's root ends inactive.
    GameObject* Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
    // Destroys at the end of the frame (after its OnDisable and OnDestroy).
    static void Destroy(Object* object);
    void DestroyImmediate(GameObject* object);
    // Moves a root object to the scene that survives scene loads.
    void DontDestroyOnLoad(GameObject* object);

    template <typename T>
    [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachObject(includeInactive, [&](GameObject& go) {
            if (found == nullptr) found = go.GetComponent<T>();
        });
        return found;
    }
    template <typename T>
    [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        ForEachObject(includeInactive, [&](GameObject& go) {
            for (T* c : go.GetComponents<T>()) found.push_back(c);
        });
        return found;
    }
    [[nodiscard]] GameObject* FindWithTag(std::string_view tag) const;
    [[nodiscard]] std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    [[nodiscard]] GameObject* Find(std::string_view name) const;
    // Visits every object of every loaded scene, depth first (active ones only unless asked).
    void ForEachObject(bool includeInactive, const std::function<void(GameObject&)>& visit) const;

    // --- scenes ---
    void RegisterScene(SceneDefinition definition);
    // Replaces the active scene at the start of the next frame.
    void LoadScene(std::string_view nameOrIndex);
    void LoadScene(int buildIndex);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex);
    [[nodiscard]] Scene* ActiveScene() const { return _activeScene.get(); }
    [[nodiscard]] Scene& PersistentScene() const { return *_persistentScene; }
    // Frames an asynchronous load takes before it can activate.
    void SetSceneLoadFrames(int frames) { _sceneLoadFrames = frames; }

    // --- routines ---
    RoutineHandle StartRoutine(Routine routine, const Component* owner = nullptr);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(const Component* owner);
    [[nodiscard]] bool IsRoutineRunning(RoutineHandle handle) const;
    [[nodiscard]] int RunningRoutineCount() const;

    // --- application ---
    void SetApplicationFocus(bool focused);
    void SetApplicationPause(bool paused);
    // Sends OnApplicationQuit; the host ends its loop when QuitRequested().
    void Quit();
    [[nodiscard]] bool QuitRequested() const { return _quitRequested; }
    [[nodiscard]] bool InEndOfFramePhase() const { return _inEndOfFramePhase; }

    // --- drawing ---
    // Whether anything draws this world (set unless a host that never draws clears it): work that only
    // a picture needs, such as a shadow finding the ground, is skipped while nothing is drawn.
    void SetDrawn(bool drawn) { _drawn = drawn; }
    [[nodiscard]] bool IsDrawn() const { return _drawn; }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    struct Hook {
        std::uint64_t id;
        std::function<void()> callback;
        void (*plain)(void*) = nullptr;  // called instead of callback when set
        void* context = nullptr;
    };
    // What a pass looks at before it calls a hook, kept beside the hooks in a dense list of its own (the
    // pass passes over many sleeping hooks and reads nothing else of them). Asleep while the pass is
    // before wakePass, the epoch is the world's and the watched bits hold; removed when the epoch is
    // RemovedHook (and wakePass the greatest), which a removed hook keeps.
    struct HookState {
        std::uint64_t wakePass = 0;
        std::uint64_t sleepEpoch = 0;
        const void* watch = nullptr;
        std::uint64_t watched = 0;
    };
    static constexpr std::uint64_t RemovedHook = ~std::uint64_t{0};
    // The state of the hook `id` (in the list of its phase), or null.
    HookState* FindHookState(std::uint64_t id);
    struct PendingLoad {
        const SceneDefinition* definition;
        std::shared_ptr<SceneLoadOperation> operation;
    };

    GameObject* NewObject(std::string name, GameObject* parent, Scene* scene);
    void Register(Component* component);
    void OnActivated(GameObject& object);       // the object became active in the hierarchy
    void OnDeactivated(GameObject& object);     // the object stopped being active in the hierarchy
    void WakeComponent(Component& component);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void Teardown(GameObject& object);          // disable, stop routines, OnDestroy, depth first
    void TeardownComponent(Component& component);
    void FlushDestroyed();
    void WakePending();
    void ProcessSceneLoads();
    void ActivateScene(const SceneDefinition& definition);
    void BuildScene(const SceneDefinition& definition, Scene& scene);
    void RunStarts();
    void RunHooks(FramePhase phase);
    template <typename F>
    void ForEachBehaviour(F&& call);
    template <typename F>
    void ForEachFrameBehaviour(Component::FrameCallback callback, F&& call);
    const SceneDefinition* FindScene(std::string_view nameOrIndex) const;
    const SceneDefinition* FindScene(int buildIndex) const;
    std::unique_ptr<GameObject> DetachObject(GameObject& object);

    void ResumeRoutine(detail::RoutineState& state);
    void RunRoutinePhase(bool endOfFrame);
    void FinishRoutine(detail::RoutineState& state);
    void CompactRoutines();

    static inline World* _current = nullptr;

    std::unique_ptr<InputSystem> _input;
    std::unique_ptr<detail::TaskScheduler> _tasks;
    std::unique_ptr<Scene> _activeScene;
    std::unique_ptr<Scene> _persistentScene;
    std::vector<SceneDefinition> _sceneDefinitions;
    std::vector<PendingLoad> _pendingLoads;
    int _sceneLoadFrames = 2;

    std::vector<Component*> _behaviours;  // woken components in wake order; null once destroyed
    // The same, for the frame loop: per callback those whose type overrides it, and those yet to start.
    std::vector<Component*> _frameBehaviours[Component::FrameCallbackCount];
    std::vector<Component*> _startQueue;
    // Per callback list, the places of the components that may run (started, enabled, not destroyed,
    // frame callbacks on, object active), in increasing order: every component of the list that runs is
    // among them, so a pass does not step over the many that wait on inactive objects. A place found not
    // ready in a pass leaves; a component that becomes ready joins through _joiningPlaces.
    std::vector<std::size_t> _runningPlaces[Component::FrameCallbackCount];
    // Places of components that became ready since the list's last pass: merged in when the next starts,
    // and, while a pass runs, visited in it when they lie ahead of the place it has reached.
    std::vector<std::size_t> _joiningPlaces[Component::FrameCallbackCount];
    std::vector<std::size_t> _aheadPlaces;    // a running pass's joined places ahead of it (a heap)
    std::vector<std::size_t> _mergedPlaces;   // scratch for the merge
    // A component that may have started to run: its places join the lists it is in.
    void MarkMayRun(Component& component);
    // A component that may have become ready to start or to run (switched on, or its object activated).
    void MarkMayBeReady(Component& component);
    void MergeJoiningPlaces(int callback);
    // Every running component of the list, after a compaction.
    void RebuildRunningPlaces(int callback);
    void CheckRunningPlaces(int callback) const;  // dev builds: every component that runs is listed
    [[nodiscard]] static bool RunsFrameCallbacks(const Component& c) {
        return c._frameCallbacks && c._started && Runs(c);
    }
    static constexpr int StartQueueSlot = 1 + Component::FrameCallbackCount;
    // The lists in the order of a component's slots.
    [[nodiscard]] std::array<std::vector<Component*>*, StartQueueSlot + 1> Lists();
    // Drops the emptied places of the lists and renumbers the components' slots.
    void CompactLists();
    // A component woke or was enabled since the last pass over the start queue.
    bool _startsPending = false;
    // Places in the start queue of the components that may be ready to start, least first (a heap, with
    // repeats): every component there that has not started, is not destroyed, is enabled and whose
    // object is active is among them, so a pass visits only these instead of the whole queue. A component
    // joins when it wakes, is switched on or its object becomes active; one found not ready leaves.
    std::vector<std::size_t> _startCandidates;
    // Those that became ready during a pass at or before the place it had reached: for the next pass,
    // as a scan of the whole queue would find them.
    std::vector<std::size_t> _startCandidatesLater;
    bool _startPassRunning = false;
    std::size_t _startPassAt = 0;  // the place in the queue the running pass has reached
    void MarkStartCandidate(Component& component);
    void MarkStartCandidates(GameObject& object);  // its components, as the object became active
    // The candidates as components while the start queue is compacted, and back to places after.
    [[nodiscard]] std::vector<Component*> HoldStartCandidates();
    void RestoreStartCandidates(const std::vector<Component*>& held);
    // Component::IsActiveAndEnabled, inlined for the frame loop.
    static bool Runs(const Component& c) {
        return c._enabled && !c._destroyed && c._gameObject != nullptr && c._gameObject->ActiveInHierarchy();
    }
    std::vector<std::shared_ptr<detail::LifeToken>> _destroyQueue;
    std::vector<Handle<GameObject>> _pendingWake;  // made while a build was running
    std::vector<std::shared_ptr<Hook>> _hooks[static_cast<int>(FramePhase::Count)];
    // Beside each hook list, place for place: the hooks' states and ids (in increasing order).
    std::vector<HookState> _hookStates[static_cast<int>(FramePhase::Count)];
    std::vector<std::uint64_t> _hookIds[static_cast<int>(FramePhase::Count)];
    std::uint64_t _nextHookId = 1;
    // Per phase: passes begun, the hook being called in a running pass (0 before its first call, NoCursor
    // outside a pass) and the hooks marked removed since the list was last swept.
    static constexpr std::uint64_t NoCursor = ~std::uint64_t{0};
    std::uint64_t _hookPasses[static_cast<int>(FramePhase::Count)] = {};
    std::uint64_t _hookCursor[static_cast<int>(FramePhase::Count)] = {NoCursor, NoCursor, NoCursor,
                                                                       NoCursor, NoCursor, NoCursor};
    std::size_t _removedHooks[static_cast<int>(FramePhase::Count)] = {};
    Hook* _runningHook = nullptr;
    // Where the hook being called stands: its phase and its place in that phase's lists.
    int _runningHookPhase = 0;
    std::size_t _runningHookPlace = 0;
    // Moves on whenever a frame's game or unscaled delta (as floats) differs from the frame's before it:
    // every sleeping hook wakes.
    std::uint64_t _hookSleepEpoch = 0;
    std::uint64_t _frameDeltaBits = 0;

    std::vector<std::unique_ptr<detail::RoutineState>> _routines;
    std::map<std::uint64_t, detail::RoutineState*> _routineById;
    // How many unfinished routines each owner has, so that stopping the routines of an owner with none
    // (most components that end) does not look through every routine.
    std::unordered_map<const Component*, int> _unfinishedRoutinesByOwner;
    std::uint64_t _nextRoutineId = 1;
    bool _inEndOfFramePhase = false;

    double _fixedAccumulator = 0.0;
    int _buildDepth = 0;  // while > 0, new objects wait to be woken until the build is over
    bool _quitRequested = false;
    bool _drawn = true;
    bool _tearingDown = false;
};

}  // namespace engine
