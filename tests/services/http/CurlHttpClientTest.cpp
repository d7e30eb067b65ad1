/*
 * Runs CurlHttpClient against a real local server and checks what reaches the caller for good
 * answers, HTTP errors, time-outs, a closed port and refused schemes. Most tests register a
 * handler, start the server and pass a request to Run, which sends it and steps the world until a
 * waiting routine has copied the response out. The scheme test calls Perform directly and needs
 * neither server nor frames.
 */
#include "services/http/CurlHttpClient.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Routine.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/WorldFixture.h"

namespace {

using services::http::CurlHttpClient;
using services::http::HttpRequest;
using services::http::HttpRequestHandle;
using services::http::HttpResponse;

// State comes in as parameters: a coroutine lambda's captures die with the lambda.
engine::Routine AwaitAnswer(std::shared_ptr<HttpRequestHandle> handle, std::int64_t* resumedFrame, HttpResponse* out) {
    // Awaits the handle itself, without the time limit of AwaitReply, so the bound on waiting is
    // the loop in Run.
    co_await handle;
    *resumedFrame = engine::Time::FrameCount();
    *out = handle->Response();
}

class CurlHttpClientTest : public testing_support::WorldFixture {
protected:
    // Declared before the client, so it is destroyed after it: the server is still there while the
    // client shuts down.
    testing_support::LocalHttpServer server;
    CurlHttpClient client;

    // Steps frames until the routine has resumed; the answer comes from another thread, so a bounded
    // number of frames with a short real pause stands for the frame loop of a running game.
    HttpResponse Run(HttpRequest request, std::int64_t* frame = nullptr) {
        // -1 means not resumed yet; the loop below ends once the routine stores a frame number,
        // which is zero or more.
        std::int64_t resumed = -1;
        HttpResponse response;
        auto handle = client.Send(std::move(request));
        Host().StartRoutine(AwaitAnswer(handle, &resumed, &response));
        // 2000 turns of at least 5 ms give a reply 10 s or more of real time, while the world's
        // clock moves 0.02 s a turn.
        for (int i = 0; i < 2000 && resumed < 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Step();
        }
        if (frame != nullptr) *frame = resumed;
        // EXPECT and not ASSERT, because ASSERT macros return without a value and this function
        // returns one. After a failure the caller gets a default response.
        EXPECT_GE(resumed, 0) << "the request never finished";
        return response;
    }
};

TEST_F(CurlHttpClientTest, SendsHeadersAndReadsStatusHeadersAndBody) {
    server.Server().Get("/file.txt", [](const httplib::Request& req, httplib::Response& res) {
        res.status = 203;
        // Joins both request headers into one answer header, so a single comparison shows that
        // each was sent unchanged.
        res.set_header("X-Echo", req.get_header_value("Cache-Control") + "|" + req.get_header_value("Pragma"));
        res.set_content("body:" + req.get_param_value("v"), "text/plain");
    });
    server.Start();
    HttpRequest request;
    request.url = server.BaseUrl() + "/file.txt?v=42";
    request.headers = {{"Cache-Control", "max-age=0, no-cache, no-store"}, {"Pragma", "no-cache"}};
    std::int64_t frame = 0;
    const HttpResponse response = Run(request, &frame);

    EXPECT_TRUE(response.Succeeded());
    EXPECT_EQ(response.status, 203);
    EXPECT_EQ(response.body, "body:42");
    // Asked for in lower case although the server sets X-Echo, since HTTP header names ignore
    // case.
    EXPECT_EQ(response.Header("x-echo"), "max-age=0, no-cache, no-store|no-cache");
    EXPECT_GT(frame, 0);  // delivered on a later frame, never inside Send
}

TEST_F(CurlHttpClientTest, ErrorStatusKeepsItsBodyAndIsNoNetworkError) {
    server.Server().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("not here", "text/plain");
    });
    server.Start();
    HttpRequest request;
    request.url = server.BaseUrl() + "/missing";
    const HttpResponse response = Run(request);
    EXPECT_FALSE(response.networkError);
    EXPECT_TRUE(response.IsHttpError());
    EXPECT_EQ(response.status, 404);
    EXPECT_EQ(response.body, "not here");
}

TEST_F(CurlHttpClientTest, PostSendsItsBody) {
    server.Server().Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.body, "application/json");
    });
    server.Start();
    HttpRequest request;
    request.method = "POST";
    request.url = server.BaseUrl() + "/echo";
    request.body = R"({"a":1})";
    request.headers = {{"Content-Type", "application/json"}};
    EXPECT_EQ(Run(request).body, R"({"a":1})");
}

TEST_F(CurlHttpClientTest, SlowHostEndsAsATimeOut) {
    server.Server().Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
        // Keeps the answer back well past the 0.2 s time-out below, so the client has to give up
        // first.
        server.HoldUntilReleased();
        res.set_content("late", "text/plain");
    });
    server.Start();
    HttpRequest request;
    request.url = server.BaseUrl() + "/slow";
    request.timeoutSeconds = 0.2;
    const HttpResponse response = Run(request);
    // Comes after Run has returned, so "late" cannot have reached the response; it also frees the
    // handler thread without its ten-second wait.
    server.Release();
    EXPECT_TRUE(response.networkError);
    EXPECT_FALSE(response.error.empty());
    EXPECT_TRUE(response.body.empty());
}

TEST_F(CurlHttpClientTest, NothingListeningIsANetworkError) {
    server.Start();
    // Starting and stopping the server yields a port that was free a moment ago and now has no
    // listener. The address is taken while the server still runs.
    const std::string url = server.BaseUrl() + "/gone";
    server.Stop();
    HttpRequest request;
    request.url = url;
    request.timeoutSeconds = 2.0;
    const HttpResponse response = Run(request);
    EXPECT_TRUE(response.networkError);
    EXPECT_EQ(response.status, 0);
}

TEST_F(CurlHttpClientTest, OtherSchemesAreRefused) {
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "gopher://127.0.0.1/"}) {
        SCOPED_TRACE(url);
        HttpRequest request;
        request.url = url;
        // Performs the request on this thread and returns the response directly, so there is no
        // handle to await.
        const HttpResponse response = CurlHttpClient::Perform(request);
        EXPECT_TRUE(response.networkError);
        EXPECT_TRUE(response.body.empty());
    }
}

}  // namespace
