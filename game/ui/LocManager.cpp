/*
 * Turns the text table, the per-language font files and the device locale into the state that
 * labels read. Initialise picks a language, fills fontOverrides and allText, and only then calls
 * SetLanguage, which refreshes the labels and runs the change handlers. A text lookup takes two
 * steps: the text number selects a line of allText, and the static column list maps the language
 * to a cell in that line. Parsing a table replaces that static list, so lines and columns belong
 * together and should come from the same parse.
 */
#include "game/ui/LocManager.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <exception>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/content/Resources.h"
#include "game/core/ExtendedPlayerPrefs.h"
#include "game/core/Logger.h"
#include "game/ui/UILocLabel.h"

namespace Tarnwick {

const std::vector<LocLanguages>& LocLanguagesInfo::RightToLeftLanguages() {
    static const std::vector<LocLanguages> languages{LocLanguages::Arabic};
    return languages;
}

// Arabic, Dutch, Chinese without a script and Unknown have no entry, so a device set to one of
// them ends up with English in GetInstalledLanguage.
const std::map<SystemLanguage, LocLanguages>& LocLanguagesInfo::SystemLangToLocLang() {
    static const std::map<SystemLanguage, LocLanguages> table{
        {SystemLanguage::Portuguese, LocLanguages::Brazilian_Portuguese},
        {SystemLanguage::ChineseSimplified, LocLanguages::Chinese_Simplified},
        {SystemLanguage::ChineseTraditional, LocLanguages::Chinese_Traditional},
        {SystemLanguage::English, LocLanguages::English},
        {SystemLanguage::French, LocLanguages::French},
        {SystemLanguage::German, LocLanguages::German},
        {SystemLanguage::Italian, LocLanguages::Italian},
        {SystemLanguage::Japanese, LocLanguages::Japanese},
        {SystemLanguage::Korean, LocLanguages::Korean},
        {SystemLanguage::Russian, LocLanguages::Russian},
        {SystemLanguage::Spanish, LocLanguages::Spanish},
        {SystemLanguage::Thai, LocLanguages::Thai},
    };
    return table;
}

// Works on a lower-case copy cut at the encoding or modifier, with '-' turned into '_'.
// "pt_BR.UTF-8" becomes "pt_br", splits into "pt" and "br" and gives Portuguese; "zh-Hans" becomes
// "zh_hans" and gives ChineseSimplified. "C" matches nothing and gives Unknown.
SystemLanguage LocLanguagesInfo::FromLocaleName(std::string_view locale) {
    std::string name;
    for (char c : locale) {
        if (c == '.' || c == '@') break;
        name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    std::replace(name.begin(), name.end(), '-', '_');
    const std::string language = name.substr(0, name.find('_'));
    const std::string rest = name.find('_') == std::string::npos ? "" : name.substr(name.find('_') + 1);
    // For Chinese the region or script decides between the two written forms; for the other
    // languages the part after the first '_' is ignored. The prefix test also accepts a script
    // followed by a region, such as "hant_hk".
    if (language == "zh") {
        if (rest == "cn" || rest == "sg" || rest.starts_with("hans")) return SystemLanguage::ChineseSimplified;
        if (rest == "tw" || rest == "hk" || rest == "mo" || rest.starts_with("hant")) return SystemLanguage::ChineseTraditional;
        return SystemLanguage::Chinese;
    }
    static const std::map<std::string, SystemLanguage> languages{
        {"ar", SystemLanguage::Arabic},  {"nl", SystemLanguage::Dutch},      {"en", SystemLanguage::English},
        {"fr", SystemLanguage::French},  {"de", SystemLanguage::German},     {"it", SystemLanguage::Italian},
        {"ja", SystemLanguage::Japanese}, {"ko", SystemLanguage::Korean},    {"pt", SystemLanguage::Portuguese},
        {"ru", SystemLanguage::Russian}, {"es", SystemLanguage::Spanish},    {"th", SystemLanguage::Thai},
    };
    const auto it = languages.find(language);
    return it == languages.end() ? SystemLanguage::Unknown : it->second;
}

SystemLanguage LocLanguagesInfo::DeviceLanguage() {
    if (deviceLanguageOverride) return *deviceLanguageOverride;
    // The first variable that is set and not empty decides, even when its locale is not
    // recognised: with LC_ALL "C" and LANG "de_DE" the answer is Unknown, not German.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0') return FromLocaleName(value);
    }
    return SystemLanguage::Unknown;
}

int SaveSystem::GetInt(std::string_view key, int defaultValue) { return ExtendedPlayerPrefs::GetInt(key, defaultValue); }
void SaveSystem::SetInt(std::string_view key, int value) { ExtendedPlayerPrefs::SetInt(key, value); }
std::string SaveSystem::GetString(std::string_view key, std::string_view defaultValue) {
    return ExtendedPlayerPrefs::GetString(key, defaultValue);
}
void SaveSystem::SetString(std::string_view key, std::string_view value) { ExtendedPlayerPrefs::SetString(key, value); }
void SaveSystem::Save() { ExtendedPlayerPrefs::Save(); }

namespace LocalisationOverrides {

void Debug::LogInfo(std::string_view message, const engine::Object* context) {
    engine::EngineLog::Write(engine::LogLevel::Info, message, context);
}
void Debug::LogWarning(std::string_view message, const engine::Object* context) {
    engine::EngineLog::Write(engine::LogLevel::Warning, message, context);
}
void Debug::LogError(std::string_view message, const engine::Object* context) {
    engine::EngineLog::Write(engine::LogLevel::Error, message, context);
}

}  // namespace LocalisationOverrides

}  // namespace Tarnwick

