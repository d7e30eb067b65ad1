/*
 * Logs a call's text before moving it into the kept list.
 */
#include "game/core/Services.h"

#include "game/core/Logger.h"

void RecordingService::Record(std::string call) {
    Logger::DebugLog(*this, call);
    _calls.push_back(std::move(call));
}
