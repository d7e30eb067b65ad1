/*
 * Decides which panels are on and in what order they change. Requests fill a disable queue and an
 * enable queue, and TransitionAll works through them: animated disables go first, and the last one
 * to complete starts the waiting enables. Panels report back through callbacks, which run the
 * subscriptions, count down the disables and move the shared phase between Disable, Enable and
 * Idle. Enables that arrive during an enable phase are noted and replayed when it ends. With no
 * manager in the scene, enable and disable requests only edit a list of panels that count as
 * shown.
 */
#include "game/ui/PanelManager.h"

#include <algorithm>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/animation/Animator.h"
#include "game/core/Logger.h"
#include "game/core/MasterManager.h"
#include "game/liveops/DevStatusHandler.h"
#include "game/ui/Panel.h"

namespace {

constexpr std::size_t JournalLimit = 512;

std::string IdName(PanelID panel) { return std::string(engine::EnumName(panel)); }

// Does no range check, so the ID must have passed ValidId or come from a loop below PanelCount.
std::size_t Slot(PanelID panel) { return static_cast<std::size_t>(static_cast<int>(panel)); }

bool ValidId(PanelID panel) {
    const int v = static_cast<int>(panel);
    return v >= 0 && v < PanelManager::PanelCount;
}

bool Quitting() { return MasterManager::Quitting(); }

}  // namespace

// ---------------------------------------------------------------- journal and helpers

void PanelManager::Journal(std::string call) {
    // At the limit the oldest entry makes room, so the journal stays at 512 entries and holds the
    // newest calls.
    if (_calls.size() >= JournalLimit) _calls.erase(_calls.begin());
    _calls.push_back(std::move(call));
}

void PanelManager::Request(PanelID panel, bool enable) {
    if (_requests.size() >= JournalLimit) _requests.erase(_requests.begin());
    _requests.emplace_back(panel, enable);
}

// Also empties the list that stands for the shown panels when there is no manager, so
// IsPanelEnabled then answers false for each panel until the next request.
void PanelManager::ClearCalls() {
    _calls.clear();
    _sceneless.clear();
}

void PanelManager::ClearPanelRequests() {
    _requests.clear();
    _sceneless.clear();
}

bool PanelManager::Staged() { return instance.Get() != nullptr; }

// Returns null before Start has filled the slots, for an ID out of range, for an ID that no panel
// has, and for a panel that has since been destroyed. Callers have to handle null, and look the
// panel up again after running callbacks.
Panel* PanelManager::PanelOf(PanelID panel) {
    if (!panelsBuilt || !ValidId(panel)) return nullptr;
    return panels[Slot(panel)].Get();
}

bool PanelManager::CheckExists(PanelID panel) {
    if (PanelOf(panel) != nullptr) return true;
    Logger::DebugLogError("PanelManager", "Panel '" + IdName(panel) + "' not found in the hierarchy", true);
    return false;
}

bool PanelManager::InQueue(const std::deque<PanelID>& queue, PanelID value) {
    return std::find(queue.begin(), queue.end(), value) != queue.end();
}

// Takes out the first match only and keeps the order of the rest; a value that is not queued
// leaves the queue as it was.
void PanelManager::RemoveFromQueue(std::deque<PanelID>& queue, PanelID value) {
    std::vector<PanelID> drained(queue.begin(), queue.end());
    queue.clear();
    const auto it = std::find(drained.begin(), drained.end(), value);
    if (it != drained.end()) drained.erase(it);
    for (PanelID id : drained) queue.push_back(id);
}

void PanelManager::Run(Subscriptions& subscriptions, PanelID panel) {
    if (Quitting()) return;
    const auto it = subscriptions.find(panel);
    if (it == subscriptions.end()) return;
    // The copy keeps the loop valid if a callback adds to this same list; an added callback first
    // runs at the next event.
    const std::vector<std::function<void()>> callbacks = it->second;  // callbacks may subscribe more
    for (const auto& callback : callbacks) callback();
}

