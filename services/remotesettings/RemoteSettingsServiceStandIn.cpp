#include "services/remotesettings/IRemoteSettingsService.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

namespace services::remotesettings {
namespace {

std::string_view Trimmed(std::string_view t) {
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front())) != 0) t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back())) != 0) t.remove_suffix(1);
    return t;
}

}  // namespace

const std::string* RemoteSettingsServiceStandIn::Find(std::string_view key) const {
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

bool RemoteSettingsServiceStandIn::HasKey(std::string_view key) const { return Find(key) != nullptr; }

bool RemoteSettingsServiceStandIn::GetBool(std::string_view key, bool fallback) const {
    const std::string* text = Find(key);
    if (text == nullptr) return fallback;
    std::string lower;
    for (char c : Trimmed(*text)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "true" || lower == "1") return true;
    if (lower == "false" || lower == "0") return false;
    return fallback;
}

int RemoteSettingsServiceStandIn::GetInt(std::string_view key, int fallback) const {
    const std::string* text = Find(key);
    if (text == nullptr) return fallback;
    std::string_view t = Trimmed(*text);
    int value = 0;
    auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
    return error == std::errc() && end == t.data() + t.size() ? value : fallback;
}

float RemoteSettingsServiceStandIn::GetFloat(std::string_view key, float fallback) const {
    const std::string* text = Find(key);
    if (text == nullptr) return fallback;
    std::string_view t = Trimmed(*text);
    float value = 0.0f;
    auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
    return error == std::errc() && end == t.data() + t.size() ? value : fallback;
}

std::string RemoteSettingsServiceStandIn::GetString(std::string_view key, std::string_view fallback) const {
    const std::string* text = Find(key);
    return text == nullptr ? std::string(fallback) : *text;
}

int RemoteSettingsServiceStandIn::AddCompleted(CompletedHandler handler) {
    _completed[_nextId] = std::move(handler);
    return _nextId++;
}

int RemoteSettingsServiceStandIn::AddUpdated(UpdatedHandler handler) {
    _updated[_nextId] = std::move(handler);
    return _nextId++;
}

void RemoteSettingsServiceStandIn::RequestFetch() {
    if (!silent) RaiseCompleted(fromServer, false, fromServer ? 200 : 0);
}

void RemoteSettingsServiceStandIn::RaiseCompleted(bool server, bool changed, int response) {
    std::vector<CompletedHandler> handlers;
    for (const auto& [id, handler] : _completed) handlers.push_back(handler);
    for (const auto& handler : handlers) {
        if (handler) handler(server, changed, response);
    }
}

void RemoteSettingsServiceStandIn::RaiseUpdated() {
    std::vector<UpdatedHandler> handlers;
    for (const auto& [id, handler] : _updated) handlers.push_back(handler);
    for (const auto& handler : handlers) {
        if (handler) handler();
    }
}

}  // namespace services::remotesettings
