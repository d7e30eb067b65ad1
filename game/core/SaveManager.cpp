/*
 * Keeps the saved values in memory in one map per kind, filled by Load, and passes changes to the
 * preferences through the set of marked names. Setters change a map and mark the name; Save writes
 * the marked names, flushes, and clears the marks once the flush has succeeded. A JSON member has
 * two forms, its text in _stringValues and a typed object in _objectValues, and the object wins
 * where both exist. Load has to run first, because the kind and default maps it fills are what the
 * setters, the JSON recovery and the writes look up.
 */
#include "game/core/SaveManager.h"

#include <array>
#include <cstdint>
#include <random>

#include <fmt/format.h>

#include "game/core/ExtendedPlayerPrefs.h"
#include "game/core/Logger.h"
#include "game/core/PreferenceRecovery.h"

namespace {

// When the enum gives no name the number stands in, so messages and keys still tell such values
// apart: 500 gives "500".
std::string NameOf(SavedValueName name) {
    const std::string_view text = engine::EnumName(name);
    if (!text.empty()) return std::string(text);
    return std::to_string(static_cast<int>(name));
}

[[noreturn]] void ThrowMissing(SavedValueName name) {
    throw SavedValueMissingError(
        fmt::format("The given key '{}' was not present in the dictionary.", NameOf(name)));
}

// Used instead of operator[], which would insert a zero entry for an absent name and cannot be
// called on a const map. The reference points into the map and holds until that entry is erased.
template <typename Map>
const typename Map::mapped_type& Lookup(const Map& map, SavedValueName name) {
    auto it = map.find(name);
    if (it == map.end()) ThrowMissing(name);
    return it->second;
}

// Matches the exact alternative and converts nothing: a default held as int 3 but asked for as
// float gives the zero passed in.
template <typename T>
T DefaultAs(const SavedValueConst& value, T zero) {
    if (const T* typed = std::get_if<T>(&value)) return *typed;
    return zero;
}

// Nothing comes back for a default without a value, which callers must keep apart from an empty
// text.
std::optional<std::string> DefaultText(const SavedValueConst& value) {
    if (const std::string_view* text = std::get_if<std::string_view>(&value)) return std::string(*text);
    return std::nullopt;
}

}  // namespace

SaveManager::SaveManager(std::shared_ptr<engine::IPreferences> preferences, GuidMaker newGuid)
    : _preferences(std::move(preferences)), _newGuid(std::move(newGuid)) {
    // Load comes before the identifier step, which reads SaveGuid and would throw while the maps
    // are empty. The listener captures this, so the object must stay at one address; copying is
    // deleted.
    Load();
    GiveNewSaveAnIdentifier();
    _deleteAllListener = ExtendedPlayerPrefs::ListenForDeleteAll([this](engine::IPreferences& emptied) {
        // Compared by address, so emptying some other preferences object leaves this store alone.
        if (&emptied == _preferences.get()) ReloadFromPreferences();
    });
}

void SaveManager::GiveNewSaveAnIdentifier() {
    if (!GetString(SavedValueName::SaveGuid).empty()) return;
    // SetString marks the new identifier as changed. If the maker returns an empty text, nothing
    // is marked and the next load asks again.
    SetString(SavedValueName::SaveGuid, _newGuid ? _newGuid() : NewGuid());
}

// The marks are cleared too, or the next Save would write names that nobody has changed since.
// Handlers and an open save batch carry over, so a held save still runs when the batch ends.
void SaveManager::ReloadFromPreferences() {
    _floatValues.clear();
    _intValues.clear();
    _boolValues.clear();
    _stringValues.clear();
    _objectValues.clear();
    _dirtyValues.clear();
    Load();
    GiveNewSaveAnIdentifier();
    Logger::DebugLog(*this, "Read every saved value again from the stored preferences.");
}

