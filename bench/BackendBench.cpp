// Many simulated players against one backend on loopback: each logs in (making its account), uploads a
// save of 117 records in batches of 10 framed by a header and a footer, and posts a score. Reports requests
// per second and the 99th-percentile latency. Bounded: a fixed number of players and requests.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "services/backend/BackendServer.h"
#include "services/backend/RawHttp.h"
#include "services/backend/Secrets.h"
#include "services/backend/SqliteBackendStore.h"

namespace {

using nlohmann::json;

// Eight worker threads share the players, so at most eight requests are in flight however many
// players the argument asks for. A player sends 16 requests one after another: the login, the
// header, 12 batches, the footer and the score. With 200 players that makes 3200 latencies to
// sort.
void BM_BackendSimulatedPlayers(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    const int workers = 8;
    // mkdtemp replaces the six X's in place, so the path has to be a writable string that ends in
    // them.
    std::string folder = (std::filesystem::temp_directory_path() / "thornvale-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Every iteration begins with no database file, so that the logins create accounts again
        // instead of finding those of the run before.
        std::filesystem::remove(folder + "/backend.db");
        auto store = std::make_shared<services::backend::SqliteBackendStore>(folder + "/backend.db");
        services::backend::BackendServer server(store, {});
        if (!server.Start()) {
            state.SkipWithError("cannot start the backend");
            return;
        }
        std::mutex latencyMutex;
        std::vector<double> latencies;
        std::atomic<int> nextPlayer{0};
        std::atomic<int> failures{0};
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();

        std::vector<std::thread> threads;
        for (int w = 0; w < workers; ++w) {
            threads.emplace_back([&] {
                std::vector<double> mine;
                // Sends one request and notes its latency, whether it succeeds or not. Any status
                // but 200 counts as a failure and gives a null value, so the player carries on
                // with its next request.
                auto post = [&](const char* path, const json& body, const std::string& session) -> json {
                    const auto t0 = std::chrono::steady_clock::now();
                    auto result = services::backend::PostRaw(server.Port(), path, body.dump(), session);
                    mine.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
                    if (result.status != 200) {
                        ++failures;
                        return json();
                    }
                    // With exceptions off, a malformed body gives a discarded value. A parse
                    // exception leaving a worker thread would end the whole program.
                    return json::parse(result.body, nullptr, false);
                };
                // The atomic increment hands each number to one worker only. Each worker draws one
                // number past the end before it stops, so with 200 players the counter finishes at
                // 208.
                for (int p = nextPlayer++; p < players; p = nextPlayer++) {
                    json login = post("/v1/login",
                                      {{"kind", "AndroidDevice"}, {"id", "bench-" + std::to_string(p)},
                                       {"secret", services::backend::RandomHex(32)}, {"createAccount", true}},
                                      "");
                    // value() throws on anything but an object, which a failed login is not, hence
                    // the check. The player then goes on with an empty session, and its requests
                    // are still timed.
                    const std::string session = login.is_object() ? login.value("sessionToken", "") : "";
                    post("/v1/data/update", {{"data", {{"IsSaveIncomplete", "true"}, {"Migrations_LastDataVersion", "1"}}}},
                         session);
                    for (int batch = 0; batch < 12; ++batch) {
                        json data = json::object();
                        for (int k = 0; k < 10; ++k) data["Key" + std::to_string(batch * 10 + k)] = std::to_string(p * k);
                        post("/v1/data/update", {{"data", data}}, session);
                    }
                    post("/v1/data/update", {{"data", {{"IsSaveIncomplete", "false"}}}}, session);
                    post("/v1/leaderboard/post", {{"board", "campaign"}, {"score", p % 200}}, session);
                }
                // Each worker keeps its own list and merges it once, at its end, so the lock never
                // delays a request that is being timed.
                std::lock_guard lock(latencyMutex);
                latencies.insert(latencies.end(), mine.begin(), mine.end());
            });
        }
        // The workers use this iteration's locals by reference, so they must all have ended before
        // the latencies are read without the lock and before the locals go away.
        for (auto& thread : threads) thread.join();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        std::sort(latencies.begin(), latencies.end());
        // For 3200 latencies the index is 3168. Multiplying before dividing keeps the integer
        // arithmetic exact enough, and the index stays below the size for any list that is not
        // empty.
        const double p99 = latencies.empty() ? 0.0 : latencies[(latencies.size() * 99) / 100];
        state.counters["requests_per_second"] = static_cast<double>(latencies.size()) / seconds;
        state.counters["p99_latency_ms"] = p99;
        state.counters["failures"] = failures.load();
        std::printf("backend: %d players, %zu requests, %.0f requests/s, p99 %.2f ms, %d failures\n", players,
                    latencies.size(), static_cast<double>(latencies.size()) / seconds, p99, failures.load());
        server.Stop();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
}

// Real time is reported because the work is done on other threads, while the benchmark's own
// thread mostly waits in join.
BENCHMARK(BM_BackendSimulatedPlayers)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
