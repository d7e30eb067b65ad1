#pragma once
// Name tables for enumerations whose member names are texts at run time (stored keys, error messages):
// to and from text, count and iteration in declaration order.
//
// Declare the members once as an X-list of (Name, Value[, extra fields...]) and let the macro make both
// the enumeration and its table:
//
//   #define CHEST_KINDS(X) X(Wooden, 0) X(Silver, 1) X(Golden, 2)
//   THORNVALE_ENUM(ChestKind, int, CHEST_KINDS)
//
//   EnumName(ChestKind::Silver) == "Silver";  EnumFromName<ChestKind>("Golden") == ChestKind::Golden;
//
// Inside a class use THORNVALE_NESTED_ENUM. For an enumeration declared elsewhere, THORNVALE_ENUM_NAMES
// adds the table alone (it must sit in the enumeration's namespace or class).

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

namespace engine {

template <typename E>
struct EnumEntry {
    E value;
    std::string_view name;
};

namespace detail {
// Found by argument-dependent lookup on the enumeration's own namespace or class.
template <typename E>
constexpr auto EnumTable() -> decltype(ThornvaleEnumEntries(static_cast<E*>(nullptr))) {
    return ThornvaleEnumEntries(static_cast<E*>(nullptr));
}
template <typename E>
inline constexpr auto kEnumTable = EnumTable<E>();
}  // namespace detail

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires { detail::EnumTable<E>(); };

// Every member in declaration order.
template <NamedEnum E>
constexpr std::span<const EnumEntry<E>> EnumEntries() {
    return std::span<const EnumEntry<E>>(detail::kEnumTable<E>);
}

template <NamedEnum E>
constexpr std::size_t EnumCount() {
    return detail::kEnumTable<E>.size();
}

// The member's name, or the empty text for a value that names no member.
template <NamedEnum E>
constexpr std::string_view EnumName(E value) {
    for (const EnumEntry<E>& entry : detail::kEnumTable<E>) {
        if (entry.value == value) return entry.name;
    }
    return {};
}

template <NamedEnum E>
constexpr bool IsDefinedEnumValue(E value) {
    for (const EnumEntry<E>& entry : detail::kEnumTable<E>) {
        if (entry.value == value) return true;
    }
    return false;
}

// Exact, case-sensitive match of a member name.
template <NamedEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    for (const EnumEntry<E>& entry : detail::kEnumTable<E>) {
        if (entry.name == name) return entry.value;
    }
    return std::nullopt;
}

template <typename E>
constexpr std::underlying_type_t<E> ToUnderlying(E value) {
    return static_cast<std::underlying_type_t<E>>(value);
}

}  // namespace engine

// X-list helpers: every entry is X(Name, Value, ...); fields after the value are ignored here.
#define THORNVALE_ENUM_DECLARE_MEMBER_(Name, Value, ...) Name = Value,
#define THORNVALE_ENUM_TABLE_ENTRY_(Name, Value, ...) ::engine::EnumEntry<ThornvaleEnumType_>{ThornvaleEnumType_::Name, #Name},

#define THORNVALE_ENUM_NAMES_FUNCTION_(Prefix, EnumType, MEMBERS)                      \
    Prefix constexpr auto ThornvaleEnumEntries(EnumType*) {                             \
        using ThornvaleEnumType_ = EnumType;                                            \
        return std::array{MEMBERS(THORNVALE_ENUM_TABLE_ENTRY_)};                        \
    }

#define THORNVALE_ENUM(EnumType, Underlying, MEMBERS)                      \
    enum class EnumType : Underlying { MEMBERS(THORNVALE_ENUM_DECLARE_MEMBER_) }; \
    THORNVALE_ENUM_NAMES_FUNCTION_(inline, EnumType, MEMBERS)

#define THORNVALE_NESTED_ENUM(EnumType, Underlying, MEMBERS)               \
    enum class EnumType : Underlying { MEMBERS(THORNVALE_ENUM_DECLARE_MEMBER_) }; \
    THORNVALE_ENUM_NAMES_FUNCTION_(friend, EnumType, MEMBERS)

#define THORNVALE_ENUM_NAMES(EnumType, MEMBERS) THORNVALE_ENUM_NAMES_FUNCTION_(inline, EnumType, MEMBERS)
