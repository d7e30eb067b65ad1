/*
 * Logs each request in a call list and separately tracks which sounds are playing and which
 * categories are paused. Played and PlayCount read the list, so stopping or finishing a sound does
 * not lower them; IsPlaying and IsCategoryPaused read the tracked state.
 */
#include "engine/core/audio/RecordingAudioPlayer.h"

#include <algorithm>

namespace engine {

void RecordingAudioPlayer::Play(std::string_view sound, float volume, float delaySeconds) {
    _calls.push_back({AudioCallKind::Play, std::string(sound), volume, delaySeconds});
    // Each Play adds one copy, so overlapping plays of a sound are counted. A delayed sound counts
    // as playing at once.
    _playing.emplace(sound);
}

void RecordingAudioPlayer::Stop(std::string_view sound) {
    _calls.push_back({AudioCallKind::Stop, std::string(sound), 1.0f, 0.0f});
    // Stop removes all copies: after three plays, one Stop makes IsPlaying false.
    const auto [first, last] = _playing.equal_range(sound);
    _playing.erase(first, last);
}

bool RecordingAudioPlayer::IsPlaying(std::string_view sound) const { return _playing.find(sound) != _playing.end(); }

void RecordingAudioPlayer::PauseCategory(std::string_view category, float fadeSeconds) {
    _calls.push_back({AudioCallKind::PauseCategory, std::string(category), 1.0f, fadeSeconds});
    // A set holds a category once, so a single resume ends the pause however often it was paused.
    _pausedCategories.emplace(category);
}

void RecordingAudioPlayer::ResumeCategory(std::string_view category, float fadeSeconds) {
    _calls.push_back({AudioCallKind::ResumeCategory, std::string(category), 1.0f, fadeSeconds});
    const auto it = _pausedCategories.find(category);
    if (it != _pausedCategories.end()) _pausedCategories.erase(it);
}

void RecordingAudioPlayer::TransitionToSnapshot(std::string_view snapshot, float seconds) {
    _calls.push_back({AudioCallKind::Snapshot, std::string(snapshot), 1.0f, seconds});
}

std::vector<std::string> RecordingAudioPlayer::Played() const {
    std::vector<std::string> names;
    for (const AudioCall& c : _calls) {
        if (c.kind == AudioCallKind::Play) names.push_back(c.name);
    }
    return names;
}

int RecordingAudioPlayer::PlayCount(std::string_view sound) const {
    return static_cast<int>(std::count_if(_calls.begin(), _calls.end(), [&](const AudioCall& c) {
        return c.kind == AudioCallKind::Play && c.name == sound;
    }));
}

bool RecordingAudioPlayer::IsCategoryPaused(std::string_view category) const {
    return _pausedCategories.find(category) != _pausedCategories.end();
}

void RecordingAudioPlayer::Finish(std::string_view sound) {
    // Erasing by iterator removes one copy, where erasing by name would remove them all. After two
    // plays, one Finish leaves the sound playing. No call is logged.
    const auto it = _playing.find(sound);
    if (it != _playing.end()) _playing.erase(it);
}

void RecordingAudioPlayer::Clear() {
    _calls.clear();
    _playing.clear();
    _pausedCategories.clear();
}

}  // namespace engine
