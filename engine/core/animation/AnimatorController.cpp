/*
 * Turns JSON text into an animator controller whose parts refer to each other by index, and
 * answers clip lookups on the result. Both factory functions parse without exceptions, name the
 * controller and hand it to one loader, which fills it in place. Parameters and clips are read
 * before layers, and clips before overrides, because names are resolved to positions in lists
 * already built. What does not fit is reported and counted; one factory logs these reports, the
 * other stays silent and returns null if the count is not zero. The lookups then follow a state's
 * clip index through the override list.
 */
#include "engine/core/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/animation/AnimatorStateInfo.h"

namespace engine {

// Reads the JSON form into a controller, leaving out (and reporting) what does not fit.
struct ControllerLoader {
    using json = nlohmann::json;

    AnimatorController& out;
    bool silent = false;
    // Mutable because the const methods LoadTransition and LoadCondition report through Error too.
    mutable int leftOut = 0;

    // Counts before looking at silent, so FromCleanJson can judge the result without a log line.
    // The count also covers entries that are kept in a reduced form, such as a state whose clip is
    // missing.
    void Error(std::string_view what) const {
        ++leftOut;
        if (!silent) EngineLog::Error(fmt::format("Animator controller '{}': {}", out._name, what));
    }

    // An absent key, a value of another type and a j that is not an object all give the empty
    // string, so callers need only one test for "no usable text".
    static std::string Text(const json& j, const char* key) {
        const auto it = j.find(key);
        return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
    }
    // A number written as a string, such as "1.5", counts as absent and gives the fallback.
    // Callers pass -1 where a missing value must fail their range check.
    static float Number(const json& j, const char* key, float fallback) {
        const auto it = j.find(key);
        return it != j.end() && it->is_number() ? it->get<float>() : fallback;
    }
    static bool Flag(const json& j, const char* key, bool fallback) {
        const auto it = j.find(key);
        return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
    }
    // The shared empty array lets this return a reference in all cases, so callers can loop over a
    // missing or mistyped list without a check. Otherwise the reference points into j and lives
    // only as long as it does.
    static const json& List(const json& j, const char* key) {
        static const json empty = json::array();
        const auto it = j.find(key);
        return it != j.end() && it->is_array() ? *it : empty;
    }