void PanelManager::Subscribe(Subscriptions& subscriptions, PanelID panel, std::function<void()> callback,
                             const char* message) {
    // An empty std::function would throw when Run calls it, so it is logged and dropped here.
    if (!callback) {
        Logger::DebugLogError("PanelManager", message, true);
        return;
    }
    subscriptions[panel].push_back(std::move(callback));
}

void PanelManager::SubscribePreEnable(PanelID panel, std::function<void()> callback) {
    Subscribe(onPreEnableSubscriptions, panel, std::move(callback), "The Pre Enable callback you tried to assign in Null!");
}
void PanelManager::SubscribePostEnable(PanelID panel, std::function<void()> callback) {
    Subscribe(onPostEnableSubscriptions, panel, std::move(callback), "The Enable callback you tried to assign in Null!");
}
void PanelManager::SubscribePreDisable(PanelID panel, std::function<void()> callback) {
    Subscribe(onPreDisableSubscriptions, panel, std::move(callback), "The Pre Disable callback you tried to assign in Null!");
}
void PanelManager::SubscribeOnDisable(PanelID panel, std::function<void()> callback) {
    Subscribe(onDisableSubscriptions, panel, std::move(callback), "The Disable callback you tried to assign in Null!");
}

// ---------------------------------------------------------------- start-up

void PanelManager::Awake() {
    // The first manager to wake keeps the role while it lives. Start returns at once in another
    // one, and OnDestroy of that other one leaves the shared panel table alone.
    if (instance.Get() == nullptr) instance = this;
}

void PanelManager::Start() {
    if (instance.Get() != this) return;
    onTransitionHash = engine::Animator::StringToHash(onTransitionName);
    onIdleTransitionHash = engine::Animator::StringToHash(onIdleTransitionName);
    offTransitionHash = engine::Animator::StringToHash(offTransitionName);
    offIdleTransitionHash = engine::Animator::StringToHash(offIdleTransitionName);
    panels = {};
    panelsBuilt = true;
    // Fills one slot per ID from the panels below this object. A second panel with a taken ID ends
    // the start-up here, before a panel has been initialised or turned on.
    for (Panel* panel : GetGameObject().GetComponentsInChildren<Panel>(true)) {
        if (!ValidId(panel->panelID)) continue;
        auto& slot = panels[Slot(panel->panelID)];
        if (slot.Get() != nullptr) {
            Logger::DebugLogError("PanelManager",
                                  "Another panel of the same ID [" + IdName(panel->panelID) +
                                      "] is already Initialised! Panel Manager Initialisation failed!",
                                  true);
            return;
        }
        slot = panel;
    }

    std::deque<PanelID> disables;
    std::deque<PanelID> enables;
    for (int i = 0; i < PanelCount; ++i) {
        const PanelID id = static_cast<PanelID>(i);
        Panel* panel = panels[Slot(id)].Get();
        if (panel == nullptr) continue;
        panel->InitEntity();
        // With no initial panels set, the fallback panel alone is listed. Panels that are not
        // listed are turned off at once, and as initialised is still false, OnDisabledCallback
        // ignores those completions: no disable subscriptions run and no count changes.
        const bool listed = initialPanels.empty()
                                ? id == fallbackPanel
                                : std::find(initialPanels.begin(), initialPanels.end(), id) != initialPanels.end();
        if (listed) {
            enables.push_back(id);
        } else {
            TransitionOff(id, true);
        }
    }
    // HandleExtraPanels appends to enables, so the loop walks a copy. This also means that
    // companions are not expanded in turn: if A is listed and shows B, B is queued, but the panels
    // that B would show are not.
    const std::deque<PanelID> queued = enables;
    for (PanelID id : queued) HandleExtraPanels(id, disables, enables);
    if (DeveloperStatusManager::HasStatus()) {
        enables.push_back(PanelID::Debug);
    } else {
        // Without the developer status yet, the Debug panel waits for its activation. The
        // subscription is kept so that OnDestroy can remove it and no call arrives for a manager
        // that is gone.
        _debugSubscription = DeveloperStatusManager::OnStatusActivated().Add([] { OpenDebugPanel(); });
    }
    if (!dontShowAnyInitial) TransitionAll(false, &disables, &enables);
    initialised = true;
}

