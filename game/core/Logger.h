#pragma once
// The game's tagged log: every line reads "[" + tag + "] " + message. Warnings and errors can also be
// recorded by the crash reporter as non-fatal exceptions with the same text.

#include <exception>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeName.h"

class Logger final {
public:
    static void DebugLog(std::string_view tag, std::string_view message);
    static void DebugLogWarning(std::string_view tag, std::string_view message, bool crashReport = false);
    static void DebugLogError(std::string_view tag, std::string_view message, bool crashReport = false);

    // Generic forms: the tag is the full name of the caller's type (its most derived type when it has
    // virtual members); an engine object is attached as context.
    template <typename T>
        requires(!std::is_convertible_v<const T&, std::string_view>)
    static void DebugLog(const T& caller, std::string_view message) {
        Write(engine::LogLevel::Info, TagOf(caller), message, false, ContextOf(caller));
    }
    template <typename T>
        requires(!std::is_convertible_v<const T&, std::string_view>)
    static void DebugLogWarning(const T& caller, std::string_view message, bool crashReport = false) {
        Write(engine::LogLevel::Warning, TagOf(caller), message, crashReport, ContextOf(caller));
    }
    template <typename T>
        requires(!std::is_convertible_v<const T&, std::string_view>)
    static void DebugLogError(const T& caller, std::string_view message, bool crashReport = false) {
        Write(engine::LogLevel::Error, TagOf(caller), message, crashReport, ContextOf(caller));
    }
    template <typename T>
        requires(!std::is_convertible_v<const T&, std::string_view>)
    static void DebugLogException(const T& caller, const std::exception& exception, bool crashReport = false) {
        WriteException(TagOf(caller), exception, crashReport, ContextOf(caller));
    }

    // "[" + tag + "] " + message.
    [[nodiscard]] static std::string Format(std::string_view tag, std::string_view message);

private:
    template <typename T>
    static std::string TagOf(const T& caller) {
        if constexpr (std::is_polymorphic_v<T>) {
            return engine::DemangledTypeName(typeid(caller));
        } else {
            (void)caller;
            return engine::TypeName<T>();
        }
    }
    template <typename T>
    static const engine::Object* ContextOf(const T& caller) {
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            return &caller;
        } else {
            (void)caller;
            return nullptr;
        }
    }
    static void Write(engine::LogLevel level, std::string_view tag, std::string_view message, bool crashReport,
                      const engine::Object* context);
    static void WriteException(std::string_view tag, const std::exception& exception, bool crashReport,
                               const engine::Object* context);
};

// A logger object with a fixed prefix that writes only errors.
class DebugLogging final {
public:
    enum class DebugTypes : int { None = 0, Console = 1, ConsoleWithOnScreenErrors = 2, OnScreen = 3 };

    DebugLogging(DebugTypes debugType, std::string prefix);

    void Log(std::string_view message) const { (void)message; }
    void LogWarning(std::string_view message) const { (void)message; }
    void LogError(std::string_view message) const;

    [[nodiscard]] DebugTypes DebugType() const { return _debugType; }
    [[nodiscard]] const std::string& Prefix() const { return _prefix; }

private:
    DebugTypes _debugType;
    std::string _prefix;
};
