#pragma once
// The audio mixer's snapshots as the registry switches them; recorded until the audio layer lands.

#include <string>
#include <utility>
#include <vector>

struct AudioMixerSnapshot {
    std::string name;
};

class AudioMixer final {
public:
    static void TransitionTo(const AudioMixerSnapshot& snapshot, float seconds) {
        Log().emplace_back(snapshot.name, seconds);
    }
    [[nodiscard]] static const std::vector<std::pair<std::string, float>>& Transitions() { return Log(); }
    static void Clear() { Log().clear(); }

private:
    static std::vector<std::pair<std::string, float>>& Log() {
        static std::vector<std::pair<std::string, float>> log;
        return log;
    }
};