namespace {

// Compares byte by byte. The casts to unsigned char are needed because std::tolower is undefined
// for negative values, which bytes above 127 can be where char is signed.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

// Decides which lines of the table count. A dropped line takes no text number, so the lines after
// it are numbered as if it were not there; a line made only of tabs is dropped too.
bool Kept(std::string_view line) {
    if (line == " ") return true;
    return std::any_of(line.begin(), line.end(), [](char c) { return !std::isspace(static_cast<unsigned char>(c)); });
}

// Turns the two characters backslash and 'n' into a real line break, since a cell cannot hold one
// itself: the table is split at line breaks first. Any other backslash stays as it is, also one at
// the end of the cell.
std::string Unescape(std::string_view cell) {
    std::string out;
    out.reserve(cell.size());
    for (std::size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] == '\\' && i + 1 < cell.size() && cell[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else {
            out.push_back(cell[i]);
        }
    }
    return out;
}

void ReplaceAll(std::string& text, std::string_view marker, std::string_view value) {
    // An empty marker is found at every position, so the loop below would not end.
    if (marker.empty()) return;
    std::size_t at = 0;
    while ((at = text.find(marker, at)) != std::string::npos) {
        text.replace(at, marker.size(), value);
        // Continues after the inserted value, so a value that contains the marker is not replaced
        // again within this call.
        at += value.size();
    }
}

LocManager* FindService() {
    engine::World* world = engine::World::Current();
    return world != nullptr ? world->FindObjectOfType<LocManager>() : nullptr;
}

}  // namespace

// Both steps are range-checked: a language outside the column list, which is also empty before a
// table has been parsed, and a column beyond the line's cells each give an empty text.
std::string LocManager::LanguageStrings::Get(LocLanguages language) const {
    const int languageIndex = static_cast<int>(language);
    if (languageIndex < 0 || languageIndex >= static_cast<int>(locLanguageCellIndexIds.size())) return {};
    const int cell = locLanguageCellIndexIds[static_cast<std::size_t>(languageIndex)];
    if (cell < 0 || cell >= static_cast<int>(strings.size())) return {};
    return strings[static_cast<std::size_t>(cell)];
}

