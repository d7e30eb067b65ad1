/*
 * Keeps preference values in a map and, beside it, a record of the changes not yet flushed. Reads
 * look only at the map; sets and deletes update both, and Save hands the record to WriteChanges,
 * which the in-memory store applies to its shared disk. The process-wide slot at the end holds the
 * store in use and is never left null.
 */
#include "engine/core/Preferences.h"

#include <utility>

namespace engine {

int CachedPreferences::GetInt(std::string_view key, int defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    // There is no conversion between kinds: a key holding the float 2.0 gives the default here,
    // not 2.
    const int* value = std::get_if<int>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

float CachedPreferences::GetFloat(std::string_view key, float defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const float* value = std::get_if<float>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

std::string CachedPreferences::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value != nullptr ? *value : std::string(defaultValue);
}

std::optional<PreferenceValue> CachedPreferences::Get(std::string_view key) const {
    auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    return it->second;
}

void CachedPreferences::SetInt(std::string_view key, int value) { Set(key, value); }
void CachedPreferences::SetFloat(std::string_view key, float value) { Set(key, value); }
void CachedPreferences::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

void CachedPreferences::Set(std::string_view key, PreferenceValue value) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        // Copied, not moved, because the pending record below takes the value as well.
        _values.emplace(std::string(key), value);
    } else {
        it->second = value;
    }
    // A later change replaces an earlier one to the same key, so setting 1 and then 2 flushes only
    // 2.
    _pending.changes.insert_or_assign(std::string(key), std::optional<PreferenceValue>(std::move(value)));
}

bool CachedPreferences::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

void CachedPreferences::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it != _values.end()) _values.erase(it);
    // Recorded even when the cache lacks the key, since another store on the same disk may have
    // flushed it meanwhile.
    _pending.changes.insert_or_assign(std::string(key), std::nullopt);
}

void CachedPreferences::DeleteAll() {
    _values.clear();
    // The clear makes earlier changes pointless; keys set afterwards are recorded anew and written
    // after it.
    _pending.changes.clear();
    _pending.clearAll = true;
}

std::vector<std::string> CachedPreferences::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_values.size());
    for (const auto& [key, value] : _values) keys.push_back(key);
    return keys;
}

bool CachedPreferences::Save() {
    if (_pending.Empty()) return true;
    if (!WriteChanges(_pending)) return false;
    _pending = PendingChanges();
    return true;
}

void CachedPreferences::ResetCache(ValueMap stored) {
    _values = std::move(stored);
    _pending = PendingChanges();
}

InMemoryPreferences::InMemoryPreferences() : InMemoryPreferences(std::make_shared<PreferencesDisk>()) {}

InMemoryPreferences::InMemoryPreferences(std::shared_ptr<PreferencesDisk> disk) : _disk(std::move(disk)) {
    // The cache is a copy, so what other stores flush later shows up only after Reopen.
    ResetCache(_disk->values);
}

void InMemoryPreferences::Reopen() { ResetCache(_disk->values); }

bool InMemoryPreferences::WriteChanges(const PendingChanges& changes) {
    // Tested before the disk is touched, which keeps a failed flush all or nothing.
    if (_disk->failWrites) return false;
    // Must come first: after DeleteAll and a new SetInt, clearing last would lose the new value.
    if (changes.clearAll) _disk->values.clear();
    for (const auto& [key, value] : changes.changes) {
        if (value) {
            _disk->values.insert_or_assign(key, *value);
        } else if (auto it = _disk->values.find(key); it != _disk->values.end()) {
            _disk->values.erase(it);
        }
    }
    ++_disk->flushCount;
    return true;
}

namespace {

std::shared_ptr<IPreferences>& PlayerPrefsSlot() {
    static std::shared_ptr<IPreferences> slot = std::make_shared<InMemoryPreferences>();
    return slot;
}

}  // namespace

IPreferences& PlayerPrefs::Get() { return *PlayerPrefsSlot(); }

const std::shared_ptr<IPreferences>& PlayerPrefs::Shared() { return PlayerPrefsSlot(); }

void PlayerPrefs::Set(std::shared_ptr<IPreferences> preferences) {
    // Null installs a fresh, empty store. A reference from an earlier Get stays valid only while
    // something else still owns the old store.
    PlayerPrefsSlot() = preferences ? std::move(preferences) : std::make_shared<InMemoryPreferences>();
}

}  // namespace engine
