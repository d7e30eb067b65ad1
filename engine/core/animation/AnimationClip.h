#pragma once
// A clip as the animator plays it: a length, whether it loops, and the events on its timeline. The
// poses themselves are not modelled; only time and events matter to the game.

#include <string>
#include <vector>

namespace engine {

// An event on a clip's timeline: at `time` seconds into the clip, listeners get `index`
// (the game uses 0 for an attack's hit, 1 for a perk, 2 for an extra sound).
struct AnimationEvent {
    float time = 0.0f;
    int index = 0;
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;  // seconds at speed 1
    bool loop = false;
    std::vector<AnimationEvent> events;  // by time; events at the same time keep their order
};

}  // namespace engine