    // Positions in the clip list become the indices held by states and overrides, so a refused
    // clip must be skipped before anything is appended.
    void LoadClips(const json& root) {
        for (const json& c : List(root, "clips")) {
            AnimationClip clip;
            clip.name = c.is_object() ? Text(c, "name") : std::string();
            if (clip.name.empty()) {
                Error("a clip without a name is left out");
                continue;
            }
            clip.length = Number(c, "length", -1.0f);
            // A missing length arrives as -1 and fails here. This runs before the duplicate check,
            // so a refused clip does not block a later valid one of the same name.
            if (!(clip.length > 0.0f) || !std::isfinite(clip.length)) {
                Error(fmt::format("clip '{}' needs a positive length", clip.name));
                continue;
            }
            if (out.FindClip(clip.name) != nullptr) {
                Error(fmt::format("clip '{}' is defined twice; the first is kept", clip.name));
                continue;
            }
            clip.loop = Flag(c, "loop", false);
            for (const json& e : List(c, "events")) {
                const float time = e.is_object() ? Number(e, "time", -1.0f) : -1.0f;
                const auto index = e.is_object() ? e.find("index") : e.end();
                const std::optional<int> number = index != e.end() ? JsonInt(*index) : std::nullopt;
                // Both ends are included: with a length of 0.8, times 0 and 0.8 pass and 0.9 does
                // not. A bad event costs only itself; the clip stays.
                if (!(time >= 0.0f && time <= clip.length) || !number) {
                    Error(fmt::format("an event of clip '{}' needs an integer index and a time within the clip",
                                      clip.name));
                    continue;
                }
                clip.events.push_back({time, *number});
            }
            // Stable, so events at the same time keep the order they have in the JSON.
            std::stable_sort(clip.events.begin(), clip.events.end(),
                             [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
            out._clips.push_back(std::move(clip));
        }
    }

    // The order of this list matters: conditions store a parameter's position in it.
    void LoadParameters(const json& root) {
        for (const json& p : List(root, "parameters")) {
            AnimatorParameter param;
            param.name = p.is_object() ? Text(p, "name") : std::string();
            const std::string type = p.is_object() ? Text(p, "type") : std::string();
            if (type == "float") {
                param.type = AnimatorParameterType::Float;
            } else if (type == "int") {
                param.type = AnimatorParameterType::Int;
            } else if (type == "bool") {
                param.type = AnimatorParameterType::Bool;
            } else if (type == "trigger") {
                param.type = AnimatorParameterType::Trigger;
            } else {
                Error(fmt::format("parameter '{}' has no known type (float, int, bool or trigger)", param.name));
                continue;
            }
            if (param.name.empty()) {
                Error("a parameter without a name is left out");
                continue;
            }
            const auto value = p.find("default");
            // Defaults of all types are held as one float, so true becomes 1 and false 0. A
            // default of any other kind is ignored and leaves 0.
            if (value != p.end() && value->is_boolean()) {
                param.defaultValue = value->get<bool>() ? 1.0f : 0.0f;
            } else if (value != p.end() && value->is_number()) {
                param.defaultValue = value->get<float>();
            }
            // Truncation goes toward zero: 2.7 becomes 2 and -2.7 becomes -2.
            if (param.type == AnimatorParameterType::Int) param.defaultValue = std::trunc(param.defaultValue);
            // A trigger starts unset whatever default the JSON gives.
            if (param.type == AnimatorParameterType::Trigger) param.defaultValue = 0.0f;
            param.hash = AnimatorStringToHash(param.name);
            out._parameters.push_back(std::move(param));
        }
    }

    // Gives the position among the states kept so far, or -1. That is also the value of
    // AnimatorTransition::AnyState, so LoadTransition has to look at the name to tell the two
    // apart.
    static int StateIndex(const AnimatorLayer& layer, std::string_view name) {
        for (std::size_t i = 0; i < layer.states.size(); ++i) {
            if (layer.states[i].name == name) return static_cast<int>(i);
        }
        return -1;
    }

    // Compares the text itself, whereas the index search in LoadCondition compares hashes.
    bool Declared(std::string_view name) const {
        return std::any_of(out._parameters.begin(), out._parameters.end(),
                           [&](const AnimatorParameter& p) { return p.name == name; });
    }

    // False makes the caller drop the whole transition. An undeclared parameter is reported but
    // still returns true, so its condition is kept.
    bool LoadCondition(const json& c, AnimatorCondition& condition) const {
        static constexpr std::pair<const char*, AnimatorConditionMode> modes[] = {
            {"if", AnimatorConditionMode::If},           {"ifNot", AnimatorConditionMode::IfNot},
            {"greater", AnimatorConditionMode::Greater}, {"less", AnimatorConditionMode::Less},
            {"equals", AnimatorConditionMode::Equals},   {"notEqual", AnimatorConditionMode::NotEqual}};
        if (!c.is_object()) return false;
        condition.parameter = Text(c, "parameter");
        const std::string mode = Text(c, "mode");
        const auto* found =
            std::find_if(std::begin(modes), std::end(modes), [&](const auto& m) { return mode == m.first; });
        if (condition.parameter.empty() || found == std::end(modes)) return false;
        condition.mode = found->second;
        condition.threshold = Number(c, "threshold", 0.0f);
        condition.parameterHash = AnimatorStringToHash(condition.parameter);
        const auto& parameters = out._parameters;
        const auto declared = std::find_if(parameters.begin(), parameters.end(), [&](const AnimatorParameter& p) {
            return p.hash == condition.parameterHash;
        });
        if (declared != parameters.end()) condition.parameterIndex = static_cast<int>(declared - parameters.begin());
        if (!Declared(condition.parameter)) {
            Error(fmt::format("a condition reads the undeclared parameter '{}', which stays 0 until set",
                              condition.parameter));
        }
        return true;
    }

    // Needs the layer's complete state list, since both ends are stored as indices into it. The
    // transition is appended only after all checks, so an early return leaves the layer unchanged.
    void LoadTransition(const json& t, AnimatorLayer& layer) const {
        AnimatorTransition tr;
        const std::string from = t.is_object() ? Text(t, "from") : std::string();
        const std::string to = t.is_object() ? Text(t, "to") : std::string();
        tr.from = from == "AnyState" ? AnimatorTransition::AnyState : StateIndex(layer, from);
        tr.to = StateIndex(layer, to);
        // A negative source is valid only when the text said "AnyState"; a destination must always
        // be a real state.
        if ((tr.from < 0 && from != "AnyState") || tr.to < 0) {
            Error(fmt::format("transition '{}' -> '{}' on layer '{}' names a missing state", from, to, layer.name));
            return;
        }
        for (const json& c : List(t, "conditions")) {
            AnimatorCondition condition;
            // Dropping just the bad condition would let the transition fire more easily than
            // described, so the transition goes with it.
            if (!LoadCondition(c, condition)) {
                Error(fmt::format("transition '{}' -> '{}' has a condition without a parameter or a known mode; "
                                  "the transition is left out",
                                  from, to));
                return;
            }
            tr.conditions.push_back(std::move(condition));
        }
        tr.hasExitTime = Flag(t, "hasExitTime", false);
        // Negative times are raised to 0, so a duration of -0.5 means no blend. Without an
        // exitTime the value is 1, the end of the first run through the state.
        tr.exitTime = std::max(0.0f, Number(t, "exitTime", 1.0f));
        tr.duration = std::max(0.0f, Number(t, "duration", 0.0f));
        tr.offset = std::max(0.0f, Number(t, "offset", 0.0f));
        tr.canTransitionToSelf = Flag(t, "canTransitionToSelf", true);
        // With neither, nothing would say when to leave the source state. An empty condition list
        // is fine as long as there is an exit time.
        if (tr.conditions.empty() && !tr.hasExitTime) {
            Error(fmt::format("transition '{}' -> '{}' has neither conditions nor an exit time; it is left out",
                              from, to));
            return;
        }
        layer.transitions.push_back(std::move(tr));
    }

    // The animator tries these lists each frame instead of walking every transition twice.
    static void IndexTransitions(AnimatorLayer& layer) {
        // Example with states Idle (0) and Attack (1) and transitions 0: Idle to Attack, 1:
        // AnyState to Idle, 2: Attack to Idle. Idle gets {1, 0} and Attack gets {1, 2}. The lists
        // hold positions, so this must run after the last transition is added, and again if the
        // transitions are reordered.
        layer.triedFrom.assign(layer.states.size(), {});
        for (std::size_t state = 0; state < layer.states.size(); ++state) {
            std::vector<int>& tried = layer.triedFrom[state];
            for (int pass = 0; pass < 2; ++pass) {
                for (std::size_t i = 0; i < layer.transitions.size(); ++i) {
                    const int from = layer.transitions[i].from;
                    if (pass == 0 ? from == AnimatorTransition::AnyState : from == static_cast<int>(state)) {
                        tried.push_back(static_cast<int>(i));
                    }
                }
            }
        }
    }

    // Works in a fixed order: states, default state, transitions, then the index. The layer is
    // built locally and appended at the end, so one without usable states leaves no trace but its
    // report.
    void LoadLayer(const json& l, std::string name) {
        AnimatorLayer layer;
        layer.name = std::move(name);
        for (const json& s : List(l, "states")) {
            AnimatorState state;
            state.name = s.is_object() ? Text(s, "name") : std::string();
            // "AnyState" is refused as a name because LoadTransition reads it as the any-state
            // source. Names must be unique within a layer since transitions find states by name.
            if (state.name.empty() || state.name == "AnyState" || StateIndex(layer, state.name) >= 0) {
                Error(fmt::format("layer '{}' has a state without a name, named AnyState or named twice: '{}'",
                                  layer.name, state.name));
                continue;
            }
            const std::string clip = Text(s, "clip");
            if (!clip.empty()) {
                const auto it = std::find_if(out._clips.begin(), out._clips.end(),
                                             [&](const AnimationClip& c) { return c.name == clip; });
                if (it == out._clips.end()) {
                    // The state itself is kept with clip -1, so transitions that name it still
                    // resolve.
                    Error(fmt::format("state '{}' plays the missing clip '{}' and stays empty", state.name, clip));
                } else {
                    state.clip = static_cast<int>(it - out._clips.begin());
                }
            }
            state.speed = std::max(0.0f, Number(s, "speed", 1.0f));
            state.nameHash = AnimatorStringToHash(state.name);
            // For a state Idle on "Base Layer" this hashes "Base Layer.Idle", the path form that
            // AnimatorStateInfo::IsName also accepts.
            state.fullPathHash = AnimatorStringToHash(layer.name + "." + state.name);
            layer.states.push_back(std::move(state));
        }
        // Returning here guarantees at least one state below, which the fallback to state 0 and
        // the call to front() rely on.
        if (layer.states.empty()) {
            Error(fmt::format("layer '{}' has no states and is left out", layer.name));
            return;
        }
        const std::string first = Text(l, "defaultState");
        layer.defaultState = first.empty() ? 0 : StateIndex(layer, first);
        if (layer.defaultState < 0) {
            Error(fmt::format("layer '{}' starts in the missing state '{}'; it starts in '{}' instead", layer.name,
                              first, layer.states.front().name));
            layer.defaultState = 0;
        }
        for (const json& t : List(l, "transitions")) LoadTransition(t, layer);
        IndexTransitions(layer);
        out._layers.push_back(std::move(layer));
    }

    // Stores clip positions instead of names: with clips Idle, ChargeEntry and ChargeEntry_Long,
    // replacing the second by the third gives {1, 2}. An empty or absent replacement is allowed
    // and stored as -1, but one that names no clip is refused.
    void LoadOverrides(const json& root) {
        for (const json& o : List(root, "overrides")) {
            const std::string base = o.is_object() ? Text(o, "base") : std::string();
            const std::string replacement = o.is_object() ? Text(o, "replacement") : std::string();
            auto indexOf = [&](const std::string& name) {
                for (std::size_t i = 0; i < out._clips.size(); ++i) {
                    if (out._clips[i].name == name) return static_cast<int>(i);
                }
                return -1;
            };
            const int b = indexOf(base);
            const int r = replacement.empty() ? -1 : indexOf(replacement);
            if (b < 0 || (!replacement.empty() && r < 0)) {
                Error(fmt::format("override '{}' -> '{}' names a missing clip", base, replacement));
                continue;
            }
            out._overrides.push_back({b, r});
        }
    }

    void Load(const json& root) {
        LoadParameters(root);
        LoadClips(root);
        const auto layers = root.find("layers");
        // A "layers" array takes precedence, even an empty one; top-level "states" are read only
        // when there is no such array.
        if (layers != root.end() && layers->is_array()) {
            for (std::size_t i = 0; i < layers->size(); ++i) {
                const json& l = (*layers)[i];
                std::string name = l.is_object() ? Text(l, "name") : std::string();
                // The number is the position in the JSON array, so a nameless second entry is
                // "Layer 1" even if the first was left out.
                LoadLayer(l, name.empty() ? fmt::format("Layer {}", i) : std::move(name));
            }
        } else if (root.contains("states")) {
            LoadLayer(root, "Base Layer");
        }
        LoadOverrides(root);
    }
};

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(std::string_view text, std::string name) {
    auto controller = std::make_shared<AnimatorController>();
    controller->_name = std::move(name);
    // With exceptions turned off, malformed text yields a discarded value, which the next check
    // catches along with valid JSON that is not an object.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        EngineLog::Error(fmt::format("Animator controller '{}' is not a JSON object; the animator plays nothing",
                                     controller->_name));
        return nullptr;
    }
    ControllerLoader{*controller}.Load(root);
    return controller;
}