void PanelManager::OnDestroy() {
    if (_debugSubscription != 0) DeveloperStatusManager::OnStatusActivated().Remove(_debugSubscription);
    _debugSubscription = 0;
    if (instance.Get() == this) {
        instance = nullptr;
        panels = {};
        panelsBuilt = false;
        initialised = false;
    }
}

void PanelManager::OpenDebugPanel() {
    // Unsubscribing first makes this a one-time event: a later activation does not open the panel
    // again.
    if (_debugSubscription != 0) DeveloperStatusManager::OnStatusActivated().Remove(_debugSubscription);
    _debugSubscription = 0;
    Logger::DebugLog("PanelManager", "Enabling the Debug panel.");
    EnablePanel(PanelID::Debug, false, false);
}

engine::RoutineHandle PanelManager::StartStaticRoutine(engine::Routine routine) {
    PanelManager* manager = instance.Get();
    // With no manager there is nothing to run the routine on, so it is dropped and the caller gets
    // an empty handle.
    if (manager == nullptr) return {};
    return manager->StartRoutine(std::move(routine));
}

void PanelManager::ClearStaticValues() {
    navigationHistory.clear();
    onPreEnableSubscriptions.clear();
    onPostEnableSubscriptions.clear();
    onPreDisableSubscriptions.clear();
    onDisableSubscriptions.clear();
    pendingDisableRequests.clear();
    pendingEnableRequests.clear();
    pendingPostEnableRequests.clear();
    currentEnablingPanels.clear();
    disablesAwaitingCompletion = 0;
    // A restart taken in the middle of a batch must not hold back the next scene's first panels.
    currentTransitionState = TransitionState::Idle;
}

// ---------------------------------------------------------------- single-panel steps

void PanelManager::TransitionOn(PanelID panel, bool instant) {
    if (!CheckExists(panel)) return;
    Panel* p = PanelOf(panel);
    // A panel that is on or turning on is left alone: no subscriptions run and the history gains
    // no entry.
    if (p->currentTransitionState == Panel::TransitionState::Enable || p->IsActive) return;
    // Entered before the transition starts, because an instant one completes inside
    // TransitionPanelOn and takes the ID out again. Added afterwards, it would stay in the set and
    // the enable phase would not end.
    currentEnablingPanels.insert(panel);
    Run(onPreEnableSubscriptions, panel);
    // A subscription may have destroyed the panel, so the pointer is fetched again here and once
    // more after the transition.
    p = PanelOf(panel);
    if (p == nullptr) return;
    p->TransitionPanelOn(instant ? onIdleTransitionHash : onTransitionHash, instant,
                         [](PanelID id, bool) { OnPostEnabledCallback(id); });
    p = PanelOf(panel);
    // The entry is made when the transition starts, without waiting for the animation to end.
    if (p != nullptr && p->addToNavigationHistory) AddToNavigationHistory(panel);
}

void PanelManager::TransitionOff(PanelID panel, bool instant) {
    if (!CheckExists(panel)) return;
    Run(onPreDisableSubscriptions, panel);
    Panel* p = PanelOf(panel);
    if (p == nullptr) return;
    p->TransitionPanelOff(instant ? offIdleTransitionHash : offTransitionHash, instant,
                          [](PanelID id, bool) { OnDisabledCallback(id); });
}

void PanelManager::OnPostEnabledCallback(PanelID panel) {
    if (Quitting()) return;
    Run(onPostEnableSubscriptions, panel);
    // Panel::TransitionOnComplete makes this same call after its callbacks. The second one finds
    // the ID already erased.
    TransitionOnCompleted(panel);
}

