#pragma once
// Managers of subsystems that are not built yet stand in as components that record the calls made
// on them, so start-up, restart and quit run in full and tests can see what was called.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/Logger.h"

class StandInManager : public engine::Component {
public:
    [[nodiscard]] const std::vector<std::string>& Calls() const { return _calls; }
    [[nodiscard]] int CallCount(const std::string& call) const {
        int n = 0;
        for (const auto& c : _calls) n += c == call ? 1 : 0;
        return n;
    }

protected:
    void Record(const std::string& call) {
        _calls.push_back(call);
        Logger::DebugLog(*this, call);
    }

private:
    std::vector<std::string> _calls;
};
