/*
 * Keeps the current player in one static slot that Audio and ScopedAudioPlayer share. The slot
 * starts with a silent player and SetPlayer replaces null with a new one, so Player can
 * dereference it without a check.
 */
#include "engine/core/audio/AudioPlayer.h"

#include <utility>

namespace engine {

namespace {
class SilentAudioPlayer final : public IAudioPlayer {
public:
    void Play(std::string_view, float, float) override {}
    void Stop(std::string_view) override {}
    [[nodiscard]] bool IsPlaying(std::string_view) const override { return false; }
    void PauseCategory(std::string_view, float) override {}
    void ResumeCategory(std::string_view, float) override {}
    void TransitionToSnapshot(std::string_view, float) override {}
};

std::shared_ptr<IAudioPlayer>& Installed() {
    static std::shared_ptr<IAudioPlayer> player = std::make_shared<SilentAudioPlayer>();
    return player;
}
}  // namespace

IAudioPlayer& Audio::Player() { return *Installed(); }

void Audio::SetPlayer(std::shared_ptr<IAudioPlayer> player) {
    Installed() = player ? std::move(player) : std::make_shared<SilentAudioPlayer>();
}

// The current player is saved before SetPlayer replaces it. Nested scopes must end in reverse
// order, as each restores what it found.
ScopedAudioPlayer::ScopedAudioPlayer(std::shared_ptr<IAudioPlayer> player) : _previous(Installed()) {
    Audio::SetPlayer(std::move(player));
}

ScopedAudioPlayer::~ScopedAudioPlayer() { Audio::SetPlayer(std::move(_previous)); }

}  // namespace engine
