#pragma once
// An audio player that plays nothing and keeps a list of what it was asked, for tests and headless
// runs. A sound counts as playing from Play until Stop, or until Finish says its clip ran out.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/audio/AudioPlayer.h"

namespace engine {

enum class AudioCallKind : int { Play = 0, Stop = 1, PauseCategory = 2, ResumeCategory = 3, Snapshot = 4 };

struct AudioCall {
    AudioCallKind kind = AudioCallKind::Play;
    std::string name;      // sound, category or snapshot
    float volume = 1.0f;   // Play only
    float seconds = 0.0f;  // the delay, fade or transition time
    bool operator==(const AudioCall&) const = default;
};

class RecordingAudioPlayer final : public IAudioPlayer {
public:
    void Play(std::string_view sound, float volume = 1.0f, float delaySeconds = 0.0f) override;
    void Stop(std::string_view sound) override;
    [[nodiscard]] bool IsPlaying(std::string_view sound) const override;
    void PauseCategory(std::string_view category, float fadeSeconds) override;
    void ResumeCategory(std::string_view category, float fadeSeconds) override;
    void TransitionToSnapshot(std::string_view snapshot, float seconds) override;

    [[nodiscard]] const std::vector<AudioCall>& Calls() const { return _calls; }
    // The names of the sounds played, in order.
    [[nodiscard]] std::vector<std::string> Played() const;
    [[nodiscard]] int PlayCount(std::string_view sound) const;
    [[nodiscard]] bool IsCategoryPaused(std::string_view category) const;
    // The sound's clip has run out.
    void Finish(std::string_view sound);
    void Clear();

private:
    std::vector<AudioCall> _calls;
    std::multiset<std::string, std::less<>> _playing;
    std::set<std::string, std::less<>> _pausedCategories;
};

}  // namespace engine
