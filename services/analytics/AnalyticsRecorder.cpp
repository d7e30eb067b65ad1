/*
 * Turns events into JSON text lines and keeps them in a bounded list, with a copy appended to a
 * file when a path is set. One mutex guards the list and the path, so events may be recorded and
 * read from different threads, and readers receive copies.
 */
#include "services/analytics/AnalyticsRecorder.h"

#include <cctype>
#include <fstream>

namespace services::analytics {

std::string ChannelName(AnalyticsChannel channel) {
    std::string name(engine::EnumName(channel));
    // EventAnalytics becomes eventAnalytics. The unsigned char cast is needed because tolower is
    // undefined for most negative values.
    if (!name.empty()) name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    return name;
}

std::string AnalyticsRecorder::FormatLine(AnalyticsChannel channel, std::string_view name,
                                          const engine::Json& parameters) {
    engine::Json line = engine::Json::object();
    line["channel"] = ChannelName(channel);
    line["name"] = std::string(name);
    // Null becomes {}, so each line carries a parameters field.
    line["parameters"] = parameters.is_null() ? engine::Json::object() : parameters;
    return engine::ToJsonText(line);
}

void AnalyticsRecorder::Record(AnalyticsChannel channel, std::string_view name, const engine::Json& parameters) {
    std::string line = FormatLine(channel, name, parameters);
    std::lock_guard lock(_lock);
    if (!_path.empty()) {
        // Opened and closed for each event, so the line has left the stream's buffer before Record
        // returns.
        std::ofstream out(_path, std::ios::app);
        out << line << '\n';
    }
    if (_lines.size() >= MaxKeptLines) _lines.erase(_lines.begin());
    _lines.emplace_back(channel, std::move(line));
}

void AnalyticsRecorder::SetFile(std::string path) {
    std::lock_guard lock(_lock);
    _path = std::move(path);
}

std::vector<std::string> AnalyticsRecorder::Lines() const {
    std::lock_guard lock(_lock);
    std::vector<std::string> lines;
    lines.reserve(_lines.size());
    for (const auto& [channel, line] : _lines) lines.push_back(line);
    return lines;
}

std::vector<std::string> AnalyticsRecorder::Lines(AnalyticsChannel channel) const {
    std::lock_guard lock(_lock);
    std::vector<std::string> lines;
    for (const auto& [lineChannel, line] : _lines) {
        if (lineChannel == channel) lines.push_back(line);
    }
    return lines;
}

void AnalyticsRecorder::Clear() {
    std::lock_guard lock(_lock);
    // The path is kept, so later events still go to the file.
    _lines.clear();
}

}  // namespace services::analytics
