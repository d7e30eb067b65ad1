#pragma once
// The analytics channels' stand-in: every event sent to any of the seven outside channels becomes one
// JSON line {"channel","name","parameters"}. The lines are kept in memory and, when a file is set,
// appended to it, so a session's events can be read back or compared with a golden file.

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/Json.h"

namespace services::analytics {

#define THORNVALE_ANALYTICS_CHANNELS(X)                                                                          \
    X(EventAnalytics, 0) X(Design, 1) X(AppEvents, 2) X(ConfigService, 3) X(Attribution, 4)                      \
    X(PurchaseAnalytics, 5) X(EngineAnalytics, 6)
THORNVALE_ENUM(AnalyticsChannel, int, THORNVALE_ANALYTICS_CHANNELS)

// The channel's name in a recorded line: the member name with a lower-case first letter.
[[nodiscard]] std::string ChannelName(AnalyticsChannel channel);

class IAnalyticsRecorder {
public:
    virtual ~IAnalyticsRecorder() = default;
    virtual void Record(AnalyticsChannel channel, std::string_view name, const engine::Json& parameters) = 0;
};

class AnalyticsRecorder final : public IAnalyticsRecorder {
public:
    // Lines kept in memory; older ones are dropped first.
    static constexpr std::size_t MaxKeptLines = 10000;

    void Record(AnalyticsChannel channel, std::string_view name, const engine::Json& parameters) override;

    // Appends every later line to the file; the empty path stops writing.
    void SetFile(std::string path);
    [[nodiscard]] std::vector<std::string> Lines() const;
    // The lines of one channel.
    [[nodiscard]] std::vector<std::string> Lines(AnalyticsChannel channel) const;
    void Clear();

    [[nodiscard]] static std::string FormatLine(AnalyticsChannel channel, std::string_view name,
                                                const engine::Json& parameters);

private:
    mutable std::mutex _lock;
    std::vector<std::pair<AnalyticsChannel, std::string>> _lines;
    std::string _path;
};

}  // namespace services::analytics