void PanelManager::TransitionOnCompleted(PanelID panel) {
    // The phase belongs to the whole batch: with HUD and Nav turning on, the end of HUD leaves Nav
    // in the set and nothing else happens until Nav ends too.
    currentEnablingPanels.erase(panel);
    if (!currentEnablingPanels.empty()) return;
    // A batch of disables started meanwhile (by a subscription) keeps its phase: its last completion
    // starts the enables that wait for it.
    if (currentTransitionState == TransitionState::Disable) return;
    currentTransitionState = TransitionState::Idle;
    // The phase is Idle by now, so the replay can start the panels instead of putting them off
    // again. For example, Store is requested while HUD turns on: TransitionAll notes it, and when
    // HUD ends, the replay turns Store on.
    if (!pendingPostEnableRequests.empty()) {
        const std::deque<PanelID> replay = pendingPostEnableRequests;
        TransitionMultiple(nullptr, &replay);
        pendingPostEnableRequests.clear();
    }
}

void PanelManager::OnDisabledCallback(PanelID panel) {
    // Completions before the end of Start, such as the instant ones that hide unlisted panels, are
    // not part of a batch and must not be counted.
    if (!initialised || Quitting()) return;
    Run(onDisableSubscriptions, panel);
    if (disablesAwaitingCompletion > 0) --disablesAwaitingCompletion;
    // The subscriptions have run before this check, so a panel's disable callbacks come before the
    // enables that waited for it.
    if (currentTransitionState == TransitionState::Disable) CheckForPendingEnableTransitions();
}

void PanelManager::StartPendingEnables() {
    currentTransitionState = TransitionState::Enable;
    // The count is taken up front, so the loop makes no more passes than there were IDs at its
    // start, even if a subscription keeps adding requests.
    const std::size_t count = pendingEnableRequests.size();
    for (std::size_t i = 0; i < count && !pendingEnableRequests.empty(); ++i) {
        const PanelID id = pendingEnableRequests.front();
        pendingEnableRequests.pop_front();
        TransitionOn(id, false);
    }
    // Nothing was left turning on (every panel was already shown, or finished at once).
    if (currentEnablingPanels.empty() && currentTransitionState == TransitionState::Enable) {
        currentTransitionState = TransitionState::Idle;
    }
}

void PanelManager::CheckForPendingEnableTransitions() {
    // Enables start only after the last disable. With two panels turning off the count goes from 2
    // to 1, which returns here, and then to 0, which lets the queue start.
    if (disablesAwaitingCompletion > 0) return;
    if (pendingEnableRequests.empty()) {
        currentTransitionState = TransitionState::Idle;
        return;
    }
    StartPendingEnables();
}

// ---------------------------------------------------------------- requests

void PanelManager::EnablePanel(PanelID panel, bool instant, bool skipTransition) {
    Journal("EnablePanel " + IdName(panel));
    Request(panel, true);
    if (!Staged()) {
        // With no manager the list is all that records the panel as shown; the search keeps each
        // ID in it once.
        if (std::find(_sceneless.begin(), _sceneless.end(), panel) == _sceneless.end()) _sceneless.push_back(panel);
        return;
    }
    if (!CheckExists(panel)) return;
    Panel* p = PanelOf(panel);
    // A disable that is still queued is withdrawn. The panel was never turned off, so the check
    // for an active panel below then returns with nothing more to do.
    if (InQueue(pendingDisableRequests, panel)) {
        RemoveFromQueue(pendingDisableRequests, panel);
        --disablesAwaitingCompletion;
    } else if (p->currentTransitionState == Panel::TransitionState::Disable) {
        --disablesAwaitingCompletion;
    }
    if (p->IsActive || p->currentTransitionState == Panel::TransitionState::Enable) return;
    // An instant request is queued even if the panel already waits, so that it is not held back.
    // The double entry does no harm, since TransitionOn skips a panel that is already on.
    if (!instant && InQueue(pendingEnableRequests, panel)) return;
    pendingEnableRequests.push_back(panel);
    HandleExtraPanels(panel, pendingDisableRequests, pendingEnableRequests);
    if (!skipTransition) TransitionAll(instant, nullptr, nullptr);
}

