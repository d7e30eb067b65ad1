#include "game/units/UnitAnimations.h"

#include <fmt/format.h>

#include "engine/core/animation/AnimatorController.h"
#include "engine/core/content/Resources.h"
#include "game/core/Logger.h"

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

// Sets the clip's length, its one event and the further events the timing lists ("extraEvents": time and
// index each); false (nothing changed) for timings that break a rule.
bool ApplyTiming(engine::Json& form, std::string_view clip, const engine::Json& timing, const char* eventKey,
                 int eventIndex) {
    if (!timing.is_object() || !timing.contains("length") || !timing.contains(eventKey)) return false;
    if (!timing["length"].is_number() || !timing[eventKey].is_number()) return false;
    const double length = timing["length"].get<double>();
    const double at = timing[eventKey].get<double>();
    if (!(length > 0.0) || !(at >= 0.0) || at > length) return false;
    engine::Json events = engine::Json::array({engine::Json{{"time", at}, {"index", eventIndex}}});
    if (const auto extra = timing.find("extraEvents"); extra != timing.end()) {
        if (!extra->is_array()) return false;
        for (const engine::Json& e : *extra) {
            if (!e.is_object() || !e.contains("time") || !e.contains("index")) return false;
            const std::optional<int> number = engine::JsonInt(e["index"]);
            if (!e["time"].is_number() || !number) return false;
            const double time = e["time"].get<double>();
            const int index = *number;
            if (!(time >= 0.0) || time > length || index < 0) return false;
            events.push_back(engine::Json{{"time", time}, {"index", index}});
        }
    }
    for (engine::Json& c : form["clips"]) {
        if (!c.is_object() || c.value("name", std::string()) != clip) continue;
        c["length"] = length;
        c["events"] = events;
    }
    return true;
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

    engine::Json form = _form;
    const auto entry = _timings.find(std::string(meshName));
    if (entry != _timings.end()) {
        const engine::Json attack = entry->value("Attack", engine::Json());
        const engine::Json perk = entry->value("Perk", engine::Json());
        if (!attack.is_null() && !ApplyTiming(form, "Attack", attack, "hit", 0)) {
            Logger::DebugLogError(Tag, fmt::format("Attack timings of {} break a rule; the controller's are kept", meshName));
        }
        if (!perk.is_null() && !ApplyTiming(form, "Perk", perk, "event", 1)) {
            Logger::DebugLogError(Tag, fmt::format("Perk timings of {} break a rule; the controller's are kept", meshName));
        }
    }
    std::shared_ptr<const engine::AnimatorController> controller =
        engine::AnimatorController::FromJson(engine::ToJsonText(form), std::string(meshName));
    _controllers.emplace(std::string(meshName), controller);
    return controller;
}