// Gives each described member a kind, a default and an entry in the one value map of its kind. The
// setters and getters rely on that entry being there.
void SaveManager::Load() {
    engine::IPreferences& prefs = *_preferences;
    for (const engine::EnumEntry<SavedValueName>& entry : engine::EnumEntries<SavedValueName>()) {
        const SavedValueName name = entry.value;
        const std::optional<SavedValueMetaAttribute> meta =
            EnumAttributeExtensions::GetAttributeOfType<SavedValueMetaAttribute>(name);
        if (!meta) continue;
        const SavedValueConst& fallback = meta->DefaultConstValue();
        _savedValueTypes[name] = meta->Type();
        _defaultValues[name] = fallback;
        const std::string key = PrefsKeyOf(name);
        switch (meta->Type()) {
            case SavedValueType::String:
                _stringValues[name] = prefs.GetString(key, DefaultText(fallback).value_or(std::string()));
                break;
            case SavedValueType::Int: _intValues[name] = prefs.GetInt(key, DefaultAs<int>(fallback, 0)); break;
            case SavedValueType::Float:
                _floatValues[name] = prefs.GetFloat(key, DefaultAs<float>(fallback, 0.0f));
                break;
            case SavedValueType::Bool:
                // Exactly 1 reads as true, so a stored 2 is false. With no key and a default of
                // true, the fallback 1 is compared with 1 and gives true.
                _boolValues[name] = prefs.GetInt(key, DefaultAs<bool>(fallback, false) ? 1 : 0) == 1;
                break;
            case SavedValueType::Json: {
                std::optional<std::string> text = DefaultText(fallback);
                // HasKey separates a missing key from a stored empty text: with a default of
                // nothing, the first leaves no text and the second gives "".
                if (prefs.HasKey(key)) text = prefs.GetString(key, text.value_or(std::string()));
                _stringValues[name] = std::move(text);
                break;
            }
        }
    }
}

ISaveManager::HandlerId SaveManager::AddOnSaved(SavedHandler handler) {
    // Ids count up from 1 and are not handed out again on removal, so an old id cannot remove a
    // later handler.
    const HandlerId id = _nextHandlerId++;
    _onSaved.emplace_back(id, std::move(handler));
    return id;
}

void SaveManager::RemoveOnSaved(HandlerId id) {
    std::erase_if(_onSaved, [id](const auto& entry) { return entry.first == id; });
}

// Because a copy is walked, a handler removed by an earlier one is still called in this run, and
// one added during it waits for the next.
void SaveManager::RaiseSaved() {
    // A copy, so a handler may add or remove handlers while the event runs.
    const std::vector<std::pair<HandlerId, SavedHandler>> handlers = _onSaved;
    for (const auto& [id, handler] : handlers) {
        // Calling an empty std::function would throw and cut off the handlers after it.
        if (handler) handler();
    }
}

SavedValueType SaveManager::KindOf(SavedValueName name) const { return Lookup(_savedValueTypes, name); }

// SetFloat on Coins throws here, before any map is touched. A name without a kind throws
// SavedValueMissingError from KindOf instead.
void SaveManager::CheckKind(SavedValueName name, SavedValueType setterKind) const {
    const SavedValueType kind = KindOf(name);
    if (kind == setterKind) return;
    throw SavedValueTypeError(fmt::format("{} is not {} type, it is {}", NameOf(name), engine::EnumName(setterKind),
                                          engine::EnumName(kind)));
}

void SaveManager::SetFloat(SavedValueName name, float value) {
    CheckKind(name, SavedValueType::Float);
    // The kind check has passed, so Load has already made this entry and operator[] does not add
    // one.
    float& current = _floatValues[name];
    // An equal value is not marked. NaN equals nothing, so setting it marks the member each time.
    if (current == value) return;
    current = value;
    _dirtyValues.insert(name);
}

void SaveManager::SetInt(SavedValueName name, int value) {
    CheckKind(name, SavedValueType::Int);
    int& current = _intValues[name];
    // Setting 5 over 5 marks nothing, but going from 5 to 6 and back to 5 leaves the mark, and 5
    // is written again.
    if (current == value) return;
    current = value;
    _dirtyValues.insert(name);
}

void SaveManager::SetBool(SavedValueName name, bool value) {
    CheckKind(name, SavedValueType::Bool);
    bool& current = _boolValues[name];
    if (current == value) return;
    current = value;
    _dirtyValues.insert(name);
}

void SaveManager::SetString(SavedValueName name, std::string_view value) {
    CheckKind(name, SavedValueType::String);
    std::optional<std::string>& current = _stringValues[name];
    if (current && *current == value) return;
    current = std::string(value);
    _dirtyValues.insert(name);
}

// Marks the member without comparing. The older text stays in _stringValues, but CurrentJsonText
// prefers the object.
void SaveManager::SetJsonObject(SavedValueName name, JsonObject object) {
    CheckKind(name, SavedValueType::Json);
    _objectValues.insert_or_assign(name, std::move(object));
    _dirtyValues.insert(name);
}

