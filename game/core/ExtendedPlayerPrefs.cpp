/*
 * Keeps one process-wide JSON object of settings in front of a replaceable preference backend.
 * Getters and setters reach the object through Map, which loads it on first use. A getter looks in
 * the object first, then for a loose preference of the same key, which it copies into the object,
 * and last takes the caller's default. Setters change memory only; Save writes the whole object as
 * one text and flushes. The state is shared without a lock, so callers must not use it from two
 * threads at once.
 */
#include "game/core/ExtendedPlayerPrefs.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "engine/core/SystemClock.h"
#include "game/core/Logger.h"
#include "game/core/PreferenceRecovery.h"

namespace {

constexpr std::string_view kTag = "ExtendedPlayerPrefs";

struct State {
    std::shared_ptr<engine::IPreferences> preferences;  // null: the process-wide stored preferences
    std::optional<engine::Json> savedValues;            // absent until first use
    // Weak, so a listener that goes away (a store destroyed at exit) never has to reach this state.
    std::vector<std::weak_ptr<ExtendedPlayerPrefs::DeletedAllListener>> deleteAllListeners;
};

// A function-local static is built on the first call, so code that runs during static
// initialisation elsewhere can already use the store.
State& TheState() {
    static State state;
    return state;
}

// Chosen anew on each call, so a backend set through UsePreferences takes effect with the next
// access.
engine::IPreferences& Prefs() {
    State& state = TheState();
    return state.preferences ? *state.preferences : engine::PlayerPrefs::Get();
}

// Load leaves an object behind for good, empty and unreadable text alike, so the dereference
// always finds one. Don't hold the returned reference across Unload, which destroys the object.
engine::Json& Map() {
    State& state = TheState();
    if (!state.savedValues) ExtendedPlayerPrefs::Load();
    return *state.savedValues;
}

// Strips spaces and the control characters from tab to carriage return at both ends. The result is
// a view into the caller's text and must not outlive it.
std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

[[noreturn]] void ThrowOverflow() { throw std::overflow_error("Value was either too large or too small for an Int32."); }
[[noreturn]] void ThrowFormat() { throw std::invalid_argument("Input string was not in a correct format."); }

int CheckedInt(std::int64_t value) {
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) ThrowOverflow();
    return static_cast<int>(value);
}

int ToInt(std::string_view key, const engine::Json& value) {
    // Unsigned values come first because is_number_integer is true for them as well:
    // 18446744073709551615 read as a signed 64-bit number would turn into -1 and pass the range
    // check.
    if (value.is_number_unsigned()) {
        const std::uint64_t number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) ThrowOverflow();
        return static_cast<int>(number);
    }
    if (value.is_number_integer()) return CheckedInt(value.get<std::int64_t>());
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // The bounds are those of the rounded result. 2147483647.5 would round to 2147483648, one
        // past the largest int, so it is refused; -2147483648.5 rounds to the even -2147483648 and
        // still fits. NaN and the infinities are caught first, since casting them to int is
        // undefined.
        if (!std::isfinite(number) || number < -2147483648.5 || number >= 2147483647.5) ThrowOverflow();
        // The default rounding mode takes halves to the even neighbour.
        return static_cast<int>(std::nearbyint(number));
    }
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        std::string_view digits = Trim(text);
        if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
        std::int64_t number = 0;
        // from_chars takes neither leading blanks nor a plus sign, hence the trimming above: " +42
        // " is read as 42. It also stops quietly at the first foreign character, so the check of
        // end is what refuses "12abc" and "3.5".
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (error == std::errc::result_out_of_range) ThrowOverflow();
        if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) ThrowFormat();
        return CheckedInt(number);
    }
    throw std::invalid_argument(fmt::format("The value of '{}' ({}) cannot be read as an integer", key, value.type_name()));
}

float ToFloat(std::string_view key, const engine::Json& value) {
    // Whole numbers beyond 24 bits lose precision on the way to float: 16777217 comes back as
    // 16777216.
    if (value.is_number()) return static_cast<float>(value.get<double>());
    if (value.is_boolean()) return value.get<bool>() ? 1.0f : 0.0f;
    if (value.is_string()) {
        std::string_view digits = Trim(value.get_ref<const std::string&>());
        if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
        float number = 0.0f;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) ThrowFormat();
        return number;
    }
    throw std::invalid_argument(fmt::format("The value of '{}' ({}) cannot be read as a number", key, value.type_name()));
}

