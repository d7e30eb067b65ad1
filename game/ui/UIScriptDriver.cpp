/*
 * Plays a text script against a running world. Run reads the lines, and RunLine carries out each
 * as one command, which injects input, steps frames, calls the panel and popup managers or prints
 * state. Input commands step the world themselves, while "open" and "popup" return without a step,
 * so a script follows them with "frames" or "seconds" to let the change play out. A failed line is
 * reported on the output stream and counted, and the script goes on.
 */
#include "game/ui/UIScriptDriver.h"

#include <cmath>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/ui/EventSystem.h"
#include "engine/core/ui/RectTransform.h"
#include "game/core/ISaveManager.h"
#include "game/core/MasterManager.h"
#include "game/core/SavedValueName.h"
#include "game/ui/PanelManager.h"
#include "game/ui/PopupManager.h"

namespace {

// A text of blanks only gives an empty string, because the two ends meet. The casts to unsigned
// char matter, as isspace is undefined for negative char values.
std::string Trim(std::string_view text) {
    std::size_t a = 0;
    std::size_t b = text.size();
    while (a < b && std::isspace(static_cast<unsigned char>(text[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(text[b - 1]))) --b;
    return std::string(text.substr(a, b - a));
}

// The whole text has to be a finite number of at least 0: "1.5" passes, while "1.5s", "-1", "inf"
// and an empty text fail. The output is written even on failure, so use it only after true.
bool ParseNumber(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end != text.c_str() && *end == '\0' && out >= 0.0 && std::isfinite(out);
}

}  // namespace

std::string UIScriptDriver::DescribePanels() {
    std::string text = "panels:";
    const auto shown = PanelManager::EnabledPanels();
    if (shown.empty()) text += " none";
    for (std::size_t i = 0; i < shown.size(); ++i) text += (i == 0 ? " " : ", ") + std::string(engine::EnumName(shown[i]));
    return text;
}

// Gives for example "popup: Default (queued: YesNo, OkClose)"; the queue is listed even when no
// popup is active.
std::string UIScriptDriver::DescribePopups() {
    std::string text = "popup: ";
    const PopupInfo* active = PopupManager::ActivePopup();
    text += active != nullptr ? std::string(engine::EnumName(active->popupID)) : "none";
    const auto& queue = PopupManager::Queue();
    if (!queue.empty()) {
        text += " (queued:";
        for (std::size_t i = 0; i < queue.size(); ++i) {
            text += (i == 0 ? " " : ", ") + std::string(engine::EnumName(queue[i].popupID));
        }
        text += ")";
    }
    return text;
}

// Ends early once the world is asked to quit, so fewer frames than requested may run.
void UIScriptDriver::Frames(int count) {
    for (int i = 0; i < count && !_world.QuitRequested(); ++i) _world.Step(_delta);
}

// True means that the touch was sent, not that the target reacted: an object in front of it can
// take the touch instead.
bool UIScriptDriver::Tap(const std::string& path) {
    engine::GameObject* target = engine::EventSystem::FindByPath(_world, path);
    if (target == nullptr) {
        _out << "no object at " << path << "\n";
        return false;
    }
    const auto* rect = target->GetComponent<engine::RectTransform>();
    // Without a finished layout there is no position to aim at, so a newly built object needs a
    // frame before it can be tapped.
    if (!engine::EventSystem::IsShown(*target) || rect == nullptr || !rect->LaidOut()) {
        _out << path << " is not shown\n";
        return false;
    }
    const engine::Vector2 point = rect->WorldRect().Center();
    engine::InputSystem& input = _world.Input();
    input.InjectTouchBegan(0, point);
    // The touch begins and ends in separate frames, and at the same point even if the object moves
    // in between.
    Frames(1);
    input.InjectTouchEnded(0, point);
    Frames(1);
    return true;
}

// Blank lines and # comments succeed without being echoed. A known command whose argument is
// unusable, such as "frames x" or "tap" alone, matches no branch and ends as an unknown step.
bool UIScriptDriver::RunLine(std::string_view raw) {
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') return true;
    _out << "> " << line << "\n";
    std::istringstream words(line);
    std::string command;
    words >> command;
    std::string argument;
    // Takes the rest of the line rather than one word, so object paths and popup bodies may
    // contain spaces.
    std::getline(words, argument);
    argument = Trim(argument);
    double number = 0.0;
    if (command == "tap" && !argument.empty()) return Tap(argument);
    if (command == "back") {
        _world.Input().InjectKey(engine::KeyCode::Escape, true);
        Frames(1);
        _world.Input().InjectKey(engine::KeyCode::Escape, false);
        Frames(1);
        return true;
    }
    if (command == "frames" && ParseNumber(argument, number)) {
        Frames(static_cast<int>(number));
        return true;
    }
    if (command == "seconds" && ParseNumber(argument, number)) {
        // Rounds up so that at least the requested time passes: 2.5 steps become 3. The small
        // subtraction absorbs rounding noise, so 3.0000005 steps stay 3 and do not become 4.
        Frames(static_cast<int>(std::ceil(number / static_cast<double>(_delta) - 1e-6)));
        return true;
    }
    if (command == "open") {
        const auto panel = engine::EnumFromName<PanelID>(argument);
        if (!panel) {
            _out << "no panel " << argument << "\n";
            return false;
        }
        PanelManager::EnablePanel(*panel, false, false);
        return true;
    }
    if (command == "popup") {
        std::istringstream parts(argument);
        std::string id;
        parts >> id;
        std::string body;
        std::getline(parts, body);
        const auto popup = engine::EnumFromName<PopupIDs>(id);
        if (!popup) {
            _out << "no popup " << id << "\n";
            return false;
        }
        // A lone "@" is too short to name a text and is shown as it stands.
        body = Trim(body);
        // "@Name": the body is the table's text Name in the current language.
        if (body.size() > 1 && body[0] == '@') {
            const auto text = engine::EnumFromName<LocIDs>(std::string_view(body).substr(1));
            if (!text) {
                _out << "no text " << body.substr(1) << "\n";
                return false;
            }
            PopupManager::ShowOrEnqueuePopup(PopupInfo(*popup, LocIDs::None, *text), false);
            return true;
        }
        PopupManager::ShowOrEnqueuePopup(PopupInfo(*popup, "", body), false);
        return true;
    }
    if (command == "panels") {
        _out << DescribePanels() << "\n" << DescribePopups() << "\n";
        return true;
    }
    if (command == "saved") {
        const auto name = engine::EnumFromName<SavedValueName>(argument);
        if (!name) {
            _out << "no saved value " << argument << "\n";
            return false;
        }
        ISaveManager& save = MasterManager::SaveManager();
        const auto meta = EnumAttributeExtensions::GetAttributeOfType<SavedValueMetaAttribute>(*name);
        _out << argument << " = ";
        // The value's metadata picks the getter; a name without metadata is read as a string.
        switch (meta ? meta->Type() : SavedValueType::String) {
            case SavedValueType::Int: _out << save.GetInt(*name); break;
            case SavedValueType::Float: _out << save.GetFloat(*name); break;
            case SavedValueType::Bool: _out << (save.GetBool(*name) ? "true" : "false"); break;
            case SavedValueType::String: _out << save.GetString(*name); break;
            case SavedValueType::Json: _out << save.GetSerializedObject(*name); break;
        }
        _out << "\n";
        return true;
    }
    _out << "unknown step: " << line << "\n";
    return false;
}

// Returns the number of failed lines, 0 when none failed. The quit test comes after the line, so
// the line that causes the quit is still counted.
int UIScriptDriver::Run(std::istream& script) {
    int failed = 0;
    std::string line;
    while (std::getline(script, line)) {
        if (!RunLine(line)) ++failed;
        if (_world.QuitRequested()) break;
    }
    return failed;
}
