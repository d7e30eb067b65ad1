/*
 * Exercises the static PanelManager against a built UI scene, from start-up through transitions,
 * navigation history and the back key to bad input. A test builds the scene, lets the start-up
 * transitions settle, makes requests and then checks state either at once, after a counted number
 * of frames or after another settle. Those three points separate what happens inside the call,
 * what waits for a clip and what holds in the end. A setup callback passed to Build runs before
 * the manager starts, so it can change panels and subscribe in time for start-up itself.
 */
#include "game/ui/PanelManager.h"

#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/animation/Animator.h"
#include "tests/game/ui/UiFixture.h"

namespace {

using testing_support::UiFixture;
using State = PanelManager::TransitionState;

// Adds a log of panel moments to the scene fixture, so that a test can compare the order of
// callbacks across several panels with one expected list.
class PanelManagerTest : public UiFixture {
protected:
    std::vector<std::string> moments;

    void Watch(PanelID id) {
        const std::string name(engine::EnumName(id));
        // The callbacks run long after Watch returns, so each keeps its own copy of the name.
        // Watching after the first Settle keeps start-up moments out of the list.
        PanelManager::SubscribePreEnable(id, [this, name] { moments.push_back("pre-enable " + name); });
        PanelManager::SubscribePostEnable(id, [this, name] { moments.push_back("post-enable " + name); });
        PanelManager::SubscribePreDisable(id, [this, name] { moments.push_back("pre-disable " + name); });
        PanelManager::SubscribeOnDisable(id, [this, name] { moments.push_back("on-disable " + name); });
    }
    void Open(PanelID id) {
        // The first flag asks for an instant change without animation; the second only queues the
        // request, to be run by a later call that passes false. Here the panel animates and starts
        // at once if nothing else is in flight.
        PanelManager::EnablePanel(id, false, false);
        Settle();
    }
};

TEST_F(PanelManagerTest, StartUpOpensTheInitialPanelsAndTheirCompanionsAndTurnsEveryOtherOffOnce) {
    int settingsPreDisables = 0;
    UISceneOptions options;
    options.initialPanels = {PanelID::MainMenu, PanelID::Currency};
    Build(options, [&] {
        // Nav is not among the initial panels, so it can open only as the companion of a panel
        // that does.
        ui.panelManager->GetGameObject().Child(1).GetComponent<Panel>()->panelsToShow = {PanelID::Nav};
        PanelManager::SubscribePreDisable(PanelID::Settings, [&] { ++settingsPreDisables; });
        // Start-up announces the turn-off of Settings through pre-disable alone; an on-disable
        // during start-up or the Settle that follows fails the test.
        PanelManager::SubscribeOnDisable(PanelID::Settings, [] { ADD_FAILURE() << "on-disable before start-up ends"; });
    });
    EXPECT_TRUE(PanelManager::Initialised());
    for (PanelID id : {PanelID::MainMenu, PanelID::Currency, PanelID::Nav}) {
        EXPECT_TRUE(PanelManager::IsPanelEnabling(id)) << engine::EnumName(id);
    }
    // The phase is already Enable with no frame run since Build, so start-up does not wait for off
    // animations before it opens its panels.
    EXPECT_EQ(PanelManager::CurrentTransitionState(), State::Enable);
    EXPECT_EQ(settingsPreDisables, 1);
    EXPECT_FALSE(CanvasOn(PanelID::Settings));
    Settle();
    EXPECT_EQ(PanelManager::EnabledPanels(), (std::vector<PanelID>{PanelID::MainMenu, PanelID::Currency, PanelID::Nav}));
    EXPECT_EQ(PanelManager::CurrentTransitionState(), State::Idle);
    EXPECT_EQ(PanelManager::NavigationHistory(),
              (std::vector<PanelID>{PanelID::MainMenu, PanelID::Currency, PanelID::Nav}));
}

TEST_F(PanelManagerTest, AnimatedTransitionsCompleteWhenTheirClipEndsAndRunTheMomentsInOrder) {
    Build();
    Settle();
    Watch(PanelID::MainMenu);
    Watch(PanelID::Store);
    PanelManager::SwitchToScreen(PanelID::MainMenu, PanelID::Store);
    // The switch begins with the disable. Store's pre-enable is absent because its enable waits
    // until MainMenu has finished turning off.
    EXPECT_EQ(moments, (std::vector<std::string>{"pre-disable MainMenu"}));
    EXPECT_EQ(PanelManager::CurrentTransitionState(), State::Disable);
    EXPECT_TRUE(CanvasOn(PanelID::MainMenu));  // shown while its off clip plays
    // Two frames short of the clip's length, the off transition must still hold Store back. The
    // next three frames pass the end, and on-disable and Store's pre-enable both follow within
    // them.
    Frames(ClipFrames - 2);
    EXPECT_FALSE(Shown(PanelID::Store));
    Frames(3);
    EXPECT_EQ(moments, (std::vector<std::string>{"pre-disable MainMenu", "on-disable MainMenu", "pre-enable Store"}));
    EXPECT_FALSE(CanvasOn(PanelID::MainMenu));
    EXPECT_TRUE(PanelManager::IsPanelEnabling(PanelID::Store));
    Settle();
    EXPECT_EQ(moments.back(), "post-enable Store");
    EXPECT_EQ(PanelManager::CurrentTransitionState(), State::Idle);
    EXPECT_FALSE(PanelManager::IsPanelEnabling(PanelID::Store));
}

TEST_F(PanelManagerTest, RequestsThatChangeNothing) {
    Build();
    Settle();
    Watch(PanelID::MainMenu);
    Watch(PanelID::Store);
    PanelManager::EnablePanel(PanelID::MainMenu, false, false);
    PanelManager::DisablePanel(PanelID::Store, false, false);
    // Settling before the check also catches a moment that fires some frames after the request.
    Settle();
    EXPECT_TRUE(moments.empty());
    EXPECT_EQ(PanelManager::EnabledPanels(), (std::vector<PanelID>{PanelID::MainMenu}));

    // A queued disable withdrawn by an enable: the panel stays shown and is not queued to turn on.
    PanelManager::DisablePanel(PanelID::MainMenu, false, true);
    PanelManager::EnablePanel(PanelID::MainMenu, false, false);
    EXPECT_FALSE(PanelManager::IsPanelPendingEnable(PanelID::MainMenu));
    Settle();
    EXPECT_TRUE(Shown(PanelID::MainMenu));
    EXPECT_TRUE(moments.empty());
}

TEST_F(PanelManagerTest, APanelTurnedOnDuringItsOffAnimationStaysShown) {
    Build();
    Settle();
    PanelManager::DisablePanel(PanelID::MainMenu, false, false);
    // Five frames in, the off clip is still playing, so the enable arrives in the middle of a
    // disable and not after it.
    Frames(5);
    EXPECT_TRUE(PanelManager::IsPanelDisabling(PanelID::MainMenu));
    PanelManager::EnablePanel(PanelID::MainMenu, false, false);
    Settle();
    // The second Settle leaves time for a late end of the off clip to hide the panel again, which
    // the checks below would catch.
    Settle();
    EXPECT_TRUE(Shown(PanelID::MainMenu));
    EXPECT_TRUE(CanvasOn(PanelID::MainMenu));
    EXPECT_EQ(P(PanelID::MainMenu).currentTransitionState, Panel::TransitionState::Idle);
}

TEST_F(PanelManagerTest, AnInstantBatchRunsWithinTheCallAndKeepsThePhase) {
    UISceneOptions options;
    options.initialPanels = {PanelID::MainMenu, PanelID::Nav, PanelID::Currency};
    Build(options);
    Settle();
    for (PanelID id : {PanelID::MainMenu, PanelID::Nav, PanelID::Currency}) Watch(id);
    // Calls with the last flag true only collect work. The HUD call passes false and so runs the
    // whole batch: three disables, then Store and HUD.
    PanelManager::DisablePanel(PanelID::MainMenu, true, true);
    PanelManager::DisablePanel(PanelID::Nav, true, true);
    PanelManager::DisablePanel(PanelID::Currency, true, true);
    PanelManager::EnablePanel(PanelID::Store, true, true);
    PanelManager::EnablePanel(PanelID::HUD, true, false);
    // HUD stands before Store although Store was queued first, so this list does not follow the
    // order of the calls.
    EXPECT_EQ(PanelManager::EnabledPanels(), (std::vector<PanelID>{PanelID::HUD, PanelID::Store}));
    EXPECT_FALSE(PanelManager::IsPanelEnabling(PanelID::HUD));
    EXPECT_EQ(PanelManager::CurrentTransitionState(), State::Idle);
    // An instant disable must not leave the count of awaited completions above zero, or later
    // enables would wait for an end that never comes.
    EXPECT_EQ(PanelManager::DisablesAwaitingCompletion(), 0);
    // Each panel completes its pair of moments before the next one begins. Store and HUD are not
    // watched, so their enables leave no entries.
    EXPECT_EQ(moments, (std::vector<std::string>{"pre-disable MainMenu", "on-disable MainMenu", "pre-disable Nav",
                                                 "on-disable Nav", "pre-disable Currency", "on-disable Currency"}));
    // The history ends with the panel of the call that ran the batch, even though the enabled list
    // puts it first.
    EXPECT_EQ(PanelManager::NavigationHistory().back(), PanelID::HUD);
}

TEST_F(PanelManagerTest, EnablesWaitForTheBatchInFlight) {
    Build();
    Settle();
    int storeOpenings = 0;
    PanelManager::SubscribePreEnable(PanelID::Store, [&] { ++storeOpenings; });

    // While a panel turns on, a second enable waits for it and then turns on once.
    PanelManager::EnablePanel(PanelID::Settings, false, false);
    Frames(5);
    PanelManager::EnablePanel(PanelID::Store, false, false);
    // The repeated request must merge with the one already waiting; storeOpenings checks below
    // that Store opens once.
    PanelManager::EnablePanel(PanelID::Store, false, false);
    EXPECT_FALSE(Shown(PanelID::Store));
    EXPECT_TRUE(PanelManager::IsPanelPendingEnable(PanelID::Store));
    // Together with the five frames before, this passes the end of the Settings clip, which
    // releases Store into its own on transition.
    Frames(ClipFrames);
    EXPECT_TRUE(PanelManager::IsPanelEnabling(PanelID::Store));
    Settle();
    EXPECT_EQ(storeOpenings, 1);
    EXPECT_EQ(PanelManager::CurrentTransitionState(), State::Idle);

    // While disables are in flight, an enable starts only when the last of them completes.
    PanelManager::DisableMultiple({PanelID::Settings, PanelID::Store});
    Frames(3);
    PanelManager::EnablePanel(PanelID::Missions, false, false);
    EXPECT_FALSE(Shown(PanelID::Missions));
    // With the three frames before, this comes to ClipFrames - 2, so both off clips are still
    // playing and Missions must stay hidden.
    Frames(ClipFrames - 5);
    EXPECT_FALSE(Shown(PanelID::Missions));
    Settle();
    EXPECT_TRUE(Shown(PanelID::Missions));
    EXPECT_FALSE(Shown(PanelID::Settings));
    EXPECT_FALSE(Shown(PanelID::Store));
}

TEST_F(PanelManagerTest, SwitchingFromAHiddenScreenStillOpensTheTarget) {
    Build();
    Settle();
    PanelManager::SwitchToScreen(PanelID::Store, PanelID::Settings);
    // Checked before any frame runs: Store is already hidden, so there is no disable to wait for
    // and the target opens within the call.
    EXPECT_TRUE(Shown(PanelID::Settings));
    Settle();
    EXPECT_EQ(PanelManager::CurrentTransitionState(), State::Idle);
}

TEST_F(PanelManagerTest, NavigationHistory) {
    Build();
    Settle();
    // MainMenu is already the last entry, so adding it again must not create a duplicate that
    // would cost an extra step back.
    PanelManager::AddToNavigationHistory(PanelID::MainMenu);
    EXPECT_EQ(PanelManager::NavigationHistory(), (std::vector<PanelID>{PanelID::MainMenu}));
    PanelManager::NavigateBack();  // one entry: nothing
    Settle();
    EXPECT_TRUE(Shown(PanelID::MainMenu));

    Open(PanelID::Store);  // [MainMenu, Store]
    // Hiding MainMenu leaves its history entry in place. Without this step it would still be shown
    // under Store, and the test could not tell whether going back turns it on.
    PanelManager::DisablePanel(PanelID::MainMenu, true, false);
    PanelManager::NavigateBack();
    Settle();
    // Going back takes two transitions in turn, Store off and then MainMenu on, so the test
    // settles twice.
    Settle();
    EXPECT_EQ(PanelManager::EnabledPanels(), (std::vector<PanelID>{PanelID::MainMenu}));
    EXPECT_EQ(PanelManager::NavigationHistory(), (std::vector<PanelID>{PanelID::MainMenu}));

    Open(PanelID::Store);
    Open(PanelID::Settings);
    // Jumps over Store: the history holds MainMenu, Store and Settings, and both later panels must
    // close, not just the top one.
    PanelManager::ReturnToScreen(PanelID::MainMenu);
    Settle();
    EXPECT_EQ(PanelManager::EnabledPanels(), (std::vector<PanelID>{PanelID::MainMenu}));
}

TEST_F(PanelManagerTest, TheBackKeyRule) {
    Build();
    Settle();
    EXPECT_TRUE(PanelManager::AndroidBackButton());  // [MainMenu]: handled, nothing to go back to
    Open(PanelID::Store);

    P(PanelID::Store).allowAndroidBackButton = false;
    // The top panel refuses the key, so the call reports it as not handled and leaves the screen
    // as it is.
    EXPECT_FALSE(PanelManager::AndroidBackButton());
    Settle();
    EXPECT_TRUE(Shown(PanelID::Store));

    P(PanelID::Store).allowAndroidBackButton = true;
    int overrides = 0;
    engine::GameObject* target = world.CreateGameObject("Listener");
    P(PanelID::Store).OnAndroidBackButton.AddPersistentListener(target, [&] { ++overrides; });
    EXPECT_TRUE(PanelManager::AndroidBackButton());
    EXPECT_EQ(overrides, 1);
    // The key takes Store off the history even when a listener handles it, while the panel itself
    // stays up. The test therefore adds Store again before it tries plain back navigation.
    EXPECT_EQ(PanelManager::NavigationHistory(), (std::vector<PanelID>{PanelID::MainMenu}));
    Settle();
    EXPECT_TRUE(Shown(PanelID::Store));  // the listener replaced the navigation

    // A listener whose target is gone no longer counts: back navigation applies.
    PanelManager::AddToNavigationHistory(PanelID::Store);
    // The listener is tied to this object's lifetime, so destroying the object is enough to retire
    // it; nothing is removed from the event by hand.
    engine::World::Destroy(target);
    Frames(1);
    EXPECT_TRUE(PanelManager::AndroidBackButton());
    Settle();
    Settle();
    EXPECT_EQ(overrides, 1);
    EXPECT_EQ(PanelManager::EnabledPanels(), (std::vector<PanelID>{PanelID::MainMenu}));
}

TEST_F(PanelManagerTest, DeveloperStatusGrantedLaterOpensTheDebugPanelOnce) {
    Build();
    Settle();
    DeveloperStatusManager::Activate();
    EXPECT_TRUE(logs.Sink().Contains("[PanelManager] Enabling the Debug panel."));
    Settle();
    EXPECT_TRUE(Shown(PanelID::Debug));
    PanelManager::DisablePanel(PanelID::Debug, true, false);
    // The reset makes the next Activate a fresh grant, so Debug staying closed shows that the
    // manager opens it once and not on each grant.
    DeveloperStatusManager::ResetForTests();
    DeveloperStatusManager::Activate();
    EXPECT_FALSE(Shown(PanelID::Debug));
}

TEST_F(PanelManagerTest, DeveloperStatusHeldAtStartOpensTheDebugPanelWithTheOthers) {
    // Granted before Build, so the manager finds the status already held at start-up and no later
    // grant is needed to open Debug.
    DeveloperStatusManager::Activate();
    Build();
    Settle();
    EXPECT_EQ(PanelManager::EnabledPanels(), (std::vector<PanelID>{PanelID::MainMenu, PanelID::Debug}));
}

TEST_F(PanelManagerTest, APanelThatCannotReportItsEndCompletesAtOnceAndLocksNothing) {
    Build();
    Settle();
    // Breaks the end report in two ways: Store loses its animator controller and so has no clip to
    // play, and Settings loses the notifier component. Waiting for a report from either would
    // block the manager for good.
    for (PanelID id : {PanelID::Store, PanelID::Settings}) {
        engine::GameObject& go = P(id).GetGameObject();
        if (id == PanelID::Store) {
            go.GetComponent<engine::Animator>()->SetController(nullptr);
        } else {
            engine::World::Destroy(go.GetComponent<PanelTransitionNotifier>());
        }
    }
    Frames(1);
    PanelManager::SwitchToScreen(PanelID::MainMenu, PanelID::Store);
    // MainMenu still has a working off clip, so this switch takes frames even though Store itself
    // turns on at once.
    Settle();
    EXPECT_EQ(PanelManager::CurrentTransitionState(), State::Idle);
    PanelManager::SwitchToScreen(PanelID::Store, PanelID::Settings);
    // No frame has run since the switch: neither panel can report an end, so both the disable and
    // the enable complete inside the call.
    EXPECT_EQ(PanelManager::EnabledPanels(), (std::vector<PanelID>{PanelID::Settings}));
    EXPECT_EQ(PanelManager::CurrentTransitionState(), State::Idle);
    EXPECT_TRUE(logs.Sink().Contains("[Panel] Panel 'Store' has no animation that reports its end; it turns on at once."));
    EXPECT_TRUE(logs.Sink().Contains("[Panel] Panel 'Store' has no animation that reports its end; it turns off at once."));
    // An ordinary animated panel must still open afterwards, which shows that no awaited
    // completion was left behind.
    PanelManager::EnablePanel(PanelID::Missions, false, false);
    Settle();
    EXPECT_TRUE(Shown(PanelID::Missions));
}

TEST_F(PanelManagerTest, BadInputIsLoggedAndIgnored) {
    UISceneOptions options;
    options.allPanels = false;
    options.panels = {PanelID::MainMenu};
    Build(options);
    Settle();
    PanelManager::EnablePanel(PanelID::Store, false, false);
    EXPECT_TRUE(logs.Sink().Contains("[PanelManager] Panel 'Store' not found in the hierarchy"));
    // A request for an unknown panel must be dropped and not left pending, where it could never
    // complete.
    EXPECT_FALSE(PanelManager::IsPanelPendingEnable(PanelID::Store));
    EXPECT_FALSE(PanelManager::IsPanelEnabled(PanelID::Store));
    EXPECT_FALSE(PanelManager::PanelExists(PanelID::Store));

    // A null callback is refused with a log line when it is subscribed, so it is not left to fail
    // later when the moment fires.
    PanelManager::SubscribePreEnable(PanelID::MainMenu, nullptr);
    PanelManager::SubscribeOnDisable(PanelID::MainMenu, nullptr);
    EXPECT_TRUE(logs.Sink().Contains("[PanelManager] The Pre Enable callback you tried to assign in Null!"));
    EXPECT_TRUE(logs.Sink().Contains("[PanelManager] The Disable callback you tried to assign in Null!"));
}

TEST_F(PanelManagerTest, TwoPanelsWithOneIdStopStartUp) {
    UISceneOptions options;
    options.allPanels = false;
    options.panels = {PanelID::MainMenu, PanelID::Store};
    Build(options, [&] {
        engine::GameObject& panels = ui.panelManager->GetGameObject();
        // Relabels the second panel before the manager starts, so that two panels claim MainMenu.
        panels.Child(1).GetComponent<Panel>()->panelID = PanelID::MainMenu;
    });
    EXPECT_TRUE(logs.Sink().Contains(
        "[PanelManager] Another panel of the same ID [MainMenu] is already Initialised! Panel Manager Initialisation failed!"));
    EXPECT_FALSE(PanelManager::Initialised());
    // Start-up stops as a whole: not even the first MainMenu panel is opened.
    EXPECT_TRUE(PanelManager::EnabledPanels().empty());
}

}  // namespace