void PanelManager::DisablePanel(PanelID panel, bool instant, bool skipTransition) {
    Journal("DisablePanel " + IdName(panel));
    Request(panel, false);
    if (!Staged()) {
        std::erase(_sceneless, panel);
        return;
    }
    if (!CheckExists(panel)) return;
    Panel* p = PanelOf(panel);
    // Comes before the checks below, so disabling a panel that is only waiting to turn on cancels
    // the wait and returns, because that panel is not active.
    RemoveFromQueue(pendingEnableRequests, panel);
    // A panel cut short while turning on no longer reports its end, as TransitionOnComplete
    // returns in the Disable state. Left in the set, it would hold the enable phase open.
    currentEnablingPanels.erase(panel);
    if (!p->IsActive || p->currentTransitionState == Panel::TransitionState::Disable) return;
    if (!instant && InQueue(pendingDisableRequests, panel)) return;
    pendingDisableRequests.push_back(panel);
    if (!skipTransition) TransitionAll(instant, nullptr, nullptr);
}

void PanelManager::HandleExtraPanels(PanelID panelEnabling, std::deque<PanelID>& disables, std::deque<PanelID>& enables) {
    if (!CheckExists(panelEnabling)) return;
    const Panel* p = PanelOf(panelEnabling);
    // Works one level deep and only adds to the two queues given; starting them is up to the
    // caller. Panels that are already queued, or already in or moving to the wanted state, are
    // skipped so that they are not counted twice.
    const std::vector<PanelID> toShow = p->panelsToShow;
    const std::vector<PanelID> notToShow = p->panelsNotToShow;
    for (PanelID id : toShow) {
        const Panel* other = PanelOf(id);
        if (other == nullptr) {
            // Called for its log entry; a missing companion does not stop the others.
            CheckExists(id);
            continue;
        }
        if (InQueue(enables, id) || other->IsActive || other->currentTransitionState == Panel::TransitionState::Enable) {
            continue;
        }
        enables.push_back(id);
    }
    for (PanelID id : notToShow) {
        const Panel* other = PanelOf(id);
        if (other == nullptr) {
            CheckExists(id);
            continue;
        }
        if (InQueue(disables, id) || !other->IsActive || other->currentTransitionState == Panel::TransitionState::Disable) {
            continue;
        }
        disables.push_back(id);
    }
}

