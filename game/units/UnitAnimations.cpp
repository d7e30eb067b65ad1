#include "game/units/UnitAnimations.h"

#include <cmath>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/animation/AnimatorController.h"
#include "engine/core/content/Resources.h"
#include "game/core/Logger.h"

// A clip's timing as the data gives it: its length and its events (the one named by the event key first,
// then the further ones in list order).
struct UnitAnimations::ClipTiming {
    double length = 0.0;
    std::vector<std::pair<double, int>> events;
};

namespace {

// What a body plays when the shared form cannot be read: an attack and a perk with their events, so a
// unit still fights.
constexpr std::string_view BuiltInForm = R"({
  "parameters": [{"name": "Attack", "type": "trigger"}, {"name": "Perk", "type": "trigger"},
                 {"name": "Walking", "type": "bool"}, {"name": "Active", "type": "bool"},
                 {"name": "Speed", "type": "float"}, {"name": "Blend", "type": "float"},
                 {"name": "Celebrate", "type": "trigger"}],
  "clips": [{"name": "Idle", "length": 1.0, "loop": true},
            {"name": "Attack", "length": 0.6, "events": [{"time": 0.3, "index": 0}]},
            {"name": "Perk", "length": 1.0, "events": [{"time": 0.5, "index": 1}]}],
  "layers": [{"name": "Base Layer", "defaultState": "Default", "states": [{"name": "Default", "clip": "Idle"}]},
             {"name": "Actions", "defaultState": "Idle",
              "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Attack", "clip": "Attack"},
                         {"name": "Perk", "clip": "Perk"}],
              "transitions": [{"from": "AnyState", "to": "Perk", "conditions": [{"parameter": "Perk", "mode": "if"}]},
                              {"from": "AnyState", "to": "Attack",
                               "conditions": [{"parameter": "Attack", "mode": "if"}]},
                              {"from": "Attack", "to": "Idle", "hasExitTime": true, "exitTime": 1},
                              {"from": "Perk", "to": "Idle", "hasExitTime": true, "exitTime": 1}]}]
})";

constexpr std::string_view Tag = "UnitAnimations";

using ClipTiming = UnitAnimations::ClipTiming;

// The timing ("extraEvents": time and index each, for the further events); none for timings that break a
// rule.
std::optional<ClipTiming> ReadTiming(const engine::Json& timing, const char* eventKey, int eventIndex) {
    if (!timing.is_object() || !timing.contains("length") || !timing.contains(eventKey)) return std::nullopt;
    if (!timing["length"].is_number() || !timing[eventKey].is_number()) return std::nullopt;
    ClipTiming read;
    read.length = timing["length"].get<double>();
    const double at = timing[eventKey].get<double>();
    if (!(read.length > 0.0) || !(at >= 0.0) || at > read.length) return std::nullopt;
    read.events.emplace_back(at, eventIndex);
    if (const auto extra = timing.find("extraEvents"); extra != timing.end()) {
        if (!extra->is_array()) return std::nullopt;
        for (const engine::Json& e : *extra) {
            if (!e.is_object() || !e.contains("time") || !e.contains("index")) return std::nullopt;
            const std::optional<int> number = engine::JsonInt(e["index"]);
            if (!e["time"].is_number() || !number) return std::nullopt;
            const double time = e["time"].get<double>();
            const int index = *number;
            if (!(time >= 0.0) || time > read.length || index < 0) return std::nullopt;
            read.events.emplace_back(time, index);
        }
    }
    return read;
}

// Sets the clip's length and events in the controller's form.
void ApplyTiming(engine::Json& form, std::string_view clip, const ClipTiming& timing) {
    engine::Json events = engine::Json::array();
    for (const auto& [time, index] : timing.events) events.push_back(engine::Json{{"time", time}, {"index", index}});
    for (engine::Json& c : form["clips"]) {
        if (!c.is_object() || c.value("name", std::string()) != clip) continue;
        c["length"] = timing.length;
        c["events"] = events;
    }
}

// The same timing as the loader reads it back from the form: numbers as floats, and a length that is
// still positive and finite as a float (else none, and the form is loaded as text, which reports it).
std::optional<std::pair<float, std::vector<engine::AnimationEvent>>> AsLoaded(const ClipTiming& timing) {
    const auto length = static_cast<float>(timing.length);
    if (!(length > 0.0f) || !std::isfinite(length)) return std::nullopt;
    std::vector<engine::AnimationEvent> events;
    events.reserve(timing.events.size());
    // A time within the length in doubles stays within it as floats: the rounding keeps the order.
    for (const auto& [time, index] : timing.events) events.push_back({static_cast<float>(time), index});
    return std::make_pair(length, std::move(events));
}

}  // namespace