// Splits the text into lines and cells, then reads the language columns from the first kept line.
// That header line stays in the result as element 0, so it has a text number like the other lines.
// An error in a line throws before the static column list is touched, which leaves the columns of
// the previous parse in place.
std::vector<LocManager::LanguageStrings> LocManager::ParseLanguageStrings(std::string_view source) {
    std::string text(source);
    ReplaceAll(text, "\r\n", "\n");
    std::vector<LanguageStrings> kept;
    std::size_t start = 0;
    // Counts from 0 and includes dropped lines, so the number in the error message is a position
    // in the source text and not a text number.
    int rawLine = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line(text.data() + start, end - start);
        if (Kept(line)) {
            const std::size_t tab = line.find('\t');
            // The part before the first tab is not a language cell and is cut off; cell 0 is
            // therefore the table's second column. A line without a tab is taken whole as one cell
            // and fails the column check.
            const std::string_view rest = tab == std::string_view::npos ? line : line.substr(tab + 1);
            LanguageStrings entry;
            std::size_t cellStart = 0;
            while (true) {
                const std::size_t next = rest.find('\t', cellStart);
                entry.strings.push_back(Unescape(rest.substr(cellStart, next == std::string_view::npos ? std::string_view::npos
                                                                                                       : next - cellStart)));
                if (next == std::string_view::npos) break;
                cellStart = next + 1;
            }
            // Extra cells are accepted; only a line with fewer than thirteen is an error.
            if (static_cast<int>(entry.strings.size()) < LocLanguageCount) {
                throw Tarnwick::LocTableError("Error parsing 'Loc_Strings.csv' line " + std::to_string(rawLine) +
                                              ": Incorrect number of columns (has " + std::to_string(entry.strings.size()) +
                                              ", expected " + std::to_string(LocLanguageCount) + "\n" + std::string(line));
            }
            kept.push_back(std::move(entry));
        }
        if (end >= text.size()) break;
        start = end + 1;
        ++rawLine;
    }
    if (kept.empty()) {
        locLanguageCellIndexIds.clear();
        return kept;
    }
    locLanguageCellIndexIds.assign(LocLanguageCount, 0);
    const std::vector<std::string>& header = kept.front().strings;
    for (const auto& entry : engine::EnumEntries<LocLanguages>()) {
        const auto index = static_cast<std::size_t>(entry.value);
        // English is fixed to cell 0 whatever the header says, because the other languages fall
        // back to that cell.
        if (entry.value == LocLanguages::English) {
            locLanguageCellIndexIds[index] = 0;
            continue;
        }
        int found = -1;
        for (std::size_t c = 0; c < header.size(); ++c) {
            // The first matching header cell wins when a name occurs twice.
            if (EqualsIgnoreCase(header[c], entry.name)) {
                found = static_cast<int>(c);
                break;
            }
        }
        if (found < 0) {
            Logger::DebugLogError("LocManager",
                                  "Could not find \"" + std::string(entry.name) +
                                      "\" in the Localisation Strings file. Did you rename this language? Please ensure "
                                      "both match up. Defaulting to English text for this language.",
                                  true);
            found = 0;
        }
        locLanguageCellIndexIds[index] = found;
    }
    return kept;
}

std::vector<LocManager::LanguageStrings> LocManager::GetLanguageStrings() {
    const std::optional<engine::TextAsset> asset = engine::Resources::LoadText(TableResource);
    if (!asset) {
        throw Tarnwick::LocTableError(
            "Could not open CSV file Resources/Loc_Strings. Please make sure the file is imported as a text asset "
            "(re-import it if it was renamed or moved).");
    }
    return ParseLanguageStrings(asset->text);
}

// The order matters: fonts and texts are loaded before SetLanguage, because that call refreshes
// the labels and runs the handlers, which may read both. SetInitialised comes last, so the
// handlers run before the service is marked as initialised.
void LocManager::Initialise() {
    if (!BeginInitialise()) return;
    const int stored = Tarnwick::SaveSystem::GetInt(LanguageKey, static_cast<int>(GetInstalledLanguage()));
    LocLanguages language = GetInstalledLanguage();
    // The range check protects the cast: a stored 13 is outside 0 to 12 and falls back to the
    // device language with a warning. With nothing stored, the default passed to GetInt is already
    // the device language. A stored 0 (Arabic) passes here and is turned into English by
    // SetLanguage.
    if (stored >= 0 && stored < LocLanguageCount) {
        language = static_cast<LocLanguages>(stored);
    } else {
        Logger::DebugLogWarning(*this, "The stored language " + std::to_string(stored) +
                                           " is no language of the table; using the device language.");
    }
    SetInstance();
    DontDestroy();
    LoadFontOverrides();
    try {
        allText = GetLanguageStrings();
    } catch (const Tarnwick::LocTableError& error) {
        // The game still starts: every text stays empty and the labels say so.
        Tarnwick::LocalisationOverrides::Debug::LogError(error.what(), this);
        allText.clear();
    }
    SetLanguage(language);
    SetInitialised();
}

LocLanguages LocManager::GetInstalledLanguage() const {
    const auto& table = Tarnwick::LocLanguagesInfo::SystemLangToLocLang();
    const auto it = table.find(Tarnwick::LocLanguagesInfo::DeviceLanguage());
    return it == table.end() ? LocLanguages::English : it->second;
}

