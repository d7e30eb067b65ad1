#pragma once
// The engine's remote-settings service: typed reads of key to text with a fallback, and the events
// raised when a fetch completes or the values were updated. Handlers are called on the main thread.

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace services::remotesettings {

class IRemoteSettingsService {
public:
    using CompletedHandler = std::function<void(bool fromServer, bool settingsChanged, int serverResponse)>;
    using UpdatedHandler = std::function<void()>;

    virtual ~IRemoteSettingsService() = default;
    [[nodiscard]] virtual bool HasKey(std::string_view key) const = 0;
    [[nodiscard]] virtual bool GetBool(std::string_view key, bool fallback) const = 0;
    [[nodiscard]] virtual int GetInt(std::string_view key, int fallback) const = 0;
    [[nodiscard]] virtual float GetFloat(std::string_view key, float fallback) const = 0;
    [[nodiscard]] virtual std::string GetString(std::string_view key, std::string_view fallback) const = 0;

    // Add returns the id Remove takes.
    virtual int AddCompleted(CompletedHandler handler) = 0;
    virtual void RemoveCompleted(int id) = 0;
    virtual int AddUpdated(UpdatedHandler handler) = 0;
    virtual void RemoveUpdated(int id) = 0;
    // Asks for the settings; a fetch answers later through the completed event, or never.
    virtual void RequestFetch() = 0;
};

// Values from a configured map. RequestFetch raises the completed event once, at once, unless the
// stand-in is silent; ReplaceValues raises the updated event, as a server change would.
class RemoteSettingsServiceStandIn final : public IRemoteSettingsService {
public:
    bool silent = false;
    bool fromServer = false;

    [[nodiscard]] bool HasKey(std::string_view key) const override;
    [[nodiscard]] bool GetBool(std::string_view key, bool fallback) const override;
    [[nodiscard]] int GetInt(std::string_view key, int fallback) const override;
    [[nodiscard]] float GetFloat(std::string_view key, float fallback) const override;
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view fallback) const override;
    int AddCompleted(CompletedHandler handler) override;
    void RemoveCompleted(int id) override { _completed.erase(id); }
    int AddUpdated(UpdatedHandler handler) override;
    void RemoveUpdated(int id) override { _updated.erase(id); }
    void RequestFetch() override;

    void SetValue(std::string key, std::string text) { _values[std::move(key)] = std::move(text); }
    void RemoveValue(const std::string& key) { _values.erase(key); }
    void ClearValues() { _values.clear(); }
    void RaiseCompleted(bool server, bool changed, int response);
    void RaiseUpdated();
    [[nodiscard]] std::size_t HandlerCount() const { return _completed.size() + _updated.size(); }

private:
    const std::string* Find(std::string_view key) const;

    std::map<std::string, std::string, std::less<>> _values;
    std::map<int, CompletedHandler> _completed;
    std::map<int, UpdatedHandler> _updated;
    int _nextId = 1;
};

}  // namespace services::remotesettings
