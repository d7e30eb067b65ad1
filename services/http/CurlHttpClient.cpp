/*
 * Turns each request into a blocking libcurl transfer on its own thread and hands the result back
 * through a shared handle. Send starts a worker that runs Perform and then calls Finish on the
 * handle, which is what the waiting side polls. Perform reaches libcurl through one process-wide
 * table of function pointers, filled at run time, and CurlHandle releases what a transfer
 * allocated. One mutex guards the worker list, whose finished threads are joined by a later Send
 * or by the destructor; another guards the process-wide current client.
 */
#include "services/http/CurlHttpClient.h"

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <string>
#include <utility>

// The calls go through the pointers below, so the compile-time option checks of the header do not apply.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <fmt/format.h>

namespace services::http {
namespace {

// libcurl is loaded on the first request rather than when a program starts: it brings some thirty
// libraries with it, and most runs (the simulator, tests, a game that stays offline) never make a request.
struct CurlApi {
    // Becomes true only after all nine functions are bound and global_init has been called. While
    // it is false, error holds the reason and the pointers may be partly null.
    bool loaded = false;
    std::string error;
    CURLcode (*global_init)(long) = nullptr;
    CURL* (*easy_init)() = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_perform)(CURL*) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easy_strerror)(CURLcode) = nullptr;
    curl_slist* (*slist_append)(curl_slist*, const char*) = nullptr;
    void (*slist_free_all)(curl_slist*) = nullptr;
};

template <typename F>
bool Bind(void* library, const char* name, F& target) {
    target = reinterpret_cast<F>(dlsym(library, name));
    return target != nullptr;
}

CurlApi LoadCurl() {
    CurlApi api;
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        // dlerror clears its state when read, so the text is taken once and kept; it may also be
        // null.
        const char* why = dlerror();
        api.error = fmt::format("The HTTP library could not be loaded: {}", why != nullptr ? why : "libcurl.so.4");
        return api;
    }
    const bool bound = Bind(library, "curl_global_init", api.global_init) &&
                       Bind(library, "curl_easy_init", api.easy_init) &&
                       Bind(library, "curl_easy_cleanup", api.easy_cleanup) &&
                       Bind(library, "curl_easy_setopt", api.easy_setopt) &&
                       Bind(library, "curl_easy_perform", api.easy_perform) &&
                       Bind(library, "curl_easy_getinfo", api.easy_getinfo) &&
                       Bind(library, "curl_easy_strerror", api.easy_strerror) &&
                       Bind(library, "curl_slist_append", api.slist_append) &&
                       Bind(library, "curl_slist_free_all", api.slist_free_all);
    if (!bound) {
        api.error = "The HTTP library lacks a function this client needs.";
        return api;
    }
    api.global_init(CURL_GLOBAL_DEFAULT);
    api.loaded = true;
    return api;
}

// Loaded once, on first use (from any thread); the library stays loaded for the rest of the process.
// A failure to load reaches every request as its network error, which the caller reports.
const CurlApi& Curl() {
    // The static is initialised once even when several workers arrive together, which also keeps
    // global_init to a single call. A failed load is kept as well and is not tried again.
    static const CurlApi api = LoadCurl();
    return api;
}

size_t WriteBody(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    // libcurl treats a count other than the one it passed in as a write error and aborts the
    // transfer, so the full size is returned.
    return size * count;
}

std::string Trim(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])) != 0) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])) != 0) --end;
    return std::string(text.substr(begin, end - begin));
}

size_t WriteHeader(char* data, size_t size, size_t count, void* target) {
    auto* headers = static_cast<HttpHeaders*>(target);
    std::string_view line(data, size * count);
    // A new status line (after a 100 Continue) starts the header list again.
    if (line.starts_with("HTTP/")) {
        headers->clear();
        return size * count;
    }
    const size_t colon = line.find(':');
    if (colon != std::string_view::npos) headers->emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    return size * count;
}

// Owns one easy handle and its header list for the length of a transfer. Member order matters: api
// must be initialised before curl, whose initialiser reads it.
struct CurlHandle {
    const CurlApi& api = Curl();
    CURL* curl = api.loaded ? api.easy_init() : nullptr;
    curl_slist* headers = nullptr;
    ~CurlHandle() {
        if (headers != nullptr) api.slist_free_all(headers);
        if (curl != nullptr) api.easy_cleanup(curl);
    }
};

}  // namespace