// Starts what is queued. A null argument keeps the matching pending queue, any other replaces it.
// An instant batch turns panels off and then on within this one call. Otherwise pending disables
// go first and the enables wait for them; with no disables, the current phase decides whether the
// enables start now or later.
void PanelManager::TransitionAll(bool instant, const std::deque<PanelID>* disableRequests,
                                 const std::deque<PanelID>* enableRequests) {
    if (disableRequests != nullptr) pendingDisableRequests = *disableRequests;
    if (enableRequests != nullptr) pendingEnableRequests = *enableRequests;
    if (instant) {
        disablesAwaitingCompletion = static_cast<int>(pendingDisableRequests.size());
        while (!pendingDisableRequests.empty()) {
            const PanelID id = pendingDisableRequests.front();
            pendingDisableRequests.pop_front();
            TransitionOff(id, true);
        }
        // An instant panel completes inside the loop and may set the phase to Idle, so the phase
        // from before the loop is put back after it.
        const TransitionState remembered = currentTransitionState;
        currentTransitionState = TransitionState::Enable;
        const std::size_t count = pendingEnableRequests.size();
        for (std::size_t i = 0; i < count && !pendingEnableRequests.empty(); ++i) {
            const PanelID id = pendingEnableRequests.front();
            pendingEnableRequests.pop_front();
            TransitionOn(id, true);
        }
        currentTransitionState = remembered;
        pendingEnableRequests.clear();
        return;
    }
    if (!pendingDisableRequests.empty()) {
        currentTransitionState = TransitionState::Disable;
        // Must be set before the loop, because a panel without a usable animation completes inside
        // TransitionOff. With two of these, the count goes from 2 to 0 during the loop and the
        // last one starts the enables. Set afterwards, it would wait for completions that have
        // already happened.
        disablesAwaitingCompletion = static_cast<int>(pendingDisableRequests.size());
        while (!pendingDisableRequests.empty()) {
            const PanelID id = pendingDisableRequests.front();
            pendingDisableRequests.pop_front();
            TransitionOff(id, false);
        }
        // The enables stay in their queue; OnDisabledCallback starts them when the count reaches
        // zero.
        return;
    }
    switch (currentTransitionState) {
        case TransitionState::Enable:
            // The IDs stay in the pending queue as well. When the replay finds them there,
            // EnablePanel adds no second entry and the TransitionAll that follows starts them.
            for (PanelID id : pendingEnableRequests) pendingPostEnableRequests.push_back(id);
            return;
        case TransitionState::Disable: {
            // SwitchToScreen sets this phase even when there is nothing to turn off. For a switch
            // from Store to HUD with Store already off, no disable is queued and no completion
            // will come, so HUD is started from here. If a panel is still turning off, its
            // completion does that instead.
            bool anyTurningOff = false;
            for (const auto& slot : panels) {
                const Panel* p = slot.Get();
                anyTurningOff = anyTurningOff || (p != nullptr && p->currentTransitionState == Panel::TransitionState::Disable);
            }
            if (anyTurningOff) return;
            if (pendingEnableRequests.empty()) {
                currentTransitionState = TransitionState::Idle;
            } else {
                StartPendingEnables();
            }
            return;
        }
        case TransitionState::Idle: {
            currentTransitionState = TransitionState::Enable;
            const std::size_t count = pendingEnableRequests.size();
            for (std::size_t i = 0; i < count && !pendingEnableRequests.empty(); ++i) {
                const PanelID id = pendingEnableRequests.front();
                pendingEnableRequests.pop_front();
                TransitionOn(id, false);
            }
            pendingEnableRequests.clear();
            // As in StartPendingEnables: with no panel left turning on, no completion would end
            // the phase.
            if (currentEnablingPanels.empty() && currentTransitionState == TransitionState::Enable) {
                currentTransitionState = TransitionState::Idle;
            }
            return;
        }
    }
}

void PanelManager::SwitchToScreen(PanelID from, PanelID to) {
    Journal("SwitchToScreen " + IdName(from) + " " + IdName(to));
    if (!Staged()) {
        std::erase(_sceneless, from);
        if (std::find(_sceneless.begin(), _sceneless.end(), to) == _sceneless.end()) _sceneless.push_back(to);
        return;
    }
    // Set before queueing, so that the TransitionAll below takes the Disable branch rather than
    // putting the new panel off behind an enable phase that is still running.
    currentTransitionState = TransitionState::Disable;
    const auto calls = _calls.size();
    const auto requests = _requests.size();
    // Both calls only queue, and one TransitionAll then starts them together, so the old panel has
    // gone before the new one turns on.
    DisablePanel(from, false, true);
    EnablePanel(to, false, true);
    // The inner requests belong to this one in the journal.
    _calls.resize(std::min(_calls.size(), calls));
    _requests.resize(std::min(_requests.size(), requests));
    TransitionAll(false, nullptr, nullptr);
}

