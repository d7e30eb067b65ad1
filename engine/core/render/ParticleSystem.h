#pragma once
// A particle effect as the game drives it: played, stopped, cleared, and playing for `duration`
// seconds of game time (or for ever when it loops). No particles are simulated; the system counts
// what it was asked so tests can see it. With playOnAwake it plays each time its object becomes
// active, and deactivation stops and clears it.

#include "engine/core/Component.h"
#include "engine/core/render/Color.h"

namespace engine {

class ParticleSystem final : public Component {
public:
    struct Trails {
        bool enabled = false;
        Color colorMin = Color::White();  // the two ends of the trails' colour over their lifetime
        Color colorMax = Color::White();
    };

    float duration = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    bool useUnscaledTime = false;
    bool emissionEnabled = true;
    Color startColor = Color::White();
    Trails trails;

    // Starts (or, already playing, goes on); with children, the systems below it too. A system on an
    // inactive object does not start.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    // Removes the particles already emitted.
    void Clear(bool withChildren = true);

    [[nodiscard]] bool IsPlaying() const { return _playing; }
    [[nodiscard]] float ElapsedSeconds() const { return _elapsed; }
    [[nodiscard]] int PlayCount() const { return _playCount; }
    [[nodiscard]] int StopCount() const { return _stopCount; }
    [[nodiscard]] int ClearCount() const { return _clearCount; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    template <typename F>
    void ForSelfAndChildren(bool withChildren, F&& call);

    bool _playing = false;
    float _elapsed = 0.0f;
    int _playCount = 0;
    int _stopCount = 0;
    int _clearCount = 0;
};

}  // namespace engine
