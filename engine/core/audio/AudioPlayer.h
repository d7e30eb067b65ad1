#pragma once
// The sound toolkit as the game calls it: named sounds played and stopped, sound categories paused
// and resumed with a fade, and mixer snapshots. A host installs its player; headless runs and tests
// install a recording one. Until then the game's sounds go nowhere.

#include <memory>
#include <string_view>

namespace engine {

class IAudioPlayer {
public:
    virtual ~IAudioPlayer() = default;
    // Plays a named sound at a volume in [0, 1] after a delay in seconds.
    virtual void Play(std::string_view sound, float volume = 1.0f, float delaySeconds = 0.0f) = 0;
    virtual void Stop(std::string_view sound) = 0;
    [[nodiscard]] virtual bool IsPlaying(std::string_view sound) const = 0;
    virtual void PauseCategory(std::string_view category, float fadeSeconds) = 0;
    virtual void ResumeCategory(std::string_view category, float fadeSeconds) = 0;
    // Moves the mixer to a named snapshot over `seconds`.
    virtual void TransitionToSnapshot(std::string_view snapshot, float seconds) = 0;
};

// The player that scene components reach when no one hands them one.
class Audio final {
public:
    [[nodiscard]] static IAudioPlayer& Player();
    // Null puts the silent player back.
    static void SetPlayer(std::shared_ptr<IAudioPlayer> player);
};

// Installs a player for the life of a scope, then puts the previous one back.
class ScopedAudioPlayer final {
public:
    explicit ScopedAudioPlayer(std::shared_ptr<IAudioPlayer> player);
    ~ScopedAudioPlayer();
    ScopedAudioPlayer(const ScopedAudioPlayer&) = delete;
    ScopedAudioPlayer& operator=(const ScopedAudioPlayer&) = delete;

private:
    std::shared_ptr<IAudioPlayer> _previous;
};

}  // namespace engine