void PanelManager::TransitionMultiple(const std::deque<PanelID>* disableRequests, const std::deque<PanelID>* enableRequests) {
    // A null list counts as empty. The lists are copied because the calls below change the
    // manager's own queues, and one of those could be what the caller passed.
    const std::vector<PanelID> disables =
        disableRequests != nullptr ? std::vector<PanelID>(disableRequests->begin(), disableRequests->end())
                                   : std::vector<PanelID>{};
    const std::vector<PanelID> enables =
        enableRequests != nullptr ? std::vector<PanelID>(enableRequests->begin(), enableRequests->end())
                                  : std::vector<PanelID>{};
    for (PanelID id : disables) DisablePanel(id, false, true);
    for (PanelID id : enables) EnablePanel(id, false, true);
    if (Staged()) TransitionAll(false, nullptr, nullptr);
}

void PanelManager::EnableMultiple(const std::vector<PanelID>& list) {
    if (!Staged()) {
        for (PanelID id : list) EnablePanel(id);
        return;
    }
    for (PanelID id : list) {
        // A missing panel is logged and skipped, and the rest of the list still goes through.
        if (!CheckExists(id)) continue;
        const Panel* p = PanelOf(id);
        if (InQueue(pendingDisableRequests, id)) {
            RemoveFromQueue(pendingDisableRequests, id);
            --disablesAwaitingCompletion;
        }
        if (p->IsActive || p->currentTransitionState == Panel::TransitionState::Enable) continue;
        if (InQueue(pendingEnableRequests, id)) continue;
        pendingEnableRequests.push_back(id);
        HandleExtraPanels(id, pendingDisableRequests, pendingEnableRequests);
    }
    // One call for the whole list, so the disables that the companions bring in are finished
    // before the first of these panels turns on.
    TransitionAll(false, nullptr, nullptr);
}

void PanelManager::DisableMultiple(const std::vector<PanelID>& list) {
    if (!Staged()) {
        for (PanelID id : list) DisablePanel(id);
        return;
    }
    for (PanelID id : list) {
        if (!CheckExists(id)) continue;
        const Panel* p = PanelOf(id);
        // Done before the active check, so a listed panel that is only waiting to turn on loses
        // its place in the queue.
        RemoveFromQueue(pendingEnableRequests, id);
        if (!p->IsActive || p->currentTransitionState == Panel::TransitionState::Disable) continue;
        if (InQueue(pendingDisableRequests, id)) continue;
        pendingDisableRequests.push_back(id);
    }
    TransitionAll(false, nullptr, nullptr);
}

void PanelManager::DisableAllPanels() {
    if (!Staged()) {
        _sceneless.clear();
        return;
    }
    for (const auto& slot : panels) {
        const Panel* p = slot.Get();
        // IsActive is true from the start of an on transition and false from the start of an off
        // one, so panels turning on are included and those already turning off are not.
        if (p != nullptr && p->IsActive) pendingDisableRequests.push_back(p->panelID);
    }
    TransitionAll(false, nullptr, nullptr);
}

// ---------------------------------------------------------------- navigation

void PanelManager::AddToNavigationHistory(PanelID panel) {
    // Only a repeat in a row is dropped: HUD, Store, HUD keeps three entries, while a second HUD
    // straight after the first adds none.
    if (!navigationHistory.empty() && navigationHistory.back() == panel) return;
    navigationHistory.push_back(panel);
}

PanelID PanelManager::previousNavigationPanel() {
    // Gives the newest entry without removing it, or HUD when the history is empty.
    return navigationHistory.empty() ? PanelID::HUD : navigationHistory.back();
}

void PanelManager::NavigateBack() {
    // Needs a panel to leave and one to go back to. From HUD, Store, Upgrade it switches from
    // Upgrade to Store and leaves HUD; TransitionOn adds Store again when it turns on, if that
    // panel is set to enter the history.
    if (navigationHistory.size() < 2) return;
    const PanelID from = navigationHistory.back();
    navigationHistory.pop_back();
    const PanelID to = navigationHistory.back();
    navigationHistory.pop_back();
    // A panel that is already on is skipped by EnablePanel and never reaches TransitionOn, so its
    // entry has to be put back here.
    if (IsPanelEnabled(to)) navigationHistory.push_back(to);
    SwitchToScreen(from, to);
}

