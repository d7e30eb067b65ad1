/*
 * Fills a label either from a numbered line of the translation table or with text given directly.
 * The setters store their input and call Refresh, which looks up the line, picks the font for the
 * language, fills in the substitutes and passes the result to the virtual SetTextContent. The
 * plain and rich text classes supply the steps that depend on their component, and remember its
 * original look so that a font override can be undone. The last part opens a web address through
 * the desktop after checking its form.
 */
#include "game/ui/UILocLabel.h"

#include <cctype>
#include <exception>
#include <stdexcept>

#include <spawn.h>
#include <sys/wait.h>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/Logger.h"

extern char** environ;

namespace {

// Changes only ASCII letters. Bytes from 128 up are parts of longer UTF-8 characters and stay as
// they are, so "café" becomes "CAFé". The unsigned cast matters because toupper is undefined for
// negative values other than EOF.
std::string UpperCase(std::string text) {
    for (char& c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 128) c = static_cast<char>(std::toupper(u));
    }
    return text;
}

bool HasNonAscii(const std::string& text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 128) return true;
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------- base

void UILocLabelBase::TryInit() {
    // Init reports a missing component by throwing; here that becomes a log entry, so the caller
    // carries on. While the label is not initialised, each later call tries again.
    if (IsTextInitialised()) return;
    try {
        Init();
    } catch (const std::exception& error) {
        Tarnwick::LocalisationOverrides::Debug::LogError(error.what(), this);
    }
}

void UILocLabelBase::Awake() { TryInit(); }
void UILocLabelBase::OnEnable() { Refresh(); }
void UILocLabelBase::Start() { Refresh(); }

void UILocLabelBase::Refresh() {
    // Text set directly must survive the refreshes from OnEnable and Start, so nothing is looked
    // up while the flag is set.
    if (isSetDirectly || !isTranslated) return;
    if (csvLineNo == 0) {
        if (IsTextInitialised()) SetTextContent("", false);
        return;
    }
    const LocManager* loc = LocManager::Current();
    if (loc == nullptr) return;  // before the text service has started: left as designed
    // Lines count from 1 and the last one is included: with 500 lines, 1 and 500 are accepted,
    // while -3 and 501 are logged and leave the label unchanged.
    if (csvLineNo < 1 || csvLineNo > loc->LineCount()) {
        Tarnwick::LocalisationOverrides::Debug::LogError(GetGameObject().Name() + ": You are trying to use CSV Line No " +
                                                             std::to_string(csvLineNo) +
                                                             ". However, this Line No does not exist",
                                                         this);
        return;
    }
    std::string text = loc->Get(csvLineNo);
    if (text.empty()) text = DefaultText();
    // A setter can arrive before Awake has run, so the text component is looked up here if need
    // be.
    TryInit();
    if (!IsTextInitialised()) return;
    // Runs on every refresh, also when there is no override, because that is what brings the
    // original font back after a language change.
    OverrideFont(LocManager::GetOverrideFont(loc->CurrentLanguage()));
    // Comes after the fallback, so placeholders in the default text are filled as well.
    text = LocManager::Substitute(std::move(text), substituteStrings);
    SetTextContent(text, loc->IsLanguageRightToLeft());
}

// Keeps the substitutes from an earlier call; the overload with substrings replaces them, and
// nullopt clears them. The flag has to be cleared first, or Refresh would return at once.
void UILocLabelBase::SetNewLocID(LocIDs id) {
    isSetDirectly = false;
    csvLineNo = static_cast<int>(id);
    Refresh();
}

void UILocLabelBase::SetNewLocID(LocIDs id, std::optional<std::vector<std::string>> substrings) {
    isSetDirectly = false;
    csvLineNo = static_cast<int>(id);
    substituteStrings = std::move(substrings);
    Refresh();
}

void UILocLabelBase::SetCSVLineNo(int lineNo) {
    isSetDirectly = false;
    csvLineNo = lineNo;
    Refresh();
}

void UILocLabelBase::SetCSVLineNo(int lineNo, std::optional<std::vector<std::string>> substrings) {
    isSetDirectly = false;
    csvLineNo = lineNo;
    substituteStrings = std::move(substrings);
    Refresh();
}

