#pragma once
// The thirteen languages of the localisation table; the value is the language's index everywhere and
// the member name is its column name in the table's header. Arabic is carried but never shown.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EnumNames.h"

#define THORNVALE_LOC_LANGUAGES(X)                                                                       \
    X(Arabic, 0) X(Brazilian_Portuguese, 1) X(Chinese_Simplified, 2) X(Chinese_Traditional, 3) X(English, 4) \
    X(French, 5) X(German, 6) X(Italian, 7) X(Japanese, 8) X(Korean, 9) X(Russian, 10) X(Spanish, 11) X(Thai, 12)
THORNVALE_ENUM(LocLanguages, int, THORNVALE_LOC_LANGUAGES)
#undef THORNVALE_LOC_LANGUAGES

inline constexpr int LocLanguageCount = 13;

namespace Tarnwick {

// The device's system language, as far as the game tells them apart.
enum class SystemLanguage : int {
    Unknown = 0,
    Arabic,
    Chinese,  // without a script
    ChineseSimplified,
    ChineseTraditional,
    Dutch,
    English,
    French,
    German,
    Italian,
    Japanese,
    Korean,
    Portuguese,
    Russian,
    Spanish,
    Thai,
};

class LocLanguagesInfo final {
public:
    static const std::vector<LocLanguages>& RightToLeftLanguages();
    static const std::map<SystemLanguage, LocLanguages>& SystemLangToLocLang();
    // The language of a locale name ("pt_BR.UTF-8", "zh_TW", "zh-Hans", "C").
    static SystemLanguage FromLocaleName(std::string_view locale);
    // The device's language: the test override when set, else LC_ALL, LC_MESSAGES or LANG.
    static SystemLanguage DeviceLanguage();
    static inline std::optional<SystemLanguage> deviceLanguageOverride;
};

}  // namespace Tarnwick
