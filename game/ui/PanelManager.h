#pragma once
// The screen manager: shows and hides panels with animated transitions, in batches of two phases (every
// queued panel turns off first, then the queued panels turn on), with companion panels, a navigation
// history for the back key and four subscribable moments of a panel's transition. Its state is static;
// one scene component carries the editor settings, builds the panel array when it starts and runs
// routines for static callers.
//
// Where no screen manager exists (a scene without screens: the simulator, tests of other subsystems),
// requests act at once on a plain set of enabled panels. Every request is also written to a short
// journal ("EnablePanel HUD", "DisablePanel HUD", "SwitchToScreen BattlefieldSetUp HUD",
// "AndroidBackButton") that tools and tests read.

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/ui/PanelID.h"

class Panel;

class PanelManager final : public engine::Component {
public:
    enum class TransitionState : int { Idle = 0, Disable = 1, Enable = 2 };
    static constexpr int PanelCount = 40;

    PanelManager() { SkipFrameCallbacks(); }

    // Editor settings.
    bool dontShowAnyInitial = false;
    PanelID fallbackPanel = PanelID::MainMenu;
    std::vector<PanelID> initialPanels;
    std::string onTransitionName = "On";
    std::string onIdleTransitionName = "OnIdle";
    std::string offTransitionName = "Off";
    std::string offIdleTransitionName = "OffIdle";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // --- requests ---
    static void EnablePanel(PanelID panel, bool instant = false, bool skipTransition = false);
    static void DisablePanel(PanelID panel, bool instant = false, bool skipTransition = false);
    static void SwitchToScreen(PanelID from, PanelID to);
    // Either queue may be null.
    static void TransitionMultiple(const std::deque<PanelID>* disableRequests, const std::deque<PanelID>* enableRequests);
    static void EnableMultiple(const std::vector<PanelID>& panels);
    static void DisableMultiple(const std::vector<PanelID>& panels);
    static void DisableAllPanels();

    // --- navigation ---
    static void NavigateBack();
    static void ReturnToScreen(PanelID panel);
    static void ClearNavigationHistory();
    static void CreateNavHistoryFromPanel(PanelID panel);
    static void AddToNavigationHistory(PanelID panel);
    // The history's top entry, left in place; HUD when the history is empty.
    [[nodiscard]] static PanelID previousNavigationPanel();
    [[nodiscard]] static const std::vector<PanelID>& NavigationHistory() { return navigationHistory; }
    // The screens' back-key rule.
    static bool AndroidBackButton();

    // --- queries ---
    [[nodiscard]] static bool IsPanelEnabled(PanelID panel);
    [[nodiscard]] static bool IsPanelEnabling(PanelID panel);
    [[nodiscard]] static bool IsPanelDisabling(PanelID panel);
    [[nodiscard]] static bool IsPanelPendingEnable(PanelID panel);
    [[nodiscard]] static bool IsPanelEnabledCheckAll(PanelID panel);
    [[nodiscard]] static bool PanelExists(PanelID panel);
    [[nodiscard]] static const std::array<engine::Handle<Panel>, PanelCount>& Panels() { return panels; }
    [[nodiscard]] static TransitionState CurrentTransitionState() { return currentTransitionState; }
    [[nodiscard]] static bool Initialised() { return initialised; }
    [[nodiscard]] static int DisablesAwaitingCompletion() { return disablesAwaitingCompletion; }
    // The panels shown or turning on, in PanelID order.
    [[nodiscard]] static std::vector<PanelID> EnabledPanels();

    // --- moments ---
    static void SubscribePreEnable(PanelID panel, std::function<void()> callback);
    static void SubscribePostEnable(PanelID panel, std::function<void()> callback);
    static void SubscribePreDisable(PanelID panel, std::function<void()> callback);
    static void SubscribeOnDisable(PanelID panel, std::function<void()> callback);

    // Runs a routine on the scene's manager, for static callers; nothing without one.
    static engine::RoutineHandle StartStaticRoutine(engine::Routine routine);
    static void ClearStaticValues();

    // Called by a panel when its on transition completes.
    static void TransitionOnCompleted(PanelID panel);

    // --- journal ---
    [[nodiscard]] static const std::vector<std::string>& Calls() { return _calls; }
    static void ClearCalls();
    // Every enable or disable request in order: the panel and whether it was to enable it.
    [[nodiscard]] static const std::vector<std::pair<PanelID, bool>>& PanelRequests() { return _requests; }
    static void ClearPanelRequests();


private:
    using Subscriptions = std::map<PanelID, std::vector<std::function<void()>>>;

    // A screen manager has started and built its panels.
    static bool Staged();
    static Panel* PanelOf(PanelID panel);
    static bool CheckExists(PanelID panel);
    static void TransitionOn(PanelID panel, bool instant);
    static void TransitionOff(PanelID panel, bool instant);
    static void OnPostEnabledCallback(PanelID panel);
    static void OnDisabledCallback(PanelID panel);
    static void CheckForPendingEnableTransitions();
    static void StartPendingEnables();
    static void HandleExtraPanels(PanelID panelEnabling, std::deque<PanelID>& disables, std::deque<PanelID>& enables);
    static void TransitionAll(bool instant, const std::deque<PanelID>* disableRequests,
                              const std::deque<PanelID>* enableRequests);
    static void Run(Subscriptions& subscriptions, PanelID panel);
    static void Subscribe(Subscriptions& subscriptions, PanelID panel, std::function<void()> callback,
                          const char* message);
    static void OpenDebugPanel();
    static void RemoveFromQueue(std::deque<PanelID>& queue, PanelID value);
    static bool InQueue(const std::deque<PanelID>& queue, PanelID value);
    static void Journal(std::string call);
    static void Request(PanelID panel, bool enable);

    static inline engine::Handle<PanelManager> instance;
    static inline int onTransitionHash = 0;
    static inline int onIdleTransitionHash = 0;
    static inline int offTransitionHash = 0;
    static inline int offIdleTransitionHash = 0;
    static inline std::array<engine::Handle<Panel>, PanelCount> panels{};
    static inline bool panelsBuilt = false;
    static inline std::vector<PanelID> navigationHistory;
    static inline Subscriptions onPreEnableSubscriptions;
    static inline Subscriptions onPostEnableSubscriptions;
    static inline Subscriptions onPreDisableSubscriptions;
    static inline Subscriptions onDisableSubscriptions;
    static inline TransitionState currentTransitionState = TransitionState::Idle;
    static inline bool initialised = false;
    static inline std::deque<PanelID> pendingDisableRequests;
    static inline std::deque<PanelID> pendingEnableRequests;
    static inline std::deque<PanelID> pendingPostEnableRequests;
    static inline int disablesAwaitingCompletion = 0;
    static inline std::set<PanelID> currentEnablingPanels;
    static inline int _debugSubscription = 0;

    // Without a screen manager: the panels counted as enabled.
    static inline std::vector<PanelID> _sceneless;
    static inline std::vector<std::string> _calls;
    static inline std::vector<std::pair<PanelID, bool>> _requests;
};