UnitAnimations::UnitAnimations(std::string_view controllerText, std::string_view timingsText) {
    Read(controllerText, timingsText);
}

UnitAnimations& UnitAnimations::Default() {
    static UnitAnimations animations;
    return animations;
}

void UnitAnimations::Load() {
    const auto form = engine::Resources::LoadText(ControllerPath);
    const auto timings = engine::Resources::LoadText(TimingsPath);
    Read(form ? std::string_view(form->text) : std::string_view(), timings ? std::string_view(timings->text) : "{}");
}

void UnitAnimations::Read(std::string_view controllerText, std::string_view timingsText) {
    _loaded = true;
    _formTried = false;
    _formController.reset();
    std::optional<engine::Json> form = controllerText.empty() ? std::nullopt : engine::TryParseJson(controllerText, ControllerPath);
    if (!form || !form->is_object() || !form->contains("clips") || !(*form)["clips"].is_array()) {
        Logger::DebugLogError(Tag, "The unit animation controller cannot be read; bodies play the built-in one");
        form = engine::TryParseJson(BuiltInForm, "built-in unit animation controller");
    }
    _form = std::move(*form);
    std::optional<engine::Json> timings = engine::TryParseJson(timingsText, TimingsPath);
    if (!timings || !timings->is_object()) {
        Logger::DebugLogError(Tag, "The unit clip timings cannot be read; bodies keep the controller's timings");
        timings = engine::Json::object();
    }
    _timings = std::move(*timings);
}

std::shared_ptr<const engine::AnimatorController> UnitAnimations::ControllerFor(std::string_view meshName) {
    if (!_loaded) Load();
    auto found = _controllers.find(meshName);
    if (found != _controllers.end()) return found->second;

    std::optional<ClipTiming> attack;
    std::optional<ClipTiming> perk;
    const auto entry = _timings.find(std::string(meshName));
    if (entry != _timings.end()) {
        const engine::Json attackTiming = entry->value("Attack", engine::Json());
        const engine::Json perkTiming = entry->value("Perk", engine::Json());
        if (!attackTiming.is_null() && !(attack = ReadTiming(attackTiming, "hit", 0))) {
            Logger::DebugLogError(Tag, fmt::format("Attack timings of {} break a rule; the controller's are kept", meshName));
        }
        if (!perkTiming.is_null() && !(perk = ReadTiming(perkTiming, "event", 1))) {
            Logger::DebugLogError(Tag, fmt::format("Perk timings of {} break a rule; the controller's are kept", meshName));
        }
    }
    std::shared_ptr<const engine::AnimatorController> controller = Varied(meshName, attack, perk);
    if (!controller) {
        // The form as text, loaded again with the body's timings: it reports what it leaves out under the
        // body's name.
        engine::Json form = _form;
        if (attack) ApplyTiming(form, "Attack", *attack);
        if (perk) ApplyTiming(form, "Perk", *perk);
        controller = engine::AnimatorController::FromJson(engine::ToJsonText(form), std::string(meshName));
    }
    _controllers.emplace(std::string(meshName), controller);
    return controller;
}

std::shared_ptr<const engine::AnimatorController> UnitAnimations::Varied(std::string_view meshName,
                                                                        const std::optional<ClipTiming>& attack,
                                                                        const std::optional<ClipTiming>& perk) {
    // The form is loaded once; every body copies it and sets its own timings, which gives the controller
    // that loading the body's form would give whenever that form loads without a word.
    if (!_formTried) {
        _formTried = true;
        _formController = engine::AnimatorController::FromCleanJson(engine::ToJsonText(_form), std::string());
    }
    if (!_formController) return nullptr;
    auto attackAsLoaded = attack ? AsLoaded(*attack) : std::nullopt;
    auto perkAsLoaded = perk ? AsLoaded(*perk) : std::nullopt;
    if ((attack && !attackAsLoaded) || (perk && !perkAsLoaded)) return nullptr;
    auto controller = std::make_shared<engine::AnimatorController>(*_formController);
    controller->SetName(std::string(meshName));
    if (attackAsLoaded) controller->SetClipTiming("Attack", attackAsLoaded->first, std::move(attackAsLoaded->second));
    if (perkAsLoaded) controller->SetClipTiming("Perk", perkAsLoaded->first, std::move(perkAsLoaded->second));
    return controller;
}