// Gives each language one slot, indexed by the enum value, and leaves it empty when there are no
// usable settings. Assigning the vector anew invalidates pointers handed out earlier by
// GetOverrideFont.
void LocManager::LoadFontOverrides() {
    fontOverrides.assign(LocLanguageCount, std::nullopt);
    std::string missing;
    for (const auto& entry : engine::EnumEntries<LocLanguages>()) {
        const std::string path = std::string(FontOverrideFolder) + std::string(entry.name) + "_FontOverride";
        std::optional<Tarnwick::FontOverrideScriptable> settings;
        // Only languages that have font settings ship a file: a missing one is no error.
        const bool shipped = std::filesystem::exists(engine::Resources::DataRoot() / (path + ".json"));
        if (const auto asset = shipped ? engine::Resources::LoadText(path) : std::nullopt) {
            // With exceptions switched off, broken JSON yields a discarded value that is no
            // object, so it is logged below like a file of the wrong shape and the language counts
            // as having no override.
            const nlohmann::json json = nlohmann::json::parse(asset->text, nullptr, false);
            if (json.is_object()) {
                Tarnwick::FontOverrideScriptable s;
                s.font.address = json.value("font", std::string{});
                s.tmpFont.address = json.value("tmpFont", std::string{});
                s.normalMaterial = json.value("normalMaterial", std::string{});
                s.strokedMaterial = json.value("strokedMaterial", std::string{});
                s.underlinedMaterial = json.value("underlinedMaterial", std::string{});
                s.fontSizePercentage = json.value("fontSizePercentage", 1.0f);
                s.tmpFontSizePercentage = json.value("tmpFontSizePercentage", 1.0f);
                // Plain-text fonts ship with the system's font packages: nothing to download.
                s.font.loaded = s.font.IsSet();
                settings = s;
            } else {
                Logger::DebugLogError(*this, "The font settings " + path + " are not a JSON object.");
            }
        }
        if (!settings && entry.value != LocLanguages::English) missing += ", " + std::string(entry.name);
        fontOverrides[static_cast<std::size_t>(entry.value)] = settings;
    }
    if (!missing.empty()) Tarnwick::LocalisationOverrides::Debug::LogWarning("No FontOverride found for " + missing);
}

// Arabic and undefined values become English, so the handlers get the language really in use and
// not necessarily the one asked for. currentLanguage is set before the refresh because labels look
// texts up through it, and the handlers run after the labels are up to date. Nothing is stored
// here; that takes SaveLanguageSelection.
void LocManager::SetLanguage(LocLanguages language) {
    if (language == LocLanguages::Arabic || !engine::IsDefinedEnumValue(language)) language = LocLanguages::English;
    currentLanguage = language;
    RefreshAllLocalizedText();
    onLanguageChanged.Run(language);
}

void LocManager::RefreshAllLocalizedText() { RefreshAllLocalizedTextAsync(); }

// Does all its work before it returns, in spite of the name. Without a current world it does
// nothing.
void LocManager::RefreshAllLocalizedTextAsync() {
    engine::World* world = engine::World::Current();
    if (world == nullptr) return;
    for (UILocLabelBase* label : world->FindObjectsOfType<UILocLabelBase>(false)) {
        engine::Handle<UILocLabelBase> alive(label);
        if (alive.Get() == nullptr) continue;
        // One failing label must not stop the others.
        try {
            label->Refresh();
        } catch (const std::exception& error) {
            Tarnwick::LocalisationOverrides::Debug::LogError(error.what(), label);
        }
    }
}

// Writes the language in use, so a request for Arabic that SetLanguage replaced is stored as 4
// (English).
void LocManager::SaveLanguageSelection() {
    Tarnwick::SaveSystem::SetInt(LanguageKey, static_cast<int>(currentLanguage));
    Tarnwick::SaveSystem::Save();
}

bool LocManager::IsLanguageRightToLeft(LocLanguages language) {
    const auto& list = Tarnwick::LocLanguagesInfo::RightToLeftLanguages();
    return std::find(list.begin(), list.end(), language) != list.end();
}

// Text numbers start at 1: with three lines, 1 to 3 are valid and 3 reads allText[2]. Other
// numbers give an empty text, as does everything after a failed table load.
std::string LocManager::Get(int n) const {
    if (n <= 0 || n > static_cast<int>(allText.size())) return {};
    return allText[static_cast<std::size_t>(n - 1)].Get(currentLanguage);
}

