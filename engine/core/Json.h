#pragma once
// The project's one JSON convention, "the JSON library's default settings" wherever saved data or
// remote data is read or written:
// - compact text (no indent, no blanks), members in the order the code declares them;
// - integers and floats kept apart: a float that happens to be whole still writes as a float (2.0);
// - a 32-bit float writes as its shortest round-trip text (0.1f writes 0.1, not 0.10000000149011612);
// - enumerations write as their integers;
// - reading is lenient about members: a member missing from the text keeps the field's default, and
//   members the type does not know are ignored.
//
// Give a type its JSON form with THORNVALE_JSON_TYPE(Type, member1, member2, ...) next to the type, or
// write to_json(engine::Json&, const T&) and from_json(const engine::Json&, T&) by hand.

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

namespace engine {

// Routes float through its shortest round-trip text, everything else to the library's usual rules.
template <typename T, typename SFINAE = void>
struct JsonSerializer : nlohmann::adl_serializer<T, SFINAE> {};

// The double whose shortest text equals the float's shortest text.
double JsonDoubleFromFloat(float value);

template <>
struct JsonSerializer<float, void> {
    template <typename BasicJson>
    static void to_json(BasicJson& json, float value) {
        json = typename BasicJson::number_float_t(JsonDoubleFromFloat(value));
    }
    template <typename BasicJson>
    static void from_json(const BasicJson& json, float& value) {
        value = static_cast<float>(json.template get<double>());
    }
};

// Whole numbers read into an int: an integer past the int range, or a float that is not a whole number within
// it (1e117, 2.5, NaN), is refused with the library's out-of-range error instead of wrapping or truncating.
// A whole float within the range (2.0) reads as its integer.
template <>
struct JsonSerializer<int, void> {
    template <typename BasicJson>
    static void to_json(BasicJson& json, int value) {
        json = typename BasicJson::number_integer_t(value);
    }
    template <typename BasicJson>
    static void from_json(const BasicJson& json, int& value);
};

using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t, std::uint64_t,
                                  double, std::allocator, JsonSerializer>;

// The int a JSON value holds: nothing for anything but a JSON integer within the range of int (a float, or an
// integer such as 4294967298, gives nothing rather than a wrapped or truncated number). The one reader for
// every whole number of the JSON convention.
template <typename BasicJson>
[[nodiscard]] std::optional<int> JsonInt(const BasicJson& value) {
    if (value.is_number_unsigned()) {
        const auto number = value.template get_ref<const typename BasicJson::number_unsigned_t&>();
        if (number > static_cast<typename BasicJson::number_unsigned_t>(std::numeric_limits<int>::max())) return {};
        return static_cast<int>(number);
    }
    if (value.is_number_integer()) {
        const auto number = value.template get_ref<const typename BasicJson::number_integer_t&>();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return {};
        return static_cast<int>(number);
    }
    return std::nullopt;
}

// As JsonInt, for a whole float within the range too (2.0 reads as 2; 2.5, 1e117 and NaN give nothing).
template <typename BasicJson>
[[nodiscard]] std::optional<int> JsonWholeNumber(const BasicJson& value) {
    if (!value.is_number_float()) return JsonInt(value);
    const double number = value.template get_ref<const typename BasicJson::number_float_t&>();
    // Both comparisons are false for NaN; the bounds are exact in a double.
    if (!(number >= static_cast<double>(std::numeric_limits<int>::min()) &&
          number <= static_cast<double>(std::numeric_limits<int>::max())) ||
        std::trunc(number) != number) {
        return std::nullopt;
    }
    return static_cast<int>(number);
}

// json[name] as by JsonInt: nothing when json is not an object, or the member is missing or refused.
template <typename BasicJson>
[[nodiscard]] std::optional<int> JsonIntMember(const BasicJson& json, std::string_view name) {
    if (!json.is_object()) return std::nullopt;
    auto it = json.find(name);
    if (it == json.end()) return std::nullopt;
    return JsonInt(*it);
}

template <typename BasicJson>
void JsonSerializer<int, void>::from_json(const BasicJson& json, int& value) {
    if (!json.is_number()) {
        throw nlohmann::json::type_error::create(302, std::string("type must be number, but is ") + json.type_name(),
                                                 &json);
    }
    const std::optional<int> number = JsonWholeNumber(json);
    if (!number) {
        throw nlohmann::json::out_of_range::create(406, "number " + json.dump() + " is not a whole number within int's range",
                                                   &json);
    }
    value = *number;
}

// Compact text. Text that is not valid UTF-8 is written with replacement characters rather than failing.
[[nodiscard]] inline std::string ToJsonText(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

template <typename T>
[[nodiscard]] std::string ToJsonText(const T& value) {
    return ToJsonText(Json(value));
}

// Parses without throwing: a text that is not JSON logs one error naming `what` and gives nothing.
[[nodiscard]] std::optional<Json> TryParseJson(std::string_view text, std::string_view what);

// Parses and converts without throwing: a text that is not JSON, or not of T's form, logs one error
// naming `what` and gives nothing.
template <typename T>
[[nodiscard]] std::optional<T> TryReadJson(std::string_view text, std::string_view what);

// As TryReadJson, with a fallback.
template <typename T>
[[nodiscard]] T ReadJsonOr(std::string_view text, T fallback, std::string_view what) {
    std::optional<T> value = TryReadJson<T>(text, what);
    return value ? std::move(*value) : std::move(fallback);
}

namespace detail {
void LogJsonReadError(std::string_view what, std::string_view error);
// Throws the error again with the member's name in front of its message.
[[noreturn]] void RethrowNamingMember(const nlohmann::json::exception& error, const char* name);
}  // namespace detail

// Reads json[name] into field when the member is there; leaves the field as it was otherwise. A member of the
// wrong kind throws the library's error with the member's name in its message.
template <typename T>
void ReadJsonMember(const Json& json, const char* name, T& field) {
    if (!json.is_object()) return;
    auto it = json.find(name);
    if (it == json.end()) return;
    try {
        it->get_to(field);
    } catch (const nlohmann::json::exception& error) {
        detail::RethrowNamingMember(error, name);
    }
}

template <typename T>
std::optional<T> TryReadJson(std::string_view text, std::string_view what) {
    std::optional<Json> json = TryParseJson(text, what);
    if (!json) return std::nullopt;
    try {
        return json->template get<T>();
    } catch (const nlohmann::json::exception& error) {
        detail::LogJsonReadError(what, error.what());
        return std::nullopt;
    }
}

}  // namespace engine

#define THORNVALE_JSON_WRITE_MEMBER_(member) json[#member] = value.member;
#define THORNVALE_JSON_READ_MEMBER_(member) ::engine::ReadJsonMember(json, #member, value.member);

// to_json and from_json for a plain type, members written in the order given.
#define THORNVALE_JSON_TYPE(Type, ...)                                                               \
    inline void to_json(::engine::Json& json, const Type& value) {                                   \
        json = ::engine::Json::object();                                                             \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(THORNVALE_JSON_WRITE_MEMBER_, __VA_ARGS__))         \
    }                                                                                                \
    inline void from_json(const ::engine::Json& json, Type& value) {                                 \
        if (!json.is_object()) throw ::nlohmann::json::type_error::create(302, "type must be object", &json); \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(THORNVALE_JSON_READ_MEMBER_, __VA_ARGS__))          \
    }
