#pragma once
// The older preference store: text-keyed values (integers, floats, texts) in one in-memory JSON object,
// stored whole as the JSON text of the stored preference "SavedValues". Values set here reach the device
// only with this store's own Save. A key still stored as a loose preference of its own (written by an
// older version) is read once through it and then kept in the object.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Json.h"
#include "engine/core/Preferences.h"

class ExtendedPlayerPrefs final {
public:
    static constexpr std::string_view SavedValueKey = "SavedValues";
    static constexpr std::string_view TimeLastSavedKey = "LastTimeSaved";

    // 1970-01-01 00:00:00 UTC.
    static engine::DateTime EpochTime() { return engine::DateTime::UnixEpoch(); }

    // The stored preferences it works on: the process-wide ones (engine::PlayerPrefs) unless set; null
    // returns to those. Also forgets the in-memory object.
    static void UsePreferences(std::shared_ptr<engine::IPreferences> preferences);
    // Forgets the in-memory object, so the next access reads "SavedValues" again, as a new process would.
    static void Unload();

    // Reads "SavedValues" into the object. A text that is not a JSON object is logged, copied to a stored
    // preference "SavedValues_Unreadable_<time>" so it is not lost, and the object starts empty.
    static void Load();
    // A non-empty text that is a JSON object replaces the object: true. Otherwise the object becomes a
    // new empty one: false (logged when the text was not empty).
    static bool DeserialisePlayerPrefs(std::string_view text);
    // The object of a non-empty text; nothing for an empty one or one that is not a JSON object (logged).
    // The store's own object is not touched.
    static std::optional<engine::Json> DeserialiseToDictionary(std::string_view text);

    // Sets "LastTimeSaved" to the whole seconds since EpochTime (UTC), writes the object's JSON text under
    // "SavedValues" and flushes the stored preferences. False when the flush failed.
    static bool Save();
    // The object's JSON text; the empty text when it was never loaded.
    static std::string SerialisePlayerPrefs();
    // The same as UTF-8 bytes; nothing when it was never loaded.
    static std::optional<std::vector<std::uint8_t>> SerialisePlayerPrefsToData();
    static engine::DateTime GetTimeLastSaved();

    // A value converted to the asked type. GetInt rounds a fraction to the nearest whole number (halves to
    // the even one); a value that does not convert throws (std::invalid_argument, or std::overflow_error
    // for a number beyond 32 bits).
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    // Removes the key from the object, and deletes the loose stored preference of that name at once.
    static void DeleteKey(std::string_view key);
    // Empties the object (when loaded) and deletes every stored preference at once, those of the typed
    // save store included. In the same step every typed save store made over these preferences starts
    // again as on a new install (see SaveManager), so none writes its old values back.
    static void DeleteAll();

    using DeletedAllListener = std::function<void(engine::IPreferences& emptied)>;
    // DeleteAll calls the listener, once the stored preferences are empty, with those preferences, for as
    // long as the returned token lives.
    [[nodiscard]] static std::shared_ptr<void> ListenForDeleteAll(DeletedAllListener listener);
};