// A text is returned bare, without the quotes its JSON form would have; a null reads as the empty
// text, where ToInt and ToFloat throw.
std::string ToText(const engine::Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return {};
    return engine::ToJsonText(value);
}

// The pointer leads into the map itself, so use it before anything erases the key or replaces the
// object. Null means the key is absent, not that its value is a JSON null.
const engine::Json* FindInMap(std::string_view key) {
    const engine::Json& map = Map();
    auto it = map.find(key);
    return it == map.end() ? nullptr : &*it;
}

std::optional<engine::Json> ParseObject(std::string_view text) {
    // The last argument turns parse exceptions off, so malformed text comes back as a discarded
    // value. Valid JSON of another kind, such as [1, 2], is refused by the object check.
    engine::Json json = engine::Json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    return json;
}

}  // namespace

void ExtendedPlayerPrefs::UsePreferences(std::shared_ptr<engine::IPreferences> preferences) {
    TheState().preferences = std::move(preferences);
    // Values read from the former backend must not be saved into the new one. Changes not yet
    // saved are dropped with them.
    Unload();
}

void ExtendedPlayerPrefs::Unload() { TheState().savedValues.reset(); }

void ExtendedPlayerPrefs::Load() {
    const std::string text = Prefs().GetString(SavedValueKey, "");
    // The call must stay left of the empty check: it also creates the empty object for a first
    // run, when there is no text and nothing to report.
    if (DeserialisePlayerPrefs(text) || text.empty()) return;
    // Keep the unreadable text beside the store: the next Save would otherwise write over it.
    const KeptPreference kept = KeepUnreadablePreference(Prefs(), SavedValueKey, text);
    Logger::DebugLogError(kTag,
                          fmt::format("The stored preference {} is not a JSON object; the older preferences start "
                                      "empty, and the unreadable text {} {}.",
                                      SavedValueKey, kept.flushed ? "was kept under" : "will be kept under", kept.key),
                          true);
}

bool ExtendedPlayerPrefs::DeserialisePlayerPrefs(std::string_view text) {
    State& state = TheState();
    if (!text.empty()) {
        if (std::optional<engine::Json> json = ParseObject(text)) {
            state.savedValues = std::move(*json);
            return true;
        }
        Logger::DebugLogWarning(kTag, "The older preferences text is not a JSON object; starting from an empty one.");
    }
    state.savedValues = engine::Json::object();
    return false;
}

std::optional<engine::Json> ExtendedPlayerPrefs::DeserialiseToDictionary(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::optional<engine::Json> json = ParseObject(text);
    if (!json) Logger::DebugLogWarning(kTag, "The older preferences text is not a JSON object.");
    return json;
}

bool ExtendedPlayerPrefs::Save() {
    // Going through Map loads the stored object first if nobody has yet, so a Save without earlier
    // access doesn't replace the stored values with an empty object.
    engine::Json& map = Map();
    const engine::TimeSpan sinceEpoch = engine::SystemClock::Current().UtcNow() - EpochTime();
    // Whole seconds as a 64-bit number, so the stamp keeps working after 2038.
    map[std::string(TimeLastSavedKey)] = sinceEpoch.Ticks() / engine::TimeSpan::TicksPerSecond;
    Prefs().SetString(SavedValueKey, engine::ToJsonText(map));
    return Prefs().Save();
}

std::string ExtendedPlayerPrefs::SerialisePlayerPrefs() {
    const State& state = TheState();
    if (!state.savedValues) return {};
    return engine::ToJsonText(*state.savedValues);
}

