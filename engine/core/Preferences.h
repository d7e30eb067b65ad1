#pragma once
// Stored preferences: a persistent key-value store with int, float and text values. Changes are held in
// memory and reach the device only with Save, the explicit flush; a process that ends without it leaves
// the device as the last Save left it.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using PreferenceValue = std::variant<int, float, std::string>;

class IPreferences {
public:
    virtual ~IPreferences() = default;

    // A key missing, or held with another kind of value, gives the default.
    [[nodiscard]] virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    [[nodiscard]] virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    [[nodiscard]] virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
    // Whatever kind the key holds, or nothing.
    [[nodiscard]] virtual std::optional<PreferenceValue> Get(std::string_view key) const = 0;

    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    [[nodiscard]] virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // Every key held, in ascending order.
    [[nodiscard]] virtual std::vector<std::string> Keys() const = 0;

    // Writes every change since the last Save to the device at once. False when the write failed; the
    // changes then stay pending for the next Save.
    virtual bool Save() = 0;
};

// The shared part of the stores: every value cached in memory, and the changes since the last flush.
class CachedPreferences : public IPreferences {
public:
    using ValueMap = std::map<std::string, PreferenceValue, std::less<>>;

    // What a flush has to write: everything deleted first when clearAll, then each key set or deleted.
    struct PendingChanges {
        bool clearAll = false;
        std::map<std::string, std::optional<PreferenceValue>, std::less<>> changes;
        [[nodiscard]] bool Empty() const { return !clearAll && changes.empty(); }
    };

    [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0) const override;
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    [[nodiscard]] std::optional<PreferenceValue> Get(std::string_view key) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    [[nodiscard]] bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    [[nodiscard]] std::vector<std::string> Keys() const override;
    bool Save() override;

    [[nodiscard]] bool HasPendingChanges() const { return !_pending.Empty(); }

protected:
    CachedPreferences() = default;
    // Replaces the cache by what the device holds and forgets pending changes.
    void ResetCache(ValueMap stored);
    // Writes the changes to the device, all or nothing; false when nothing was written.
    virtual bool WriteChanges(const PendingChanges& changes) = 0;

private:
    void Set(std::string_view key, PreferenceValue value);

    ValueMap _values;
    PendingChanges _pending;
};

// What an in-memory store's "device" holds; several stores made over one disk see what the others
// flushed, like successive runs of the game.
struct PreferencesDisk {
    CachedPreferences::ValueMap values;
    bool failWrites = false;  // makes every flush fail, for tests of failed saves
    int flushCount = 0;       // successful flushes that wrote something
};

// A store in memory for tests: Reopen shows what a new process would read.
class InMemoryPreferences final : public CachedPreferences {
public:
    InMemoryPreferences();
    explicit InMemoryPreferences(std::shared_ptr<PreferencesDisk> disk);

    // Drops unflushed changes and reads the disk again, as a new process would.
    void Reopen();
    [[nodiscard]] const std::shared_ptr<PreferencesDisk>& Disk() const { return _disk; }

protected:
    bool WriteChanges(const PendingChanges& changes) override;

private:
    std::shared_ptr<PreferencesDisk> _disk;
};

// The process-wide stored preferences, set by the host at start-up; an in-memory store until then.
class PlayerPrefs final {
public:
    static IPreferences& Get();
    static const std::shared_ptr<IPreferences>& Shared();
    static void Set(std::shared_ptr<IPreferences> preferences);
};

}  // namespace engine
