/*
 * Drives the audio components against a recording player and compares what arrives with exact,
 * ordered lists. Sounds reach the player through the fixture's scoped installation, while snapshot
 * changes land in AudioMixer's static list. That list and MasterManager's process state outlive a
 * single test, so the fixture resets both before and after. The second test builds a campaign in
 * steps, because the boss sound depends on the current level.
 */
#include "game/audio/AudioTriggers.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/audio/RecordingAudioPlayer.h"
#include "game/core/MasterManager.h"
#include "game/progression/LevelManager.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::AudioCall;
using engine::AudioCallKind;

class AudioTriggersTest : public testing_support::WorldFixture {
protected:
    std::shared_ptr<engine::RecordingAudioPlayer> audio = std::make_shared<engine::RecordingAudioPlayer>();
    // Must stay declared after audio: members are initialised in declaration order, and this one
    // reads that pointer.
    engine::ScopedAudioPlayer scopedAudio{audio};

    void SetUp() override {
        MasterManager::ResetProcessState();
        AudioMixer::Clear();
    }
    void TearDown() override {
        MasterManager::ResetProcessState();
        AudioMixer::Clear();
    }

    template <typename T>
    T* Add() {
        return world.CreateGameObject("Button")->AddComponent<T>();
    }
};

TEST_F(AudioTriggersTest, EachComponentSendsItsCallWithTheEventsName) {
    Add<BasicAudioPlay>()->PlayAudio("UI_Click");
    Add<BasicAudioPlay>()->FadeIn(1.0f);
    Add<BasicAudioStop>()->StopAudio("UI_Click");
    Add<AudioPause>()->PauseCategory("Music");
    Add<AudioUnpause>()->UnpauseCategory("Music");
    // Five component calls leave four records, since FadeIn adds none. The pause and resume
    // entries carry 0.1 and 0.3 although the calls pass just a category.
    EXPECT_EQ(audio->Calls(), (std::vector<AudioCall>{{AudioCallKind::Play, "UI_Click", 1.0f, 0.0f},
                                                      {AudioCallKind::Stop, "UI_Click", 1.0f, 0.0f},
                                                      {AudioCallKind::PauseCategory, "Music", 1.0f, 0.1f},
                                                      {AudioCallKind::ResumeCategory, "Music", 1.0f, 0.3f}}));

    auto* snapshot = Add<AudioSnapshotTrigger>();
    snapshot->audioSnapshot = {"Pause Menu"};
    snapshot->transitionTime = 0.4f;
    snapshot->TriggerAudioSnapShot();
    ASSERT_EQ(AudioMixer::Transitions().size(), 1u);
    EXPECT_EQ(AudioMixer::Transitions()[0], (std::pair<std::string, float>{"Pause Menu", 0.4f}));
}

TEST_F(AudioTriggersTest, TheBossSoundPlaysOnlyBeforeABossLevel) {
    auto* switcher = Add<AudioBossSwitcher>();
    switcher->PlayAudioMainMenuBattle("MUSIC_MiniBoss");  // no campaign at all
    EXPECT_EQ(audio->Played(), (std::vector<std::string>{"UI_In"}));

    engine::GameObject* root = world.CreateGameObject("MasterManager");
    // The root stays inactive for the whole test, so the registry's level manager is assigned by
    // hand below.
    root->SetActive(false);
    auto* registry = root->AddComponent<MasterManager>();
    auto* levels = world.CreateGameObject("LevelManager", root)->AddComponent<LevelManager>();
    registry->levelManager = levels;
    levels->SetCurrentCampaignLevelIndex(4);
    Level& level = levels->levels[4];

    for (bool boss : {false, true}) {
        SCOPED_TRACE(boss);
        // Without this the boss pass would still hold the first pass's UI_In and see three sounds
        // instead of two.
        audio->Clear();
        level.hasBoss = boss;
        switcher->PlayAudioMainMenuBattle("MUSIC_MiniBoss");
        EXPECT_EQ(audio->Played(), boss ? (std::vector<std::string>{"MUSIC_MiniBoss", "UI_In"})
                                        : (std::vector<std::string>{"UI_In"}));
    }
}

}  // namespace