std::optional<std::vector<std::uint8_t>> ExtendedPlayerPrefs::SerialisePlayerPrefsToData() {
    // Checked here as well, because the empty text from SerialisePlayerPrefs would otherwise
    // become an empty byte list instead of "never loaded".
    if (!TheState().savedValues) return std::nullopt;
    const std::string text = SerialisePlayerPrefs();
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

engine::DateTime ExtendedPlayerPrefs::GetTimeLastSaved() {
    std::int64_t seconds = 0;
    const engine::Json* value = FindInMap(TimeLastSavedKey);
    // Read directly as 64 bits, since GetInt throws for stamps past 2147483647. GetInt serves the
    // other cases: a stamp held as text or fraction, a loose preference, or none at all, which
    // gives the epoch itself.
    if (value != nullptr && value->is_number_integer()) {
        seconds = value->get<std::int64_t>();
    } else {
        seconds = GetInt(TimeLastSavedKey, 0);
    }
    return EpochTime().AddSeconds(static_cast<double>(seconds));
}

int ExtendedPlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    if (const engine::Json* value = FindInMap(key)) return ToInt(key, *value);
    if (Prefs().HasKey(key)) {
        const int loose = Prefs().GetInt(key, defaultValue);
        // From now on the object's copy answers for this key, and the next Save stores it. The
        // loose preference stays in the backend until DeleteKey or DeleteAll removes it.
        Map()[std::string(key)] = loose;
        return loose;
    }
    return defaultValue;
}

float ExtendedPlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    if (const engine::Json* value = FindInMap(key)) return ToFloat(key, *value);
    if (Prefs().HasKey(key)) {
        const float loose = Prefs().GetFloat(key, defaultValue);
        Map()[std::string(key)] = loose;
        return loose;
    }
    return defaultValue;
}

std::string ExtendedPlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    if (const engine::Json* value = FindInMap(key)) return ToText(*value);
    if (Prefs().HasKey(key)) {
        std::string loose = Prefs().GetString(key, defaultValue);
        Map()[std::string(key)] = loose;
        return loose;
    }
    return std::string(defaultValue);
}

bool ExtendedPlayerPrefs::HasKey(std::string_view key) { return FindInMap(key) != nullptr || Prefs().HasKey(key); }

void ExtendedPlayerPrefs::SetInt(std::string_view key, int value) { Map()[std::string(key)] = value; }
void ExtendedPlayerPrefs::SetFloat(std::string_view key, float value) { Map()[std::string(key)] = value; }
void ExtendedPlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Map()[std::string(key)] = std::string(value);
}

void ExtendedPlayerPrefs::DeleteKey(std::string_view key) {
    Map().erase(std::string(key));
    // Both copies have to go: a loose preference left behind would be copied back into the object
    // by the next getter. Only this part is flushed here; the removal from the object reaches the
    // device with the next Save.
    if (Prefs().HasKey(key)) {
        Prefs().DeleteKey(key);
        Prefs().Save();
    }
}

void ExtendedPlayerPrefs::DeleteAll() {
    State& state = TheState();
    // An object that was never loaded stays absent; its first use then reads the emptied backend.
    if (state.savedValues) *state.savedValues = engine::Json::object();
    engine::IPreferences& prefs = Prefs();
    prefs.DeleteAll();
    if (!prefs.Save()) {
        Logger::DebugLogError(kTag, "Could not delete the stored preferences on the device yet; they are deleted "
                                    "with the next flush.", true);
    }
    std::erase_if(state.deleteAllListeners, [](const auto& listener) { return listener.expired(); });
    // Locked into a list of its own before the first call, so a listener may register another or
    // drop a token without disturbing the loop, and each function stays alive while it runs.
    std::vector<std::shared_ptr<DeletedAllListener>> listeners;
    for (const auto& listener : state.deleteAllListeners) listeners.push_back(listener.lock());
    for (const auto& listener : listeners) {
        if (listener && *listener) (*listener)(prefs);
    }
}

std::shared_ptr<void> ExtendedPlayerPrefs::ListenForDeleteAll(DeletedAllListener listener) {
    // The returned token is the sole owner, as the state keeps just a weak reference. A caller
    // that lets the token go ends the listening, and the dead entry is swept out by a later
    // registration or DeleteAll.
    auto shared = std::make_shared<DeletedAllListener>(std::move(listener));
    auto& listeners = TheState().deleteAllListeners;
    std::erase_if(listeners, [](const auto& entry) { return entry.expired(); });
    listeners.push_back(shared);
    return shared;
}
