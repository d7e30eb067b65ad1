#pragma once
// The engine's log: lines at three levels go to every registered sink. Hosts add a console or file
// sink; tests add a capture sink and read back exactly what was written.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class LogLevel : int { Info = 0, Warning = 1, Error = 2, Exception = 3 };

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string text;
    const Object* context = nullptr;  // the engine object the line is about, when any
};

class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

class ConsoleLogSink final : public ILogSink {
public:
    void Write(const LogEntry& entry) override;
};

class FileLogSink final : public ILogSink {
public:
    explicit FileLogSink(std::string path);
    void Write(const LogEntry& entry) override;

private:
    std::string _path;
};

// Keeps every line, for tests.
class CaptureLogSink final : public ILogSink {
public:
    void Write(const LogEntry& entry) override { _entries.push_back(entry); }
    [[nodiscard]] const std::vector<LogEntry>& Entries() const { return _entries; }
    [[nodiscard]] std::vector<std::string> Lines() const;
    [[nodiscard]] std::vector<std::string> Lines(LogLevel level) const;
    [[nodiscard]] bool Contains(std::string_view text) const;
    void Clear() { _entries.clear(); }

private:
    std::vector<LogEntry> _entries;
};

// The crash-reporting service's record of non-fatal exceptions.
struct CrashReport {
    std::string type;     // the exception's type name
    std::string message;  // its message
    std::string where;    // where it was raised, when known
};

class ICrashReporter {
public:
    virtual ~ICrashReporter() = default;
    virtual void RecordNonFatal(const CrashReport& report) = 0;
};

class CaptureCrashReporter final : public ICrashReporter {
public:
    void RecordNonFatal(const CrashReport& report) override { _reports.push_back(report); }
    [[nodiscard]] const std::vector<CrashReport>& Reports() const { return _reports; }
    void Clear() { _reports.clear(); }

private:
    std::vector<CrashReport> _reports;
};

class EngineLog {
public:
    static void Write(LogLevel level, std::string_view text, const Object* context = nullptr);
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    static void AddSink(std::shared_ptr<ILogSink> sink);
    static void RemoveSink(const std::shared_ptr<ILogSink>& sink);
    static void ClearSinks();

    // The crash reporter in use; null means reports are dropped.
    static void SetCrashReporter(std::shared_ptr<ICrashReporter> reporter);
    static void RecordNonFatal(const CrashReport& report);
};

// Adds a capture sink and a capture crash reporter for the life of the scope.
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    [[nodiscard]] CaptureLogSink& Sink() { return *_sink; }
    [[nodiscard]] CaptureCrashReporter& Crashes() { return *_crashes; }

private:
    std::shared_ptr<CaptureLogSink> _sink;
    std::shared_ptr<CaptureCrashReporter> _crashes;
    std::shared_ptr<ICrashReporter> _previousReporter;
};

}  // namespace engine
