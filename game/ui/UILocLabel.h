#pragma once
// Localised labels: a component beside a text that holds a text id and substitutes, shows the id's
// text in the current language with the language's font settings, and shows it again whenever it is
// enabled or the language changes. Kinds: over the plain text, over the rich text, and the web-address
// opener whose text is the address it opens.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/render/Color.h"
#include "engine/core/ui/Graphic.h"
#include "game/ui/LocIDs.h"
#include "game/ui/LocManager.h"

// A substitute given as an object: nothing, a text, a number, or a conversion that may fail.
using LocParam = std::variant<std::monostate, std::string, long long, double, std::function<std::string()>>;

class UILocLabelBase : public engine::Component {
public:
    UILocLabelBase() { SkipFrameCallbacks(); }

    bool isTranslated = true;
    int csvLineNo = 1;
    std::optional<std::vector<std::string>> substituteStrings;
    std::string directText;
    bool isSetDirectly = false;

    [[nodiscard]] virtual engine::Color TextColour() const { return _textColour; }
    virtual void SetTextColour(engine::Color colour) { _textColour = colour; }
    [[nodiscard]] virtual bool IsTextInitialised() const = 0;
    // Throws std::runtime_error when the object has no text to show.
    virtual void Init() = 0;
    virtual void SetTextContent(const std::string& text, bool rightToLeft) = 0;
    [[nodiscard]] virtual std::string DefaultText() const { return "MISSING!"; }
    virtual void Refresh();
    virtual void OverrideFont(const Tarnwick::FontOverrideScriptable* settings) { (void)settings; }

    void SetNewLocID(LocIDs id);
    void SetNewLocID(LocIDs id, std::optional<std::vector<std::string>> substrings);
    void SetCSVLineNo(int lineNo);
    void SetCSVLineNo(LocIDs id) { SetNewLocID(id); }
    void SetCSVLineNo(int lineNo, std::optional<std::vector<std::string>> substrings);
    void SetCSVLineNo(LocIDs id, std::optional<std::vector<std::string>> substrings) {
        SetNewLocID(id, std::move(substrings));
    }
    void SetCSVLineNo(int lineNo, const std::vector<LocParam>& objects);
    void SetSubstituteStrings(std::optional<std::vector<std::string>> substrings, bool refresh);
    void SetSubstituteStrings(const std::vector<LocParam>& objects);
    [[nodiscard]] static std::optional<std::vector<std::string>> ConvertParamsToSubstrings(const std::vector<LocParam>& objects);
    void SetTextDirectly(const std::string& text);

    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    void TryInit();
    engine::Color _textColour = engine::Color::White();
};

class UILocLabelText final : public UILocLabelBase {
public:
    bool forceUpperCase = false;
    std::string originalFont;
    int originalTextSize = 0;

    [[nodiscard]] engine::Text* textLabel() const { return _text.Get(); }
    [[nodiscard]] engine::Color TextColour() const override;
    void SetTextColour(engine::Color colour) override;
    [[nodiscard]] bool IsTextInitialised() const override { return _text.Get() != nullptr; }
    void Init() override;
    void SetTextContent(const std::string& text, bool rightToLeft) override;
    void OverrideFont(const Tarnwick::FontOverrideScriptable* settings) override;

private:
    engine::Handle<engine::Text> _text;
};

class UILocLabelTextMesh final : public UILocLabelBase {
public:
    bool forceUpperCase = false;
    LocManager::FontStyles translatedFontStyle = LocManager::FontStyles::Stroked;
    std::string originalFont;
    float originalTextSize = 0.0f;
    std::string originalmaterial;

    [[nodiscard]] engine::RichText* textMesh() const { return _text.Get(); }
    [[nodiscard]] engine::Color TextColour() const override;
    void SetTextColour(engine::Color colour) override;
    [[nodiscard]] bool IsTextInitialised() const override { return _text.Get() != nullptr; }
    void Init() override;
    void SetTextContent(const std::string& text, bool rightToLeft) override;
    void OverrideFont(const Tarnwick::FontOverrideScriptable* settings) override;

private:
    engine::Handle<engine::RichText> _text;
};

namespace Tarnwick {

// Opens a web address in the device's browser.
class ILinkOpener {
public:
    virtual ~ILinkOpener() = default;
    virtual bool Open(const std::string& url) = 0;
};

// Starts the desktop's opener program directly, with the address as its one argument (no shell).
class DesktopLinkOpener final : public ILinkOpener {
public:
    bool Open(const std::string& url) override;
};

class LocalisedURLOpener final : public UILocLabelBase {
public:
    std::string fallbackUrlToOpen;
    std::string urlToOpen;

    [[nodiscard]] bool IsTextInitialised() const override { return true; }
    void Init() override {}
    void SetTextContent(const std::string& text, bool rightToLeft) override {
        (void)rightToLeft;
        urlToOpen = text;
    }
    [[nodiscard]] std::string DefaultText() const override { return fallbackUrlToOpen; }
    // Opens the address when it is an https address; anything else is logged and left alone.
    bool OpenURL();
    // True for "https://" followed by a host, with no spaces or control characters.
    [[nodiscard]] static bool IsSafeWebAddress(const std::string& url);

    static void SetLinkOpener(std::shared_ptr<ILinkOpener> opener) { _opener = std::move(opener); }

private:
    static inline std::shared_ptr<ILinkOpener> _opener;
};

}  // namespace Tarnwick
