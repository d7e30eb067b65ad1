/*
 * Builds one tagged line from each message and writes it to the engine log, with a crash-reporter
 * record on request. The plain overloads here and the header's templates meet in Write, which
 * decides whether a line is recorded; exceptions take WriteException instead. DebugLogging stands
 * apart and writes to the engine log with its own prefix.
 */
#include "game/core/Logger.h"

#include <stdexcept>

namespace {

// The line becomes the message of a general exception that is raised and caught at once, so that the
// report carries where it was raised, then goes to the crash reporter as non-fatal.
void ReportLine(const std::string& line) {
    try {
        throw std::runtime_error(line);
    } catch (const std::runtime_error& raised) {
        engine::EngineLog::RecordNonFatal({"Exception", raised.what(), "Logger"});
    }
}

}  // namespace

std::string Logger::Format(std::string_view tag, std::string_view message) {
    std::string line;
    // The 3 covers the brackets and the blank: "[Global] Ready" needs 6 + 5 + 3 = 14 characters,
    // so the appends need no further allocation.
    line.reserve(tag.size() + message.size() + 3);
    line += '[';
    line += tag;
    line += "] ";
    line += message;
    return line;
}

void Logger::DebugLog(std::string_view tag, std::string_view message) {
    Write(engine::LogLevel::Info, tag, message, false, nullptr);
}

void Logger::DebugLogWarning(std::string_view tag, std::string_view message, bool crashReport) {
    Write(engine::LogLevel::Warning, tag, message, crashReport, nullptr);
}

void Logger::DebugLogError(std::string_view tag, std::string_view message, bool crashReport) {
    Write(engine::LogLevel::Error, tag, message, crashReport, nullptr);
}

void Logger::Write(engine::LogLevel level, std::string_view tag, std::string_view message, bool crashReport,
                   const engine::Object* context) {
    std::string line = Format(tag, message);
    engine::EngineLog::Write(level, line, context);
    // An Info line is not recorded even when crashReport is true.
    if (crashReport && level != engine::LogLevel::Info) ReportLine(line);
}

void Logger::WriteException(std::string_view tag, const std::exception& exception, bool crashReport,
                            const engine::Object* context) {
    engine::EngineLog::Write(engine::LogLevel::Error, Format(tag, exception.what()), context);
    // typeid on a reference to a polymorphic type gives the dynamic type, so a std::runtime_error
    // passed as std::exception is reported under its own name.
    const std::string type = engine::DemangledTypeName(typeid(exception));
    // The second line carries the type in place of the tag, so one exception gives two log lines
    // but at most one crash record.
    engine::EngineLog::Write(engine::LogLevel::Exception, type + ": " + exception.what(), context);
    if (crashReport) engine::EngineLog::RecordNonFatal({type, exception.what(), std::string(tag)});
}

// Every type other than None is stored as Console, so DebugType() returns one of those two.
DebugLogging::DebugLogging(DebugTypes debugType, std::string prefix)
    : _debugType(debugType == DebugTypes::None ? DebugTypes::None : DebugTypes::Console), _prefix(std::move(prefix)) {
    // "Store" becomes "Store ", while a prefix that already ends in a blank is kept. The empty
    // test comes first because back() on an empty string is undefined.
    if (!_prefix.empty() && _prefix.back() != ' ') _prefix += ' ';
}

void DebugLogging::LogError(std::string_view message) const {
    // None silences errors too, the one level this class writes.
    if (_debugType == DebugTypes::None) return;
    engine::EngineLog::Write(engine::LogLevel::Error, _prefix + std::string(message));
}
