/*
 * Turns a parameter into the key and the default text the configuration service receives, the
 * default coming from its compile-time table row.
 */
#include "game/liveops/RemoteParameter.h"

#include <charconv>

std::string RemoteParameterKey(RemoteParameter parameter) {
    if (parameter == RemoteParameter::SplitTestName) return "split_test_name";
    return std::string(engine::EnumName(parameter));
}

std::string RegisteredDefault(RemoteParameter parameter) {
    const RemoteParameterInfo& info = InfoOf(parameter);
    switch (info.kind) {
        case RemoteValueKind::Flag: return info.flag ? "true" : "false";
        case RemoteValueKind::Whole: return std::to_string(info.whole);
        case RemoteValueKind::Decimal: {
            // to_chars writes the shortest form that reads back exactly, always with a point.
            char buffer[64];
            auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, info.decimal);
            return std::string(buffer, end);
        }
        case RemoteValueKind::Text: return std::string(info.text);
    }
    return {};
}
