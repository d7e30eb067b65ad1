#pragma once
// The event-analytics service's engagement requests: a decision point is answered with a JSON map of
// named values, or with nothing. The stand-in answers from a configured map at once; a decision point
// it has no answer for is left unanswered, as a silent server would.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"

namespace services::engagement {

class IEngagementService {
public:
    using Reply = std::function<void(const std::optional<engine::Json>& response)>;
    virtual ~IEngagementService() = default;
    virtual void RequestEngagement(std::string_view decisionPoint, Reply reply) = 0;
};

class EngagementServiceStandIn final : public IEngagementService {
public:
    // Decision point to reply; a null reply stands for an empty answer.
    std::map<std::string, std::optional<engine::Json>> answers;
    // A decision point without an answer is answered at once with an empty answer, as an offline service
    // would; a silent service keeps the request pending until AnswerPending.
    bool silent = false;

    void RequestEngagement(std::string_view decisionPoint, Reply reply) override {
        _requests.emplace_back(decisionPoint);
        auto it = answers.find(std::string(decisionPoint));
        if (it == answers.end()) {
            if (!silent) {
                if (reply) reply(std::nullopt);
                return;
            }
            _pending.push_back(std::move(reply));
            return;
        }
        if (reply) reply(it->second);
    }
    [[nodiscard]] const std::vector<std::string>& Requests() const { return _requests; }
    // Answers the oldest unanswered request.
    void AnswerPending(const std::optional<engine::Json>& response) {
        if (_pending.empty()) return;
        Reply reply = std::move(_pending.front());
        _pending.erase(_pending.begin());
        if (reply) reply(response);
    }

private:
    std::vector<std::string> _requests;
    std::vector<Reply> _pending;
};

}  // namespace services::engagement
