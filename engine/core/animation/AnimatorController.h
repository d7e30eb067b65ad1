#pragma once
// A state machine described by data: clips, parameters, and per layer the states (each playing a
// clip), the transitions between them and the one played first. Loaded from JSON per unit type and
// shared by every animator of that type.
//
// {"parameters": [{"name": "Walking", "type": "bool", "default": false}],        // float, int, bool, trigger
//  "clips": [{"name": "Attack", "length": 0.8, "loop": false, "events": [{"time": 0.35, "index": 0}]}],
//  "layers": [{"name": "Base Layer", "defaultState": "Idle",
//              "states": [{"name": "Idle", "clip": "Idle", "speed": 1}],
//              "transitions": [{"from": "Idle", "to": "Attack",                  // "AnyState": from any state
//                               "conditions": [{"parameter": "Attack", "mode": "if"}],
//                               "hasExitTime": false, "exitTime": 1, "duration": 0, "offset": 0}]}],
//  "overrides": [{"base": "ChargeEntry", "replacement": "ChargeEntry_Long"}]}
// Condition modes: if, ifNot, greater, less, equals, notEqual (with "threshold"). A single layer may
// also be given at the top level as "defaultState", "states" and "transitions".

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/animation/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType : int { Float = 0, Int = 1, Bool = 2, Trigger = 3 };

struct AnimatorParameter {
    std::string name;
    int hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0.0f;  // ints and bools as numbers
};

enum class AnimatorConditionMode : int { If = 0, IfNot = 1, Greater = 2, Less = 3, Equals = 4, NotEqual = 5 };

struct AnimatorCondition {
    std::string parameter;
    int parameterHash = 0;
    // The first declared parameter of that hash (an animator keeps its declared parameters in the
    // controller's order); -1 for an undeclared one. Set by the loader.
    int parameterIndex = -1;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;
    int fullPathHash = 0;
    int clip = -1;  // index into the clips; -1: an empty state that runs for one second
    float speed = 1.0f;
};

struct AnimatorTransition {
    static constexpr int AnyState = -1;
    int from = AnyState;  // state index in the layer
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalised time of the source state
    float duration = 0.0f;  // seconds the two states play together
    float offset = 0.0f;    // normalised time the destination starts at
    bool canTransitionToSelf = true;  // any-state transitions only
};

struct AnimatorLayer {
    std::string name;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  // in the order they are tried
    // Per state, the transitions tried from it, by index: the any-state ones, then the state's own,
    // each in list order. Set by the loader.
    std::vector<std::vector<int>> triedFrom;
};

class AnimatorController final {
public:
    // The controller the text describes, or null (with an error line) when it is not a JSON object.
    // Entries that make no sense are left out, each with its own error line.
    [[nodiscard]] static std::shared_ptr<const AnimatorController> FromJson(std::string_view text, std::string name);
    // The same controller, made without a word: null when the text is not a JSON object or when FromJson
    // would leave out any entry. A form read once and then varied per use (SetClipTiming on a copy) starts
    // from this.
    [[nodiscard]] static std::shared_ptr<AnimatorController> FromCleanJson(std::string_view text, std::string name);

    // For a copy being put together, before it is shared. The clip of that name (the first; false when
    // there is none) plays for `length` seconds with these events, kept in time order as the loader keeps
    // them; the caller gives a positive finite length and event times within it.
    bool SetClipTiming(std::string_view clip, float length, std::vector<AnimationEvent> events);
    void SetName(std::string name) { _name = std::move(name); }

    [[nodiscard]] const std::string& Name() const { return _name; }
    [[nodiscard]] const std::vector<AnimationClip>& Clips() const { return _clips; }
    [[nodiscard]] const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
    [[nodiscard]] const std::vector<AnimatorLayer>& Layers() const { return _layers; }
    [[nodiscard]] const AnimationClip* FindClip(std::string_view name) const;
    // The clip a state plays, with the overrides applied; null for an empty state.
    [[nodiscard]] const AnimationClip* ClipOf(const AnimatorState& state) const;
    // Pairs of a base clip and its replacement (null when the override leaves it empty).
    [[nodiscard]] std::vector<std::pair<const AnimationClip*, const AnimationClip*>> ClipOverrides() const;

private:
    struct Override {
        int base = -1;
        int replacement = -1;
    };
    friend struct ControllerLoader;

    std::string _name;
    std::vector<AnimationClip> _clips;
    std::vector<AnimatorParameter> _parameters;
    std::vector<AnimatorLayer> _layers;
    std::vector<Override> _overrides;
};

}  // namespace engine
