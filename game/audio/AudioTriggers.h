#pragma once
// Components that let buttons, animation events and other editor events drive the sound without code:
// each offers one operation that takes the sound or category name from the event's argument.

#include <string>

#include "engine/core/Component.h"
#include "game/core/AudioMixer.h"

// Plays the named sound.
class BasicAudioPlay final : public engine::Component {
public:
    BasicAudioPlay() { SkipFrameCallbacks(); }
    void PlayAudio(const std::string& audioToPlay);
    // Kept for the events wired to it; the sounds play at their own volume.
    void FadeIn(float fadeintime) { (void)fadeintime; }
};

// Stops the named sound.
class BasicAudioStop final : public engine::Component {
public:
    BasicAudioStop() { SkipFrameCallbacks(); }
    void StopAudio(const std::string& audioToPlay);
};

// Pauses a sound category with a short fade.
class AudioPause final : public engine::Component {
public:
    static constexpr float FadeSeconds = 0.1f;
    AudioPause() { SkipFrameCallbacks(); }
    void PauseCategory(const std::string& audioToPause);
};

// Resumes a sound category with a fade.
class AudioUnpause final : public engine::Component {
public:
    static constexpr float FadeSeconds = 0.3f;
    AudioUnpause() { SkipFrameCallbacks(); }
    void UnpauseCategory(const std::string& audioToPause);
};

// Moves the mixer to its snapshot.
class AudioSnapshotTrigger final : public engine::Component {
public:
    AudioSnapshotTrigger() { SkipFrameCallbacks(); }
    AudioMixerSnapshot audioSnapshot;
    float transitionTime = 0.0f;
    void TriggerAudioSnapShot();
};

// On the way into a battle from the main menu: the named sound only when the coming level has a boss,
// then always "UI_In".
class AudioBossSwitcher final : public engine::Component {
public:
    AudioBossSwitcher() { SkipFrameCallbacks(); }
    void PlayAudioMainMenuBattle(const std::string& audioToPlay);
};
