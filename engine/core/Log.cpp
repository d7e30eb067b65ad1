/*
 * Log lines fan out from EngineLog::Write to the registered sinks, while non-fatal reports go to
 * at most one crash reporter. The sink list and the reporter sit in one shared state that every
 * EngineLog call works on. ScopedLogCapture swaps its own pair into that state and takes it out
 * again when its scope ends.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace engine {

namespace {

struct LogState {
    std::vector<std::shared_ptr<ILogSink>> sinks;
    std::shared_ptr<ICrashReporter> crashReporter;
};

// The state is built on first use, so logging from another file's static initialiser works too.
LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Exception: return "exception";
    }
    return "?";
}

}  // namespace

void ConsoleLogSink::Write(const LogEntry& entry) {
    std::FILE* stream = entry.level == LogLevel::Info ? stdout : stderr;
    std::fprintf(stream, "%s: %s\n", LevelName(entry.level), entry.text.c_str());
    // Flushing per line keeps the output complete if the process stops abruptly afterwards.
    std::fflush(stream);
}

FileLogSink::FileLogSink(std::string path) : _path(std::move(path)) {}

void FileLogSink::Write(const LogEntry& entry) {
    // The file is opened in append mode and closed again for each entry, so earlier lines stay.
    // When it can't be opened, the line is dropped.
    std::ofstream out(_path, std::ios::app);
    if (out) out << LevelName(entry.level) << ": " << entry.text << '\n';
}

std::vector<std::string> CaptureLogSink::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(_entries.size());
    for (const LogEntry& e : _entries) lines.push_back(e.text);
    return lines;
}

std::vector<std::string> CaptureLogSink::Lines(LogLevel level) const {
    std::vector<std::string> lines;
    for (const LogEntry& e : _entries) {
        if (e.level == level) lines.push_back(e.text);
    }
    return lines;
}

bool CaptureLogSink::Contains(std::string_view text) const {
    // This matches a whole line, not part of one: "load" does not find "load failed".
    return std::any_of(_entries.begin(), _entries.end(), [&](const LogEntry& e) { return e.text == text; });
}

void EngineLog::Write(LogLevel level, std::string_view text, const Object* context) {
    LogEntry entry{level, std::string(text), context};
    // A sink may add or remove sinks while writing: write to a snapshot.
    auto sinks = State().sinks;
    // The snapshot shares ownership, so a sink removed meanwhile stays alive and still gets this
    // entry; one added meanwhile starts with the next.
    for (const auto& sink : sinks) sink->Write(entry);
}

void EngineLog::AddSink(std::shared_ptr<ILogSink> sink) { State().sinks.push_back(std::move(sink)); }

void EngineLog::RemoveSink(const std::shared_ptr<ILogSink>& sink) {
    auto& sinks = State().sinks;
    // Sinks match by pointer, so one added twice is removed completely.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void EngineLog::ClearSinks() { State().sinks.clear(); }

void EngineLog::SetCrashReporter(std::shared_ptr<ICrashReporter> reporter) {
    State().crashReporter = std::move(reporter);
}

void EngineLog::RecordNonFatal(const CrashReport& report) {
    auto reporter = State().crashReporter;
    if (reporter) reporter->RecordNonFatal(report);
}

ScopedLogCapture::ScopedLogCapture()
    : _sink(std::make_shared<CaptureLogSink>()),
      _crashes(std::make_shared<CaptureCrashReporter>()),
      _previousReporter(State().crashReporter) {
    EngineLog::AddSink(_sink);
    EngineLog::SetCrashReporter(_crashes);
}

ScopedLogCapture::~ScopedLogCapture() {
    EngineLog::RemoveSink(_sink);
    // Nested captures must end in reverse order, or an inner capture's reporter could be put back
    // after its scope.
    EngineLog::SetCrashReporter(_previousReporter);
}

}  // namespace engine
