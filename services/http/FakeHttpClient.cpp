/*
 * Answers a scripted request inside Send, so its handle is already done on return.
 */
#include "services/http/FakeHttpClient.h"

#include <utility>

namespace services::http {

std::shared_ptr<HttpRequestHandle> FakeHttpClient::Send(HttpRequest request) {
    _requests.push_back(request);
    // Read before request is moved from below. "/a?x=1" is looked up as "/a"; without a '?', find
    // returns npos and the whole address is kept.
    const std::string url = request.url.substr(0, request.url.find('?'));
    auto handle = std::make_shared<HttpRequestHandle>(std::move(request));
    auto it = _answers.find(url);
    if (it == _answers.end()) {
        _unanswered.push_back(handle);
    } else {
        handle->Finish(it->second);
    }
    return handle;
}

void FakeHttpClient::AnswerStatus(std::string urlWithoutQuery, long status, std::string body) {
    HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    if (response.IsHttpError()) response.error = "HTTP/1.1 " + std::to_string(status);
    Answer(std::move(urlWithoutQuery), std::move(response));
}

}  // namespace services::http
