#include "game/core/PreferenceRecovery.h"

#include <fmt/format.h>

#include "engine/core/Preferences.h"
#include "engine/core/SystemClock.h"

KeptPreference KeepUnreadablePreference(engine::IPreferences& preferences, std::string_view key,
                                        std::string_view text) {
    const std::string prefix = fmt::format("{}_Unreadable_", key);
    // Only on the error path, so a walk over every key is cheap enough.
    for (const std::string& existing : preferences.Keys()) {
        if (existing.starts_with(prefix) && preferences.GetString(existing, "") == text) return {existing, true};
    }
    const std::string base = prefix + engine::SystemClock::Current().UtcNow().ToString("yyyyMMddHHmmss");
    KeptPreference kept{base, false};
    for (int n = 2; preferences.HasKey(kept.key); ++n) kept.key = fmt::format("{}_{}", base, n);
    preferences.SetString(kept.key, text);
    kept.flushed = preferences.Save();
    return kept;
}