std::shared_ptr<AnimatorController> AnimatorController::FromCleanJson(std::string_view text, std::string name) {
    auto controller = std::make_shared<AnimatorController>();
    controller->_name = std::move(name);
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return nullptr;
    // Runs the same loading steps as FromJson with logging off, so the two accept exactly the same
    // entries. The loader is a named variable here because its count is read afterwards.
    ControllerLoader loader{*controller, true};
    loader.Load(root);
    return loader.leftOut == 0 ? controller : nullptr;
}

// Changes the clip in place, so its position and the indices in states and overrides stay valid.
// The events are taken by value, which lets them be sorted without touching the caller's list.
bool AnimatorController::SetClipTiming(std::string_view clip, float length, std::vector<AnimationEvent> events) {
    for (AnimationClip& c : _clips) {
        if (c.name != clip) continue;
        c.length = length;
        std::stable_sort(events.begin(), events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        c.events = std::move(events);
        return true;
    }
    return false;
}

// The pointer refers into the controller's own list, so it is valid only while the controller
// lives and that list is not resized.
const AnimationClip* AnimatorController::FindClip(std::string_view name) const {
    for (const AnimationClip& clip : _clips) {
        if (clip.name == name) return &clip;
    }
    return nullptr;
}

// The first override with a replacement wins, and only one step is taken: with A to B and B to C,
// a state playing A gets B. An override with replacement -1 is passed over, so the base clip still
// plays unless a later one replaces it.
const AnimationClip* AnimatorController::ClipOf(const AnimatorState& state) const {
    if (state.clip < 0 || state.clip >= static_cast<int>(_clips.size())) return nullptr;
    for (const Override& o : _overrides) {
        if (o.base == state.clip && o.replacement >= 0) return &_clips[static_cast<std::size_t>(o.replacement)];
    }
    return &_clips[static_cast<std::size_t>(state.clip)];
}

// Lists the overrides in load order, including those ClipOf passes over. The stored positions need
// no check here because LoadOverrides keeps only bases and replacements it has found.
std::vector<std::pair<const AnimationClip*, const AnimationClip*>> AnimatorController::ClipOverrides() const {
    std::vector<std::pair<const AnimationClip*, const AnimationClip*>> pairs;
    for (const Override& o : _overrides) {
        pairs.emplace_back(&_clips[static_cast<std::size_t>(o.base)],
                           o.replacement >= 0 ? &_clips[static_cast<std::size_t>(o.replacement)] : nullptr);
    }
    return pairs;
}

}  // namespace engine