// An empty list converts to nullopt, so it clears earlier substitutes.
void UILocLabelBase::SetCSVLineNo(int lineNo, const std::vector<LocParam>& objects) {
    SetCSVLineNo(lineNo, ConvertParamsToSubstrings(objects));
}

// With refresh false the strings are only stored and show at the next Refresh.
void UILocLabelBase::SetSubstituteStrings(std::optional<std::vector<std::string>> substrings, bool refresh) {
    substituteStrings = std::move(substrings);
    if (refresh) Refresh();
}

void UILocLabelBase::SetSubstituteStrings(const std::vector<LocParam>& objects) {
    substituteStrings = ConvertParamsToSubstrings(objects);
    Refresh();
}

// Each parameter yields exactly one entry, even when it fails, so the later ones keep their
// positions. For example "Ann", 3 and 2.5 become "Ann", "3" and "2.5".
std::optional<std::vector<std::string>> UILocLabelBase::ConvertParamsToSubstrings(const std::vector<LocParam>& objects) {
    if (objects.empty()) return std::nullopt;
    std::vector<std::string> out;
    out.reserve(objects.size());
    for (const LocParam& o : objects) {
        if (const auto* s = std::get_if<std::string>(&o)) {
            out.push_back(*s);
        } else if (const auto* i = std::get_if<long long>(&o)) {
            out.push_back(std::to_string(*i));
        } else if (const auto* d = std::get_if<double>(&o)) {
            // The "{}" format writes the shortest form, 2.5 as "2.5", where std::to_string would
            // give "2.500000".
            out.push_back(fmt::format("{}", *d));
        } else if (const auto* f = std::get_if<std::function<std::string()>>(&o)) {
            try {
                // The function is called once, now, and its result is stored; later refreshes
                // reuse that string. An empty function gives an empty entry, and one that throws
                // gives "Error".
                out.push_back(*f ? (*f)() : std::string{});
            } catch (...) {
                out.emplace_back("Error");
            }
        } else {
            out.emplace_back();
        }
    }
    return out;
}

// The flag holds off Refresh until SetNewLocID or SetCSVLineNo clears it.
void UILocLabelBase::SetTextDirectly(const std::string& text) {
    isSetDirectly = true;
    directText = text;
    if (IsTextInitialised()) SetTextContent(text, false);
}

// ---------------------------------------------------------------- plain text

void UILocLabelText::Init() {
    _text = GetComponent<engine::Text>();
    if (_text.Get() == nullptr) {
        throw std::runtime_error("Could not find Text component attached to '" + GetGameObject().Name() + "'");
    }
    // Recorded before OverrideFont first changes the component, since these values are both the
    // way back and the base for scaling.
    originalFont = _text->font;
    originalTextSize = _text->fontSize;
}

engine::Color UILocLabelText::TextColour() const {
    const engine::Text* t = _text.Get();
    return t != nullptr ? t->color : UILocLabelBase::TextColour();
}

void UILocLabelText::SetTextColour(engine::Color colour) {
    if (engine::Text* t = _text.Get()) t->color = colour;
}

void UILocLabelText::SetTextContent(const std::string& text, bool rightToLeft) {
    (void)rightToLeft;
    if (engine::Text* t = _text.Get()) t->text = forceUpperCase ? UpperCase(text) : text;
}

void UILocLabelText::OverrideFont(const Tarnwick::FontOverrideScriptable* settings) {
    engine::Text* t = _text.Get();
    if (t == nullptr) return;
    if (settings != nullptr && settings->font.IsSet()) {
        t->font = settings->font.loaded ? settings->font.address : std::string{};
        // The percentage is a factor on the original size, so repeated refreshes do not compound:
        // 0.9 of 25 is 22.5, cut to 22 each time.
        t->fontSize = static_cast<int>(settings->fontSizePercentage * static_cast<float>(originalTextSize));
    } else {
        t->font = originalFont;
        t->fontSize = originalTextSize;
    }
}

// ---------------------------------------------------------------- rich text

