#pragma once
// The text service: reads the tab-separated table "Loc_Strings" once at start-up, decides the display
// language (the stored choice, else the device language, else English), loads the per-language font
// settings, hands out texts by id with numbered substitutions ("[0]", "[1]", ...), switches the
// language at run time and makes every label on an active object refresh itself.

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "game/core/HandlerList.h"
#include "game/core/Manager.h"
#include "game/ui/LocIDs.h"
#include "game/ui/LocLanguages.h"

namespace Tarnwick {

// A content-load reference to a font: the font's name, which the window host resolves to a file.
struct FontReference {
    std::string address;
    bool loaded = false;
    bool failed = false;
    [[nodiscard]] bool IsSet() const { return !address.empty(); }
};

// One language's font settings, loaded from the JSON resource "Localisation/<Language>_FontOverride".
struct FontOverrideScriptable {
    FontReference font;
    FontReference tmpFont;
    std::string normalMaterial;
    std::string strokedMaterial;
    std::string underlinedMaterial;
    float fontSizePercentage = 1.0f;
    float tmpFontSizePercentage = 1.0f;
};

// The stored language goes through the older JSON store.
class SaveSystem final {
public:
    static int GetInt(std::string_view key, int defaultValue);
    static void SetInt(std::string_view key, int value);
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    static void SetString(std::string_view key, std::string_view value);
    static void Save();
};

class LocTableError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace LocalisationOverrides {

// The localisation's own log lines: straight to the engine's log at their level with the context object
// attached, without a tag.
class Debug final {
public:
    static void LogInfo(std::string_view message, const engine::Object* context = nullptr);
    static void LogWarning(std::string_view message, const engine::Object* context = nullptr);
    static void LogError(std::string_view message, const engine::Object* context = nullptr);
};

}  // namespace LocalisationOverrides

}  // namespace Tarnwick

class LocManager final : public Tarnwick::Manager::ManagerBase<LocManager> {
public:
    static constexpr std::string_view TableResource = "Loc_Strings";
    static constexpr std::string_view LanguageKey = "CurrentLanguage";
    static constexpr std::string_view FontOverrideFolder = "Localisation/";

    enum class FontStyles : int { Normal = 0, Stroked = 1, Underlined = 2 };

    struct LanguageStrings {
        std::vector<std::string> strings;
        // The language's cell; the empty text where the line has no such cell.
        [[nodiscard]] std::string Get(LocLanguages language) const;
    };

    void Initialise() override;
    void Save() override {}

    // The device's system language through the table of system languages; English when it has none.
    [[nodiscard]] LocLanguages GetInstalledLanguage() const;
    void LoadFontOverrides();
    // Reads the table and sets the language columns; throws LocTableError when it cannot be read.
    static std::vector<LanguageStrings> GetLanguageStrings();
    // The same from a text, for tools and tests.
    static std::vector<LanguageStrings> ParseLanguageStrings(std::string_view text);

    void SetLanguage(LocLanguages language);
    void RefreshAllLocalizedText();
    void RefreshAllLocalizedTextAsync();
    void SaveLanguageSelection();
    [[nodiscard]] bool IsLanguageRightToLeft() const { return IsLanguageRightToLeft(currentLanguage); }
    [[nodiscard]] static bool IsLanguageRightToLeft(LocLanguages language);
    [[nodiscard]] bool IsValidCSVLineNo(int n) const { return n > 0 && n <= static_cast<int>(allText.size()); }
    [[nodiscard]] int LineCount() const { return static_cast<int>(allText.size()); }

    [[nodiscard]] std::string Get(int n) const;
    [[nodiscard]] std::string Get(LocIDs id) const { return Get(static_cast<int>(id)); }
    bool Get(int n, std::string& text) const;
    bool Get(LocIDs id, std::string& text) const { return Get(static_cast<int>(id), text); }
    [[nodiscard]] std::string Get(LocIDs id, LocLanguages language) const;
    // Throws std::invalid_argument for a name that is no text id.
    [[nodiscard]] std::string Get(std::string_view name) const;
    [[nodiscard]] std::string Get(std::string_view name, LocLanguages language) const;
    [[nodiscard]] std::string Get(LocIDs id, const std::optional<std::vector<std::string>>& substrings) const {
        return GetWithSubstrings(id, substrings);
    }
    [[nodiscard]] std::string GetWithSubstrings(LocIDs id, const std::optional<std::vector<std::string>>& substrings) const;
    [[nodiscard]] std::string GetWithSubstrings(LocIDs id, const std::vector<LocIDs>& substrings) const;
    [[nodiscard]] static std::string GetLater(std::string text) { return text; }
    // Replaces every "[i]" by element i, for i in order.
    [[nodiscard]] static std::string Substitute(std::string text, const std::optional<std::vector<std::string>>& substrings);

    // Starts loading the current language's rich-text font when it needs loading; its address, or none.
    std::optional<std::string> LoadFontAsset();
    [[nodiscard]] static const Tarnwick::FontOverrideScriptable* GetOverrideFont();
    [[nodiscard]] static const Tarnwick::FontOverrideScriptable* GetOverrideFont(LocLanguages language);
    [[nodiscard]] static std::optional<std::string> GetLanguageOverrideFont();
    [[nodiscard]] static std::optional<std::string> GetLanguageOverrideTMPFont();

    [[nodiscard]] LocLanguages CurrentLanguage() const { return currentLanguage; }
    [[nodiscard]] static const std::vector<int>& LanguageCellIndexIds() { return locLanguageCellIndexIds; }
    static HandlerList<LocLanguages>& OnLanguageChanged() { return onLanguageChanged; }

    std::vector<LanguageStrings> allText;
    std::vector<std::optional<Tarnwick::FontOverrideScriptable>> fontOverrides;
    LocLanguages currentLanguage = LocLanguages::English;

    // The instance's language without a running service (tools, labels refreshed before start-up).
    [[nodiscard]] static LocManager* Current();

private:
    static inline std::vector<int> locLanguageCellIndexIds;
    static inline HandlerList<LocLanguages> onLanguageChanged;
};