// The result says whether the line exists, not whether it has text: an empty cell still returns
// true. On false, text has been overwritten with the empty string.
bool LocManager::Get(int n, std::string& text) const {
    text = Get(n);
    return n > 0 && n <= static_cast<int>(allText.size());
}

// Reads the given language without changing currentLanguage. Arabic is not replaced here, so its
// column can be read this way.
std::string LocManager::Get(LocIDs id, LocLanguages language) const {
    const int n = static_cast<int>(id);
    if (n <= 0 || n > static_cast<int>(allText.size())) return {};
    return allText[static_cast<std::size_t>(n - 1)].Get(language);
}

// An unknown name throws, but a known name whose line is not in the loaded table gives an empty
// text like the lookup by number.
std::string LocManager::Get(std::string_view name) const {
    const auto id = engine::EnumFromName<LocIDs>(name);
    if (!id) throw std::invalid_argument("No text id named " + std::string(name));
    return Get(*id);
}

std::string LocManager::Get(std::string_view name, LocLanguages language) const {
    const auto id = engine::EnumFromName<LocIDs>(name);
    if (!id) throw std::invalid_argument("No text id named " + std::string(name));
    return Get(*id, language);
}

// "[0] of [1]" with "3" and "5" becomes "3 of 5". Each pass scans the whole text, so a "[1]" that
// arrives inside element 0 is filled in by the next pass. Markers without an element stay visible,
// and so do all of them when there is no list.
std::string LocManager::Substitute(std::string text, const std::optional<std::vector<std::string>>& substrings) {
    if (!substrings) return text;
    for (std::size_t i = 0; i < substrings->size(); ++i) {
        ReplaceAll(text, "[" + std::to_string(i) + "]", (*substrings)[i]);
    }
    return text;
}

std::string LocManager::GetWithSubstrings(LocIDs id, const std::optional<std::vector<std::string>>& substrings) const {
    return Substitute(Get(id), substrings);
}

// The inserted texts come from the table in the current language too; an id without a line
// replaces its marker with nothing.
std::string LocManager::GetWithSubstrings(LocIDs id, const std::vector<LocIDs>& substrings) const {
    std::vector<std::string> texts;
    texts.reserve(substrings.size());
    for (LocIDs s : substrings) texts.push_back(Get(s));
    return Substitute(Get(id), texts);
}

// Searches the current world on each call and keeps no pointer, so callers must expect null when
// there is no world or no service in it.
LocManager* LocManager::Current() { return FindService(); }

// The pointer refers to the service's own slot: it must not outlive the service or a new
// LoadFontOverrides. A negative language value becomes a huge index in the cast and fails the
// range check.
const Tarnwick::FontOverrideScriptable* LocManager::GetOverrideFont(LocLanguages language) {
    const LocManager* service = Current();
    if (service == nullptr) return nullptr;
    const auto index = static_cast<std::size_t>(language);
    if (index >= service->fontOverrides.size() || !service->fontOverrides[index]) return nullptr;
    return &*service->fontOverrides[index];
}

const Tarnwick::FontOverrideScriptable* LocManager::GetOverrideFont() {
    const LocManager* service = Current();
    return service == nullptr ? nullptr : GetOverrideFont(service->currentLanguage);
}

std::optional<std::string> LocManager::GetLanguageOverrideFont() {
    const auto* settings = GetOverrideFont();
    if (settings == nullptr || !settings->font.loaded) return std::nullopt;
    return settings->font.address;
}

// Gives an address only once LoadFontAsset has marked the font as loaded, even if the settings
// already name one.
std::optional<std::string> LocManager::GetLanguageOverrideTMPFont() {
    const auto* settings = GetOverrideFont();
    if (settings == nullptr || !settings->tmpFont.loaded) return std::nullopt;
    return settings->tmpFont.address;
}

// Reports an address only on the call that changes the state. A second call for the same language
// returns none because the font is already loaded, so none does not mean that the language has no
// font; GetLanguageOverrideTMPFont tells the two apart.
std::optional<std::string> LocManager::LoadFontAsset() {
    const auto index = static_cast<std::size_t>(currentLanguage);
    if (index >= fontOverrides.size() || !fontOverrides[index]) return std::nullopt;
    Tarnwick::FontReference& reference = fontOverrides[index]->tmpFont;
    if (!reference.IsSet() || (reference.loaded && !reference.failed)) return std::nullopt;
    // Fonts come from the system's font packages, found by the host: the load completes at once.
    reference.failed = false;
    reference.loaded = true;
    return reference.address;
}