void PanelManager::ReturnToScreen(PanelID panel) {
    const bool held = std::find(navigationHistory.begin(), navigationHistory.end(), panel) != navigationHistory.end();
    // A panel that is not in the history is replaced by the manager's fallback panel; with no
    // manager the requested ID is kept.
    const PanelID target = held ? panel : instance.Get() != nullptr ? instance.Get()->fallbackPanel : panel;
    while (!navigationHistory.empty() && navigationHistory.back() != target) {
        const PanelID top = navigationHistory.back();
        navigationHistory.pop_back();
        // Goes straight to the panel rather than through the queues, so the target does not wait
        // for these to finish turning off. For HUD, Store, Upgrade and target HUD, Upgrade and
        // Store are turned off and HUD remains.
        if (IsPanelEnabled(top)) TransitionOff(top, false);
    }
    TransitionOn(target, false);
}

void PanelManager::ClearNavigationHistory() { navigationHistory.clear(); }

void PanelManager::CreateNavHistoryFromPanel(PanelID panel) {
    // With this single entry, NavigateBack does nothing until another panel has been added.
    navigationHistory.clear();
    navigationHistory.push_back(panel);
}

bool PanelManager::AndroidBackButton() {
    Journal("AndroidBackButton");
    // False tells the caller that the press was not used: there is no manager, the history is
    // empty, or the newest panel is missing or does not allow the back key.
    if (!Staged() || navigationHistory.empty()) return false;
    Panel* top = PanelOf(navigationHistory.back());
    if (top == nullptr || !top->allowAndroidBackButton) return false;
    if (top->OnAndroidBackButton.LivePersistentListenerCount() > 0) {
        // Removed before the listener runs, so a listener that navigates works on a history
        // without this panel.
        navigationHistory.pop_back();
        top->OnAndroidBackButton.Invoke();
        return true;
    }
    NavigateBack();
    return true;
}

// ---------------------------------------------------------------- queries

bool PanelManager::IsPanelEnabled(PanelID panel) {
    if (!Staged()) return std::find(_sceneless.begin(), _sceneless.end(), panel) != _sceneless.end();
    const Panel* p = PanelOf(panel);
    // True from the moment a panel starts to turn on, not only once its animation has ended.
    return p != nullptr && p->IsActive;
}

bool PanelManager::IsPanelEnabling(PanelID panel) {
    const Panel* p = PanelOf(panel);
    return Staged() && p != nullptr && p->currentTransitionState == Panel::TransitionState::Enable;
}

bool PanelManager::IsPanelDisabling(PanelID panel) {
    const Panel* p = PanelOf(panel);
    return Staged() && p != nullptr && p->currentTransitionState == Panel::TransitionState::Disable;
}

bool PanelManager::IsPanelPendingEnable(PanelID panel) {
    return Staged() && panelsBuilt && InQueue(pendingEnableRequests, panel);
}

bool PanelManager::IsPanelEnabledCheckAll(PanelID panel) {
    // Also covers a panel that still waits for others to turn off, which is neither active nor
    // turning on yet.
    return IsPanelEnabled(panel) || IsPanelEnabling(panel) || IsPanelPendingEnable(panel);
}

// Unlike CheckExists, this logs nothing when the panel is missing.
bool PanelManager::PanelExists(PanelID panel) { return PanelOf(panel) != nullptr; }

std::vector<PanelID> PanelManager::EnabledPanels() {
    std::vector<PanelID> shown;
    // The result follows the order of the ID numbers, not the order in which the panels were
    // turned on.
    for (int i = 0; i < PanelCount; ++i) {
        if (IsPanelEnabled(static_cast<PanelID>(i))) shown.push_back(static_cast<PanelID>(i));
    }
    return shown;
}