float SaveManager::GetFloat(SavedValueName name) const { return Lookup(_floatValues, name); }
int SaveManager::GetInt(SavedValueName name) const { return Lookup(_intValues, name); }
bool SaveManager::GetBool(SavedValueName name) const { return Lookup(_boolValues, name); }

std::string SaveManager::GetString(SavedValueName name) const {
    return Lookup(_stringValues, name).value_or(std::string());
}

JsonObject SaveManager::GetJsonObject(SavedValueName name, const JsonObjectType& type) {
    // The first successful read is kept, so type matters only while no object is held.
    if (auto it = _objectValues.find(name); it != _objectValues.end()) return it->second;
    const std::optional<std::string>& text = Lookup(_stringValues, name);
    if (!text) return JsonObject(nullptr, type);
    std::string problem;
    // parse_error derives from std::exception, so its handler has to stand first; otherwise the
    // general one would put the parser's message in the log.
    try {
        JsonObject object(type.read(engine::Json::parse(*text)), type);
        // A stored null where the default is a list or an object would hand every reader a null.
        const bool nullAllowed = !DefaultText(Lookup(_defaultValues, name)).has_value();
        if (!object.IsNull() || nullAllowed) {
            _objectValues.insert_or_assign(name, object);
            return object;
        }
        problem = "is null";
    } catch (const nlohmann::json::parse_error&) {
        // The parser's message quotes the text, which may be anything the player's device held.
        problem = "is not valid JSON";
    } catch (const std::exception& error) {
        problem = fmt::format("does not have the form of {} ({})", type.name(), error.what());
    }
    return RecoverUnreadableJson(name, type, problem);
}

JsonObject SaveManager::RecoverUnreadableJson(SavedValueName name, const JsonObjectType& type,
                                              std::string_view problem) {
    const std::string key = PrefsKeyOf(name);
    // The bad text must be copied out before _stringValues is overwritten below, since that entry
    // is where it is read from.
    const KeptPreference kept = KeepUnreadablePreference(*_preferences, key, Lookup(_stringValues, name).value_or(""));
    JsonObject fallback = DefaultObject(name, type);
    _stringValues[name] = DefaultText(Lookup(_defaultValues, name));
    _objectValues.insert_or_assign(name, fallback);
    _dirtyValues.insert(name);
    Logger::DebugLogError(*this,
                          fmt::format("The stored text of saved value {} {}; it goes on from its default, and the "
                                      "unreadable text {} {}.",
                                      NameOf(name), problem, kept.flushed ? "was kept under" : "will be kept under",
                                      kept.key),
                          true);
    return fallback;
}

// A default of nothing gives a null object. "[]" for a type that reads an object fails in read and
// ends in make().
JsonObject SaveManager::DefaultObject(SavedValueName name, const JsonObjectType& type) const {
    const std::optional<std::string> text = DefaultText(Lookup(_defaultValues, name));
    if (!text) return JsonObject(nullptr, type);
    try {
        return JsonObject(type.read(engine::Json::parse(*text)), type);
    } catch (const std::exception&) {
        // The default text ("[]", "{}" or "") is not of this type's form either: an empty T.
        return JsonObject(type.make(), type);
    }
}

// The object comes first because SetJsonObject does not update the text. Nothing means that the
// member has no text at all.
std::optional<std::string> SaveManager::CurrentJsonText(SavedValueName name) const {
    if (auto it = _objectValues.find(name); it != _objectValues.end()) return it->second.Serialize();
    return Lookup(_stringValues, name);
}

std::string SaveManager::GetSerializedObject(SavedValueName name) { return CurrentJsonText(name).value_or(std::string()); }

void SaveManager::SetSerializedObject(SavedValueName name, std::string_view text) {
    // Without this erase the old object would still win over the new text. The text is not parsed
    // here, so a bad one shows up at the next GetJsonObject.
    _objectValues.erase(name);
    _stringValues[name] = std::string(text);
    _dirtyValues.insert(name);
}

