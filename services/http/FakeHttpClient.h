#pragma once
// A scriptable client for tests that need no server: answers by address (without its query), records
// every request, and leaves a request it has no answer for in flight for ever, as a silent host would.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/http/IHttpClient.h"

namespace services::http {

class FakeHttpClient final : public IHttpClient {
public:
    [[nodiscard]] std::shared_ptr<HttpRequestHandle> Send(HttpRequest request) override;

    void Answer(std::string urlWithoutQuery, HttpResponse response) { _answers[std::move(urlWithoutQuery)] = std::move(response); }
    void AnswerStatus(std::string urlWithoutQuery, long status, std::string body = {});
    void Clear() { _answers.clear(); }

    [[nodiscard]] const std::vector<HttpRequest>& Requests() const { return _requests; }
    // Requests still waiting for an answer, oldest first.
    [[nodiscard]] const std::vector<std::shared_ptr<HttpRequestHandle>>& Unanswered() const { return _unanswered; }

private:
    std::map<std::string, HttpResponse> _answers;
    std::vector<HttpRequest> _requests;
    std::vector<std::shared_ptr<HttpRequestHandle>> _unanswered;
};

}  // namespace services::http
