#pragma once
// The remote settings store: a fixed table of 114 keys with their types and built-in defaults, filled from
// the engine's remote-settings service. Every reader goes through the static getters by key; only the
// store's own refresh writes. The boot loader waits for its first answer, which the manager gives up on
// after a time-out so a silent service cannot hold the start-up.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DateTime.h"
#include "game/core/Manager.h"

enum class CompositeType : int { Bool = 0, Int = 1, Float = 2 };

class RemoteSettingsManager final : public Tarnwick::Manager::ManagerBase<RemoteSettingsManager> {
public:
    // Seconds of real time the boot waits for the service's first answer before it goes on with the
    // values it has (the defaults when the service never answered).
    static constexpr float FirstAnswerTimeoutSeconds = 10.0f;

    void Awake() override;
    void OnDestroy() override;
    void Initialise() override;

    [[nodiscard]] static bool GetBool(std::string_view key);
    [[nodiscard]] static int GetInt(std::string_view key, int defaultValue);
    [[nodiscard]] static float GetFloat(std::string_view key);
    [[nodiscard]] static std::string GetString(std::string_view key);
    [[nodiscard]] static engine::DateTime GetDateTime(std::string_view key);
    [[nodiscard]] static int GetCompositeInt(std::string_view key, int index);
    [[nodiscard]] static bool GetCompositeBool(std::string_view key, int index);
    // The elements of a list key (int lists first, then bool lists as 0 and 1); nothing after an error.
    [[nodiscard]] static std::optional<std::vector<int>> GetCompositeValues(std::string_view key);

    static void UpdateSettings();
    [[nodiscard]] static std::string DebugString();

    // The tables built afresh from the defaults and read from the service once, as at creation.
    static void RebuildTables();
    // The number of keys of all tables.
    [[nodiscard]] static int KeyCount();

    // Reads a date text month first; a zone offset converts it to universal time. Nothing when unreadable.
    [[nodiscard]] static std::optional<engine::DateTime> ParseRemoteDate(std::string_view text);

private:
    void Subscribe();
    void Unsubscribe();
    void OnCompleted(bool fromServer, bool settingsChanged, int serverResponse);
    void OnUpdated();
    void MarkInitialisedOnce();
    static engine::Routine TimeOutFirstAnswer(RemoteSettingsManager* self);

    int _completedId = 0;
    int _updatedId = 0;
    bool _subscribed = false;
};