bool SaveManager::IsDefault(SavedValueName name) {
    const SavedValueConst& fallback = Lookup(_defaultValues, name);
    switch (KindOf(name)) {
        case SavedValueType::String: return GetString(name) == DefaultText(fallback).value_or(std::string());
        case SavedValueType::Int: return GetInt(name) == DefaultAs<int>(fallback, 0);
        case SavedValueType::Float: return GetFloat(name) == DefaultAs<float>(fallback, 0.0f);
        case SavedValueType::Bool: return GetBool(name) == DefaultAs<bool>(fallback, false);
        // Compares texts, not structures: a loaded "[ ]" differs from "[]" until it has been read
        // into an object. No text equals a default of nothing.
        case SavedValueType::Json: return CurrentJsonText(name) == DefaultText(fallback);
    }
    return false;
}

// The plain kinds go through their setters, so a value already at its default is not marked; a
// JSON member is marked regardless.
void SaveManager::SetDefault(SavedValueName name) {
    const SavedValueConst& fallback = Lookup(_defaultValues, name);
    switch (KindOf(name)) {
        case SavedValueType::String: SetString(name, DefaultText(fallback).value_or(std::string())); break;
        case SavedValueType::Int: SetInt(name, DefaultAs<int>(fallback, 0)); break;
        case SavedValueType::Float: SetFloat(name, DefaultAs<float>(fallback, 0.0f)); break;
        case SavedValueType::Bool: SetBool(name, DefaultAs<bool>(fallback, false)); break;
        case SavedValueType::Json: {
            _objectValues.erase(name);
            _stringValues[name] = DefaultText(fallback);
            _dirtyValues.insert(name);
            break;
        }
    }
}

void SaveManager::WriteToPreferences(SavedValueName name) {
    engine::IPreferences& prefs = *_preferences;
    const std::string key = PrefsKeyOf(name);
    switch (KindOf(name)) {
        case SavedValueType::String: prefs.SetString(key, GetString(name)); break;
        case SavedValueType::Int: prefs.SetInt(key, GetInt(name)); break;
        case SavedValueType::Float: prefs.SetFloat(key, GetFloat(name)); break;
        case SavedValueType::Bool: prefs.SetInt(key, GetBool(name) ? 1 : 0); break;
        case SavedValueType::Json: {
            const std::optional<std::string> text = CurrentJsonText(name);
            if (text) {
                prefs.SetString(key, *text);
            } else {
                // With the key gone, the next Load falls back to the member's default instead of
                // reading an empty text.
                prefs.DeleteKey(key);
            }
            break;
        }
    }
}

// An end without a begin is ignored, so the depth cannot drop below zero. With two batches open
// and a save held, the first end leaves depth 1 and returns; the second reaches 0 and saves once.
void SaveManager::EndSaveBatch() {
    if (_saveBatchDepth == 0) return;
    if (--_saveBatchDepth > 0 || !_saveHeld) return;
    // Cleared before Save, so that a batch opened by a handler starts with no held save.
    _saveHeld = false;
    Save();
}

void SaveManager::Save() {
    if (_saveBatchDepth > 0) {
        _saveHeld = true;
        return;
    }
    if (_dirtyValues.empty()) return;
    for (SavedValueName name : _dirtyValues) WriteToPreferences(name);
    if (!_preferences->Save()) {
        Logger::DebugLogError(*this,
                              fmt::format("Could not write {} changed saved values to the device; they stay "
                                          "changed and are written again at the next save.",
                                          _dirtyValues.size()),
                              true);
        return;
    }
    // Cleared before the handlers run, so a change made by a handler keeps its mark, and a handler
    // that calls Save with nothing changed returns at once instead of looping.
    _dirtyValues.clear();
    RaiseSaved();
}

std::string SaveManager::PrefsKeyOf(SavedValueName name) { return std::string(SavedValuesPrefix) + NameOf(name); }

std::string SaveManager::NewGuid() {
    // Straight from the system's random source: a seeded generator would repeat identifiers across installs.
    std::random_device source;
    std::array<std::uint8_t, 16> bytes{};
    // Four 32-bit draws fill the 16 bytes, lowest byte of each word first.
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        std::uint32_t word = source();
        for (std::size_t j = 0; j < 4; ++j) {
            bytes[i + j] = static_cast<std::uint8_t>(word & 0xFF);
            word >>= 8;
        }
    }
    // Keeps the low four bits and sets the high four to 4: 0xAB becomes 0x4B.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    // Keeps the low six bits and sets the top two to 10: 0xC5 becomes 0x85.
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Hyphens before bytes 4, 6, 8 and 10 give 32 digits and 4 hyphens, the 36 characters
        // reserved.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += fmt::format("{:02x}", bytes[i]);
    }
    return text;
}
