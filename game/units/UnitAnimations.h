#pragma once
// The animation controllers of unit bodies: one shared controller form (data "Units/Animations/
// UnitAnimator") whose attack and perk clips take each body's own timings (data "Units/Animations/
// ClipTimings": per mesh name, the attack clip's length and hit time, event 0, and the perk clip's
// length and event time, event 1; either may list further events, such as a double strike's second hit
// or an extra sound). One controller per body is made on first need and shared by every unit with that
// body.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Json.h"

namespace engine {
class AnimatorController;
}

class UnitAnimations final {
public:
    static constexpr std::string_view ControllerPath = "Units/Animations/UnitAnimator";
    static constexpr std::string_view TimingsPath = "Units/Animations/ClipTimings";

    // Reads both resources on first need.
    UnitAnimations() = default;
    // From the texts themselves (tests, tools); a text that is not usable gives the built-in form or no
    // timings, after one error line.
    UnitAnimations(std::string_view controllerText, std::string_view timingsText);

    // The body's controller; the shared form's own timings for a body without an entry.
    [[nodiscard]] std::shared_ptr<const engine::AnimatorController> ControllerFor(std::string_view meshName);

    // The library's shared instance, over the data folder.
    [[nodiscard]] static UnitAnimations& Default();

    // A clip's timing as the data gives it.
    struct ClipTiming;

private:
    void Load();
    // The body's controller as a copy of the form's with the body's timings; null when the form or the
    // timings would not load without a word (the caller then loads the form as text).
    std::shared_ptr<const engine::AnimatorController> Varied(std::string_view meshName,
                                                             const std::optional<ClipTiming>& attack,
                                                             const std::optional<ClipTiming>& perk);
    void Read(std::string_view controllerText, std::string_view timingsText);

    bool _loaded = false;
    engine::Json _form;
    engine::Json _timings;
    bool _formTried = false;
    std::shared_ptr<const engine::AnimatorController> _formController;
    std::map<std::string, std::shared_ptr<const engine::AnimatorController>, std::less<>> _controllers;
};