void UILocLabelTextMesh::Init() {
    _text = GetComponent<engine::RichText>();
    if (_text.Get() == nullptr) {
        throw std::runtime_error("Could not find Text component attached to '" + GetGameObject().Name() + "'");
    }
    originalFont = _text->fontAsset;
    originalTextSize = _text->fontSize;
    // The material is kept as well, because an override here can replace it along with the font.
    originalmaterial = _text->material;
}

engine::Color UILocLabelTextMesh::TextColour() const {
    const engine::RichText* t = _text.Get();
    return t != nullptr ? t->color : UILocLabelBase::TextColour();
}

void UILocLabelTextMesh::SetTextColour(engine::Color colour) {
    if (engine::RichText* t = _text.Get()) t->color = colour;
}

void UILocLabelTextMesh::SetTextContent(const std::string& text, bool rightToLeft) {
    engine::RichText* t = _text.Get();
    if (t == nullptr) return;
    t->text = forceUpperCase ? UpperCase(text) : text;
    // A text of plain ASCII, such as "123", keeps its left-to-right order even in a right-to-left
    // language.
    t->isRightToLeftText = rightToLeft && HasNonAscii(t->text);
}

void UILocLabelTextMesh::OverrideFont(const Tarnwick::FontOverrideScriptable* settings) {
    engine::RichText* t = _text.Get();
    if (t == nullptr) return;
    if (settings != nullptr && settings->tmpFont.IsSet()) {
        // The size is a float here, but is still cut to a whole number: 0.9 of 36 is 32.4 and
        // becomes 32.
        t->fontSize = static_cast<float>(static_cast<int>(settings->tmpFontSizePercentage * originalTextSize));
        t->fontAsset = settings->tmpFont.loaded ? settings->tmpFont.address : std::string{};
        const std::string* material = nullptr;
        switch (translatedFontStyle) {
            case LocManager::FontStyles::Normal: material = &settings->normalMaterial; break;
            case LocManager::FontStyles::Stroked: material = &settings->strokedMaterial; break;
            case LocManager::FontStyles::Underlined: material = &settings->underlinedMaterial; break;
        }
        // An override without a material for this style leaves the one in place.
        if (material != nullptr && !material->empty()) t->material = *material;
    } else {
        t->fontAsset = originalFont;
        t->fontSize = originalTextSize;
        t->material = originalmaterial;
    }
}

// ---------------------------------------------------------------- web address

namespace Tarnwick {

// Checks only the form of the address. The scheme is compared without regard to case and must be
// followed by at least one character; plain http fails at index 4, where ':' meets 's'.
bool LocalisedURLOpener::IsSafeWebAddress(const std::string& url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    }
    // The host must begin with a letter or digit, which refuses a third slash or a leading hyphen.
    if (!std::isalnum(static_cast<unsigned char>(url[scheme.size()]))) return false;
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        // Refuses spaces, control characters, quotes, backslashes and angle brackets anywhere in
        // the address. Bytes from 0x80 up pass, which relies on the unsigned cast.
        if (u <= 0x20 || u == 0x7f || c == '"' || c == '\'' || c == '\\' || c == '<' || c == '>' || c == '`') return false;
    }
    return true;
}

bool LocalisedURLOpener::OpenURL() {
    if (!IsSafeWebAddress(urlToOpen)) {
        Logger::DebugLogWarning(*this, "Not opening '" + urlToOpen + "': only https web addresses are opened.");
        return false;
    }
    // The desktop opener is created on first use, and only if no other opener is set by then.
    if (!_opener) _opener = std::make_shared<DesktopLinkOpener>();
    return _opener->Open(urlToOpen);
}

bool DesktopLinkOpener::Open(const std::string& url) {
    std::string program = "xdg-open";
    std::string argument = url;
    // The argument array needs writable strings and a closing null, hence the local copies. No
    // shell is involved, so the address reaches the program as one argument.
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // Searches PATH for the program and returns an error number, with 0 for success.
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        Logger::DebugLogWarning("LocalisedURLOpener", "Could not start the desktop's link opener.");
        return false;
    }
    // WNOHANG keeps the game from waiting for the program, so true means that it was started, not
    // that a page has opened.
    int status = 0;
    (void)waitpid(pid, &status, WNOHANG);
    return true;
}

}  // namespace Tarnwick
