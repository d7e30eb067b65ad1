#pragma once
// The typed save store over stored preferences. It reads every saved value once, when it is made, keeps
// them in memory, remembers which have changed, and writes only those on Save. Each value lives under
// "SavedValue_" + its member name: text, integer, float, a bool as integer 1 or 0, and a JSON value as
// its compact JSON text.
//
// A stored JSON text that does not read as the caller's type (or reads null where the default is a list or
// an object) is never thrown at every later caller, or the game could never start again: it is logged with a
// crash report, copied to the stored preference "SavedValue_<Name>_Unreadable_<yyyyMMddHHmmss>" (UTC) and
// flushed at once, and the member goes on from its default, which is written over the bad text at the next
// Save.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Preferences.h"
#include "game/core/ISaveManager.h"

class SaveManager final : public ISaveManager {
public:
    static constexpr std::string_view SavedValuesPrefix = "SavedValue_";
    using GuidMaker = std::function<std::string()>;

    // Reads every saved value; a SaveGuid still empty gets a new identifier (written at the next Save).
    explicit SaveManager(std::shared_ptr<engine::IPreferences> preferences, GuidMaker newGuid = {});
    SaveManager(const SaveManager&) = delete;
    SaveManager& operator=(const SaveManager&) = delete;

    // Reads every value again from the stored preferences, as a new process would: changes not yet saved
    // are dropped, and objects handed out before are no longer the store's. Called in the same step as
    // ExtendedPlayerPrefs::DeleteAll of these preferences, so after a delete-all the store holds a new
    // install's defaults and a new SaveGuid (deliberately: the deleted save and the new one are different
    // saves to the cloud save), written at the next Save.
    void ReloadFromPreferences();

    HandlerId AddOnSaved(SavedHandler handler) override;
    void RemoveOnSaved(HandlerId id) override;

    // Writes the changed members and flushes once. Nothing changed: nothing written, no OnSaved. A flush
    // that fails keeps the members changed, so the next Save writes them again, and raises no OnSaved.
    void Save() override;
    void BeginSaveBatch() override { ++_saveBatchDepth; }
    void EndSaveBatch() override;

    void SetFloat(SavedValueName name, float value) override;
    void SetInt(SavedValueName name, int value) override;
    void SetBool(SavedValueName name, bool value) override;
    void SetString(SavedValueName name, std::string_view value) override;

    // No kind check: a member of another kind has no entry and throws SavedValueMissingError, except that
    // GetString of a JSON member gives its stored text.
    [[nodiscard]] float GetFloat(SavedValueName name) const override;
    [[nodiscard]] int GetInt(SavedValueName name) const override;
    [[nodiscard]] bool GetBool(SavedValueName name) const override;
    [[nodiscard]] std::string GetString(SavedValueName name) const override;

    [[nodiscard]] std::string GetPrefsKey(SavedValueName name) const override { return PrefsKeyOf(name); }
    // "SavedValue_" + the member's name.
    [[nodiscard]] static std::string PrefsKeyOf(SavedValueName name);

    [[nodiscard]] bool IsDefault(SavedValueName name) override;
    void SetDefault(SavedValueName name) override;
    void SetSerializedObject(SavedValueName name, std::string_view text) override;
    [[nodiscard]] std::string GetSerializedObject(SavedValueName name) override;

    [[nodiscard]] bool IsDirty(SavedValueName name) const { return _dirtyValues.contains(name); }

    // 32 lower-case hexadecimal digits in groups of 8-4-4-4-12, random (version 4).
    [[nodiscard]] static std::string NewGuid();

    JsonObject GetJsonObject(SavedValueName name, const JsonObjectType& type) override;
    void SetJsonObject(SavedValueName name, JsonObject object) override;

private:
    void Load();
    void GiveNewSaveAnIdentifier();
    [[nodiscard]] SavedValueType KindOf(SavedValueName name) const;
    void CheckKind(SavedValueName name, SavedValueType setterKind) const;
    [[nodiscard]] std::optional<std::string> CurrentJsonText(SavedValueName name) const;
    JsonObject RecoverUnreadableJson(SavedValueName name, const JsonObjectType& type, std::string_view problem);
    [[nodiscard]] JsonObject DefaultObject(SavedValueName name, const JsonObjectType& type) const;
    void WriteToPreferences(SavedValueName name);
    void RaiseSaved();

    std::shared_ptr<engine::IPreferences> _preferences;
    GuidMaker _newGuid;
    std::shared_ptr<void> _deleteAllListener;
    std::vector<std::pair<HandlerId, SavedHandler>> _onSaved;
    HandlerId _nextHandlerId = 1;

    std::map<SavedValueName, float> _floatValues;
    std::map<SavedValueName, int> _intValues;
    std::map<SavedValueName, bool> _boolValues;
    std::map<SavedValueName, std::optional<std::string>> _stringValues;  // nothing: a JSON value with no text
    std::map<SavedValueName, JsonObject> _objectValues;
    std::map<SavedValueName, SavedValueType> _savedValueTypes;
    std::map<SavedValueName, SavedValueConst> _defaultValues;
    std::set<SavedValueName> _dirtyValues;
    int _saveBatchDepth = 0;
    bool _saveHeld = false;
};
