/*
 * Turns event calls into requests to the shared audio player, fetched anew on each call, or to the
 * mixer. Only the boss switch makes a decision, from the current campaign level.
 */
#include "game/audio/AudioTriggers.h"

#include "engine/core/audio/AudioPlayer.h"
#include "game/core/MasterManager.h"
#include "game/progression/Level.h"
#include "game/progression/LevelManager.h"

void BasicAudioPlay::PlayAudio(const std::string& audioToPlay) { engine::Audio::Player().Play(audioToPlay); }

void BasicAudioStop::StopAudio(const std::string& audioToPlay) { engine::Audio::Player().Stop(audioToPlay); }

void AudioPause::PauseCategory(const std::string& audioToPause) {
    engine::Audio::Player().PauseCategory(audioToPause, FadeSeconds);
}

void AudioUnpause::UnpauseCategory(const std::string& audioToPause) {
    engine::Audio::Player().ResumeCategory(audioToPause, FadeSeconds);
}

void AudioSnapshotTrigger::TriggerAudioSnapShot() { AudioMixer::TransitionTo(audioSnapshot, transitionTime); }

void AudioBossSwitcher::PlayAudioMainMenuBattle(const std::string& audioToPlay) {
    const LevelManager* levels = MasterManager::LevelManager();
    // A missing level manager or level counts as no boss, so "UI_In" is then the only sound
    // played.
    const Level* level = levels != nullptr ? levels->CurrentCampaignLevel() : nullptr;
    engine::IAudioPlayer& audio = engine::Audio::Player();
    if (level != nullptr && level->hasBoss) audio.Play(audioToPlay);
    audio.Play("UI_In");
}