std::string HttpResponse::Header(std::string_view name) const {
    auto same = [name](const std::string& candidate) {
        // The four-iterator form also compares lengths, so "Content" does not match
        // "Content-Type".
        return std::equal(candidate.begin(), candidate.end(), name.begin(), name.end(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    };
    for (const auto& [key, value] : headers) {
        if (same(key)) return value;
    }
    return {};
}

CurlHttpClient::CurlHttpClient() = default;

CurlHttpClient::~CurlHttpClient() {
    std::vector<Worker> workers;
    {
        // The list is taken out under the lock and joined after it is released, so the lock is not
        // held during a long wait.
        std::lock_guard lock(_workersLock);
        workers.swap(_workers);
    }
    for (Worker& worker : workers) {
        if (worker.thread.joinable()) worker.thread.join();
    }
}

std::shared_ptr<HttpRequestHandle> CurlHttpClient::Send(HttpRequest request) {
    auto handle = std::make_shared<HttpRequestHandle>(std::move(request));
    // Must come before the lock below: JoinFinished takes the same mutex, which is not recursive.
    JoinFinished();
    std::lock_guard lock(_workersLock);
    // The thread holds its own reference to the handle, so the request and response outlive a
    // caller that drops the returned pointer.
    _workers.push_back({std::thread([handle] { handle->Finish(Perform(handle->Request())); }), handle});
    return handle;
}

void CurlHttpClient::JoinFinished() {
    std::lock_guard lock(_workersLock);
    // Moves workers whose handle is done to the end. Their threads have already published the
    // response, so joining them takes little time. Destroying a thread that is still joinable
    // would terminate the process, hence the join before the erase.
    auto finished = std::stable_partition(_workers.begin(), _workers.end(),
                                          [](const Worker& worker) { return !worker.handle->IsDone(); });
    for (auto it = finished; it != _workers.end(); ++it) {
        if (it->thread.joinable()) it->thread.join();
    }
    _workers.erase(finished, _workers.end());
}

HttpResponse CurlHttpClient::Perform(const HttpRequest& request) {
    HttpResponse response;
    CurlHandle handle;
    if (handle.curl == nullptr) {
        response.networkError = true;
        response.error = handle.api.loaded ? "Could not create a web request." : handle.api.error;
        return response;
    }
    const CurlApi& api = handle.api;
    CURL* curl = handle.curl;
    char errorText[CURL_ERROR_SIZE] = {0};
    api.easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    api.easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    api.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for time-outs, which is needed when transfers run on
    // several threads.
    api.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    api.easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    api.easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    api.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // The floor of one millisecond matters because libcurl reads 0 as no time-out: 0 seconds
    // becomes 1, and 2.5 seconds becomes 2500.
    const long timeoutMs = static_cast<long>(std::max(0.001, request.timeoutSeconds) * 1000.0);
    api.easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    api.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    api.easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    api.easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
    api.easy_setopt(curl, CURLOPT_HEADERFUNCTION, WriteHeader);
    api.easy_setopt(curl, CURLOPT_HEADERDATA, &response.headers);
    for (const auto& [name, value] : request.headers) {
        // slist_append copies the text, so the temporary string may die here; the list itself must
        // last until the transfer ends.
        handle.headers = api.slist_append(handle.headers, fmt::format("{}: {}", name, value).c_str());
    }
    if (handle.headers != nullptr) api.easy_setopt(curl, CURLOPT_HTTPHEADER, handle.headers);
    if (request.method == "GET") {
        api.easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else {
        api.easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        // POSTFIELDS makes the request a POST and CUSTOMREQUEST replaces the verb. libcurl borrows
        // the body pointer, so request must stay alive through easy_perform; the explicit size
        // lets the body contain null bytes.
        api.easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        api.easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }

    const CURLcode result = api.easy_perform(curl);
    if (result != CURLE_OK) {
        response.networkError = true;
        // libcurl may fail without filling the buffer, in which case the general text for the
        // result code is used.
        response.error = errorText[0] != '\0' ? std::string(errorText) : std::string(api.easy_strerror(result));
        response.status = 0;
        return response;
    }
    api.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    // An error status still keeps its body and headers. Redirects land here too: a 302 gives
    // "HTTP/1.1 302".
    if (response.IsHttpError()) response.error = fmt::format("HTTP/1.1 {}", response.status);
    return response;
}

namespace {
std::mutex& CurrentLock() {
    static std::mutex lock;
    return lock;
}
std::shared_ptr<IHttpClient>& CurrentSlot() {
    static std::shared_ptr<IHttpClient> client;
    return client;
}
}  // namespace

IHttpClient& HttpClients::Current() {
    std::lock_guard lock(CurrentLock());
    std::shared_ptr<IHttpClient>& slot = CurrentSlot();
    // The default client is created on first use, and again on the first call after SetCurrent was
    // given null.
    if (!slot) slot = std::make_shared<CurlHttpClient>();
    return *slot;
}

void HttpClients::SetCurrent(std::shared_ptr<IHttpClient> client) {
    std::lock_guard lock(CurrentLock());
    CurrentSlot() = std::move(client);
}

}  // namespace services::http
