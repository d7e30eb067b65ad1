/*
 * Checks that a recording audio player keeps its history of calls apart from its account of what
 * is playing now, and that a scope puts such a player behind the global access point only while it
 * lasts.
 */
#include "engine/core/audio/RecordingAudioPlayer.h"

#include <memory>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(RecordingAudioPlayer, ListsCallsAndTracksWhatPlays) {
    RecordingAudioPlayer audio;
    audio.Play("SFX_Death");
    audio.Play("MUSIC_MiniBoss", 0.5f, 0.0f);
    audio.Play("SFX_Death");
    EXPECT_TRUE(audio.IsPlaying("SFX_Death"));
    audio.Finish("SFX_Death");
    EXPECT_TRUE(audio.IsPlaying("SFX_Death"));  // the second one still plays
    audio.Stop("SFX_Death");
    EXPECT_FALSE(audio.IsPlaying("SFX_Death"));
    EXPECT_EQ(audio.Played(), (std::vector<std::string>{"SFX_Death", "MUSIC_MiniBoss", "SFX_Death"}));
    // Finish and Stop end sounds but take nothing out of the history, so both plays still count.
    EXPECT_EQ(audio.PlayCount("SFX_Death"), 2);
    EXPECT_EQ(audio.Calls()[1], (AudioCall{AudioCallKind::Play, "MUSIC_MiniBoss", 0.5f, 0.0f}));

    audio.PauseCategory("SFX", 0.1f);
    EXPECT_TRUE(audio.IsCategoryPaused("SFX"));
    audio.ResumeCategory("SFX", 0.3f);
    EXPECT_FALSE(audio.IsCategoryPaused("SFX"));
    audio.TransitionToSnapshot("sfxOff", 0.5f);
    // The 0.5 passed in lands in the last field; the third holds 1.0, since this call takes no
    // such value.
    EXPECT_EQ(audio.Calls().back(), (AudioCall{AudioCallKind::Snapshot, "sfxOff", 1.0f, 0.5f}));
}

TEST(RecordingAudioPlayer, ScopedInstallPutsTheSilentPlayerBack) {
    // Held outside the scope so that its list can still be read afterwards.
    auto recording = std::make_shared<RecordingAudioPlayer>();
    {
        ScopedAudioPlayer scope(recording);
        Audio::Player().Play("UI_In");
    }
    Audio::Player().Play("UI_In");  // silent: goes nowhere
    EXPECT_FALSE(Audio::Player().IsPlaying("UI_In"));
    EXPECT_EQ(recording->Played(), (std::vector<std::string>{"UI_In"}));
}

}  // namespace
}  // namespace engine
