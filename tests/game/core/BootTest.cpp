/*
 * Runs the start-up of the game in a test world and checks its order and timing, mostly through
 * the log. A boot goes from the Loading scene, where MainSceneLoader initialises its managers one
 * after another, into the Game scene, whose own managers initialise together. Some tests boot the
 * real scenes through RegisterGameScenes; others call BootWith, which uses TimedManager to control
 * how long a manager takes. MasterManager holds state for the whole process, so the fixture resets
 * it around each test. Frame checks need TrackFrames before the boot and StopTracking after it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Preferences.h"
#include "game/core/GameScenes.h"
#include "game/core/MainSceneLoader.h"
#include "game/core/MasterManager.h"
#include "game/core/SaveManager.h"
#include "game/progression/InventoryManager.h"
#include "game/progression/StoreInfo.h"
#include "tests/support/WorldFixture.h"

namespace {

using testing_support::WorldFixture;

// A boot manager that finishes a given number of seconds of game time after it starts.
class TimedManager final : public Tarnwick::Manager::ManagerBase<TimedManager> {
public:
    // Set after the component is added and read when Initialise runs. Zero or less means ready
    // within that same call.
    float seconds = 0.0f;
    int initialiseCalls = 0;
    void Initialise() override {
        // Counted before the guard, so repeated calls show up here even when BeginInitialise turns
        // them away and the work is not started again.
        ++initialiseCalls;
        if (!BeginInitialise()) return;
        // The instance is published before the wait, so it can be found while the manager is not
        // yet initialised.
        SetInstance();
        if (seconds <= 0.0f) {
            SetInitialised();
            return;
        }
        StartRoutine(Finish(this));
    }

private:
    static engine::Routine Finish(TimedManager* self) {
        co_await engine::WaitForSeconds(self->seconds);
        self->SetInitialised();
    }
};

class BootTest : public WorldFixture {
protected:
    std::shared_ptr<engine::InMemoryPreferences> preferences = std::make_shared<engine::InMemoryPreferences>();
    std::vector<std::int64_t> frameOfLine;

    void SetUp() override {
        // The state is static and would carry over from an earlier test, so it is cleared here as
        // well as in TearDown.
        MasterManager::ResetProcessState();
        MasterManager::SetPreferences(preferences);
        world.SetSceneLoadFrames(1);
    }
    void TearDown() override { MasterManager::ResetProcessState(); }

    // Index of the first log line equal to `text`, or -1.
    // The first line equal to text after line `after` (-1: from the start); -1 when there is none.
    int LineIndex(const std::string& text, int after = -1) {
        auto lines = logs.Sink().Lines();
        // The search starts after the given line, clamped to the end of the list. With 6 lines and
        // after = 5 it starts at the end and gives -1. The clamp keeps a larger value from moving
        // the iterator out of range.
        auto it = std::find(lines.begin() + std::min<int>(after + 1, static_cast<int>(lines.size())), lines.end(), text);
        return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
    }
    int CountOf(const std::string& text) {
        auto lines = logs.Sink().Lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), text));
    }
    // Records the frame of every log line, through a sink that reads the clock.
    void TrackFrames() {
        struct FrameSink final : engine::ILogSink {
            // Points at the fixture's frameOfLine, so the sink has to be removed while the fixture
            // still exists.
            std::vector<std::int64_t>* frames;
            explicit FrameSink(std::vector<std::int64_t>* f) : frames(f) {}
            void Write(const engine::LogEntry&) override { frames->push_back(engine::Time::FrameCount()); }
        };
        // Line i of the capture sink and entry i here describe the same line from now on.
        ASSERT_TRUE(logs.Sink().Entries().empty());
        // Kept in a member because StopTracking must hand the same sink back to be removed.
        _frameSink = std::make_shared<FrameSink>(&frameOfLine);
        engine::EngineLog::AddSink(_frameSink);
    }
    void StopTracking() { engine::EngineLog::RemoveSink(_frameSink); }
    // A missing line gives -1, which becomes a huge index, so at() throws std::out_of_range
    // instead of returning a wrong frame. A line that occurs more than once gives the frame of its
    // first occurrence.
    std::int64_t FrameOf(const std::string& text) { return frameOfLine.at(static_cast<std::size_t>(LineIndex(text))); }

    // A boot scene with the given managers, no fade cover and a short splash.
    MainSceneLoader* BootWith(const std::vector<float>& managerSeconds, bool withEmptyEntry = false) {
        world.RegisterScene({"Game", 1, [](engine::World& w, engine::Scene&) { BuildGameScene(w); }});
        MainSceneLoader* loader = nullptr;
        // The durations are copied into the scene builder, while loader is written by reference,
        // so the builder has to run before BootWith returns.
        world.RegisterScene({"Loading", 0, [&, managerSeconds, withEmptyEntry](engine::World& w, engine::Scene&) {
                                 engine::GameObject* go = w.CreateGameObject("Loader");
                                 // The loader must outlive the change to the Game scene, and the
                                 // managers made below are its children.
                                 w.DontDestroyOnLoad(go);
                                 loader = go->AddComponent<MainSceneLoader>();
                                 loader->splashWaitTime = 1.0f;
                                 int n = 0;
                                 for (float s : managerSeconds) {
                                     // The empty entry goes in just before the second manager and
                                     // so takes index 1. With fewer than two managers it is never
                                     // added.
                                     if (withEmptyEntry && n == 1) loader->managers.emplace_back();
                                     auto* m = w.CreateGameObject("Timed" + std::to_string(n++), go)
                                                   ->AddComponent<TimedManager>();
                                     m->seconds = s;
                                     loader->managers.emplace_back(m);
                                 }
                             }});
        world.LoadScene("Loading");
        // This frame lets the builder run, so the returned loader is set. Callers start counting
        // with one frame already behind them.
        Step();
        return loader;
    }

    std::shared_ptr<engine::ILogSink> _frameSink;
};

TEST_F(BootTest, BootsIntoTheGameSceneWithTheLinesInOrder) {
    RegisterGameScenes(world, BootConfiguration{});
    world.LoadScene("Loading");
    // 400 frames of 1/60 s are about 6.7 seconds of game time.
    StepFrames(400, 1.0f / 60.0f);
    ASSERT_TRUE(MasterManager::Initialized());
    EXPECT_EQ(world.ActiveScene()->Name(), "Game");
    int last = -1;
    for (const std::string name : {"LocManager", "RemoteSettingsManager", "AnalyticsManager", "LevelDataManager",
                                   "AdManager", "PlayfabAccountManager", "ABTestingManager",
                                   "RuntimeContentVariables"}) {
        // The position carries over from one manager to the next, so a manager may start only
        // after the one before it has finished. A missing line gives -1 and fails the comparison
        // too.
        for (const std::string& line : {"[MainSceneLoader] Initialising " + name + ".",
                                        "[MainSceneLoader] Waiting for " + name + " to initialise.",
                                        "[MainSceneLoader] Finished waiting for " + name + " to initialise."}) {
            int at = LineIndex(line);
            EXPECT_GT(at, last) << line;
            last = at;
        }
    }
    EXPECT_GT(LineIndex("[MainSceneLoader] Waiting for asyncLoad to be done."), last);
    // The loader sees the load as done only after the last of the Game scene's managers has
    // initialised.
    EXPECT_GT(LineIndex("[MainSceneLoader] Finished waiting for asyncLoad to be done."),
              LineIndex("[DevStatusHandler] Initialise"));

    // The game scene's managers, in the fixed order.
    last = -1;
    for (const std::string line :
         {"[ProjectilePool] Initialise", "[FlyoutManager] Initialise",
          "[UIManager] Initialise", "[AnimalsContainer] Initialise",
          "[ArmyManager] Initialise", "[RewardsManager] Initialise",
          "[MissionManager] Initialise",
          "[AnimalPool] Initialise", "[AreaManager] Initialise", "[UI_CurrencyPanel] UpdateCurrencyOnScreen",
          "[DynamicDifficultyManager] New modificators HP: 1, DPS: 1", "[EnergyManager] Initialize", "[DevStatusHandler] Initialise"}) {
        // Searching from the last match lets a line count here even if the same text was also
        // logged earlier.
        int at = LineIndex(line, last);
        EXPECT_GT(at, last) << line;
        last = at;
    }
    EXPECT_NE(MasterManager::StoreInfo(), nullptr);
    EXPECT_TRUE(MasterManager::StoreInfo()->isRuntimeCopy);
    EXPECT_NE(MasterManager::UICamera(), nullptr);
}

TEST_F(BootTest, GameSceneManagersInitialiseInOneFrame) {
    TrackFrames();
    BootWith({0.0f});
    StepFrames(200);
    StopTracking();
    ASSERT_TRUE(MasterManager::Initialized());
    // These are the first and last managers of the fixed order, so equal frames mean the whole
    // chain ran within one.
    EXPECT_EQ(FrameOf("[ProjectilePool] Initialise"), FrameOf("[DevStatusHandler] Initialise"));
}

TEST_F(BootTest, ManagerReadyAtOnceFinishesInTheSameFrameAndTheNextStartsOneFrameLater) {
    TrackFrames();
    BootWith({0.0f, 0.0f});
    StepFrames(200);
    StopTracking();
    EXPECT_EQ(FrameOf("[MainSceneLoader] Initialising Timed0."),
              FrameOf("[MainSceneLoader] Finished waiting for Timed0 to initialise."));
    // The frame in between comes from the loader moving on, not from the managers, which both need
    // no time.
    EXPECT_EQ(FrameOf("[MainSceneLoader] Initialising Timed1."),
              FrameOf("[MainSceneLoader] Finished waiting for Timed0 to initialise.") + 1);
}

TEST_F(BootTest, NoManagersAllowsActivationInTheFrameOfTheMigrations) {
    TrackFrames();
    BootWith({});
    StepFrames(200);
    StopTracking();
    EXPECT_EQ(FrameOf("[MigrationManager] CheckAndRunMigrations"),
              FrameOf("[MainSceneLoader] Waiting for asyncLoad to be done."));
}

TEST_F(BootTest, SlowManagerIsReportedOnceAndTheBootWaits) {
    TrackFrames();
    // Both managers take longer than the 10 s window. Together they need 37 s, and the 600 frames
    // of 0.1 s below cover 60 s.
    BootWith({25.0f, 12.0f});
    StepFrames(60 * 10, 0.1f);
    StopTracking();
    // Timed0 takes 25 s, more than two windows long, and is still reported once.
    EXPECT_EQ(CountOf("[MainSceneLoader] Timed-out waiting for Timed0 to initialise."), 1);
    const auto started = FrameOf("[MainSceneLoader] Waiting for Timed0 to initialise.");
    const auto reported = FrameOf("[MainSceneLoader] Timed-out waiting for Timed0 to initialise.");
    // A window of 10 s at 0.1 s a frame is 100 frames; the tolerance of one allows for rounding in
    // the summed time.
    EXPECT_NEAR(static_cast<double>(reported - started), 100.0, 1.0);  // just over 10 s at 0.1 s a frame
    EXPECT_GE(LineIndex("[MainSceneLoader] Finished waiting for Timed0 to initialise."), 0);
    // The next manager has a fresh window of its own.
    EXPECT_EQ(CountOf("[MainSceneLoader] Timed-out waiting for Timed1 to initialise."), 1);
    // One crash report for each time-out. Neither stops the boot, which still completes.
    EXPECT_EQ(logs.Crashes().Reports().size(), 2u);
    EXPECT_TRUE(MasterManager::Initialized());
}

TEST_F(BootTest, EmptyEntryIsWarnedAndSkipped) {
    BootWith({0.0f, 0.0f}, true);
    StepFrames(200);
    EXPECT_TRUE(logs.Sink().Contains(
        "[MainSceneLoader] Manager at index 1 is null, please assign or remove the manager reference."));
    EXPECT_TRUE(MasterManager::Initialized());
}

TEST_F(BootTest, SplashWithoutCoverGoesAtOnce) {
    MainSceneLoader* loader = BootWith({});
    // The group is added after the boot has begun, so the loader has to pick it up while the
    // splash is already running.
    auto* splash = loader->GetGameObject().AddComponent<engine::CanvasGroup>();
    loader->splashCanvasGroup = splash;
    StepFrames(49);  // 0.98 s of the 1 s splash
    EXPECT_FLOAT_EQ(splash->alpha, 1.0f);
    EXPECT_FALSE(loader->splashShown);
    // Two more frames bring the count to 1.02 s. With no cover the alpha drops from 1 to 0 without
    // a fade.
    Step();
    Step();
    EXPECT_FLOAT_EQ(splash->alpha, 0.0f);
    EXPECT_TRUE(loader->splashShown);
}

TEST_F(BootTest, ManagerAskedForBeforeItsTurnInitialisesOnce) {
    BootWith({5.0f});
    // The first request comes while the 5 s manager is not ready: it returns the manager and logs
    // the warning. The second finds the work under way and logs nothing more.
    EXPECT_NE(TimedManager::Instance(), nullptr);
    EXPECT_NE(TimedManager::Instance(), nullptr);
    EXPECT_EQ(CountOf("[Manager] You are trying to call upon the instance of TimedManager too early. It has not "
                      "been initialised yet."),
              1);
    // 400 frames are 8 s, enough for the manager's 5 s and the rest of the boot.
    StepFrames(400);
    TimedManager* m = TimedManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->initialiseCalls, 2);  // asked early, then by the boot: the work ran once
    EXPECT_TRUE(MasterManager::Initialized());
}

TEST_F(BootTest, RestartRunsTheWholeBootAgain) {
    RegisterGameScenes(world, BootConfiguration{{"LocManager"}, 1.0f, false});
    world.LoadScene("Loading");
    StepFrames(200);
    ASSERT_TRUE(MasterManager::Initialized());
    // The save manager's address is kept to show that it is the same object after the restart,
    // unlike the MasterManager instance.
    ISaveManager* store = &MasterManager::SaveManager();
    MasterManager* first = MasterManager::Instance();
    // Cleared so that the counts below cover the restart alone; a count of 1 then means the step
    // ran again, once.
    logs.Sink().Clear();

    first->RestartGame();
    EXPECT_FALSE(MasterManager::Initialized());
    EXPECT_TRUE(MasterManager::Restarted);
    // The quitting flag is up from the restart until the new boot has finished, as the check
    // further down shows.
    EXPECT_TRUE(MasterManager::Quitting());
    Step();
    EXPECT_EQ(world.ActiveScene()->Name(), "Loading");
    StepFrames(30);  // the splash shows again for its full time
    EXPECT_FALSE(MasterManager::Initialized());
    StepFrames(200);
    ASSERT_TRUE(MasterManager::Initialized());
    EXPECT_FALSE(MasterManager::Quitting());
    EXPECT_EQ(CountOf("[MigrationManager] CheckAndRunMigrations"), 1);
    EXPECT_EQ(CountOf("[ProjectilePool] Initialise"), 1);
    EXPECT_NE(MasterManager::Instance(), first);
    EXPECT_EQ(&MasterManager::SaveManager(), store);
    // A restart ends no round: the registry's flag was cleared first.
    EXPECT_EQ(CountOf("[InventoryManager] EndRound"), 0);
}

TEST_F(BootTest, FocusLossSavesOnlyOnceInitialised) {
    // The value goes to the save manager but not yet to the preferences, and a focus loss before
    // the boot must leave it so.
    MasterManager::SaveManager().SetInt(SavedValueName::Coins, 77);
    world.SetApplicationFocus(false);
    EXPECT_FALSE(preferences->HasKey("SavedValue_Coins"));
    BootWith({});
    StepFrames(200);
    ASSERT_TRUE(MasterManager::Initialized());
    // The same call as before the boot now writes, because the game is initialised.
    world.SetApplicationFocus(false);
    EXPECT_TRUE(preferences->HasKey("SavedValue_Coins"));
}

TEST_F(BootTest, SwitchesAreSavedAndPauseRaisesItsEventFirst) {
    MasterManager::ToggleSound();
    EXPECT_FALSE(MasterManager::CanPlayAudio());
    EXPECT_FALSE(MasterManager::SaveManager().GetBool(SavedValueName::SoundEnabled));
    // Starts as true, so the check for false fails if the handler is not called. The handler must
    // find the flag unchanged, as it is set after the event.
    bool seenPaused = true;
    MasterManager::OnPause.Add([&](bool) { seenPaused = MasterManager::Paused; });
    MasterManager::SetPaused(true);
    EXPECT_FALSE(seenPaused);
    EXPECT_TRUE(MasterManager::Paused);
}

TEST_F(BootTest, NewerKeeperDestroysTheOlder) {
    engine::GameObject* first = world.CreateGameObject("First");
    first->AddComponent<DontDestroy>();
    // A handle gives null once its object is destroyed, where the raw pointer could no longer be
    // used to tell.
    engine::Handle<engine::GameObject> firstHandle(first);
    engine::GameObject* second = world.CreateGameObject("Second");
    second->AddComponent<DontDestroy>();
    // The older object is looked for after a frame, by which time its destruction has to have
    // taken effect.
    Step();
    EXPECT_EQ(firstHandle.Get(), nullptr);
    EXPECT_EQ(DontDestroy::Current()->GetGameObject().Name(), "Second");
}

}  // namespace
