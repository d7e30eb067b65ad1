// thornvale-backend: the game backend on one machine. It answers the game's HTTP calls (accounts, logins,
// player data, server functions, leaderboards) from an SQLite file, on the loopback address unless told
// otherwise.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "services/backend/BackendServer.h"
#include "services/backend/SqliteBackendStore.h"

namespace {

// Both callers print this on standard output. After a bad argument only the line naming it goes to
// standard error.
void PrintUsage() {
    std::printf(
        "usage: thornvale-backend [--address A] [--port N] [--db FILE] [--signin-key-file FILE]\n"
        "                         [--fail-update N] [--delay-ms N] [--never-answer] [--script-error]\n"
        "                         [--login-error CODE]\n"
        "  --address A            the address to listen on; default 127.0.0.1 (loopback only)\n"
        "  --port N               the port to listen on; default 8642, 0 for any free port (printed)\n"
        "  --db FILE              the SQLite database file; default thornvale-backend.db\n"
        "  --signin-key-file FILE the sign-in service's signing key (64 hexadecimal digits); the\n"
        "                         environment variable THORNVALE_SIGNIN_KEY also sets it. Without it\n"
        "                         sign-in tokens are refused and only device logins work\n"
        "  fault switches, for tests of the game's error paths:\n"
        "  --fail-update N        the Nth player-data update fails\n"
        "  --delay-ms N           every answer waits N milliseconds\n"
        "  --never-answer         no request is ever answered\n"
        "  --script-error         server functions answer a script error\n"
        "  --login-error CODE     every login answers CODE (1001 account not found, 1322 account deleted)\n"
        "  --help                 this text\n");
}

// Takes a whole decimal number from 0 to 1000000 and writes out only on success. The text must be
// used up to its end, so "80x" fails at the x, and an empty text fails because strtol then moves
// nowhere. A number too big for long comes back as the largest long and fails the upper bound,
// which also keeps the cast to int exact.
bool ParseInt(const char* text, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 1000000) return false;
    out = static_cast<int>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    services::backend::BackendServerSettings settings;
    settings.port = 8642;
    std::string dbPath = "thornvale-backend.db";
    std::string keyFile;
    int failUpdate = 0, delayMs = 0, loginError = 0;
    bool neverAnswer = false, scriptError = false;

    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An option that needs a value and stands last fails its own branch and falls through to
        // the error below.
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            PrintUsage();
            return 0;
        } else if (arg == "--address" && hasValue) {
            settings.address = argv[++i];
        } else if (arg == "--port" && hasValue && ParseInt(argv[i + 1], settings.port) && settings.port <= 65535) {
            // The condition only looked at argv[i + 1]; the index moves past the value once it has
            // been accepted. A port of 70000 parses but fails the 65535 check and ends in the
            // error branch.
            ++i;
        } else if (arg == "--db" && hasValue) {
            dbPath = argv[++i];
        } else if (arg == "--signin-key-file" && hasValue) {
            keyFile = argv[++i];
        } else if (arg == "--fail-update" && hasValue && ParseInt(argv[i + 1], failUpdate)) {
            ++i;
        } else if (arg == "--delay-ms" && hasValue && ParseInt(argv[i + 1], delayMs)) {
            ++i;
        } else if (arg == "--login-error" && hasValue && ParseInt(argv[i + 1], loginError)) {
            ++i;
        } else if (arg == "--never-answer") {
            neverAnswer = true;
        } else if (arg == "--script-error") {
            scriptError = true;
        } else {
            // A refused value also arrives here. The index has not moved, so the message names the
            // option and not its value.
            std::fprintf(stderr, "thornvale-backend: unknown or incomplete argument %s\n", argv[i]);
            PrintUsage();
            return 2;
        }
    }

    // The file wins over the environment variable, which is looked at only when no file was named.
    // The extraction reads one word, so a newline after the key is dropped, and a file with
    // nothing but white space counts as unreadable.
    if (!keyFile.empty()) {
        std::ifstream in(keyFile);
        if (!(in >> settings.signInKeyHex)) {
            std::fprintf(stderr, "thornvale-backend: cannot read the sign-in key from %s\n", keyFile.c_str());
            return 2;
        }
    } else if (const char* key = std::getenv("THORNVALE_SIGNIN_KEY"); key != nullptr) {
        // A variable that is set but empty leaves the key empty, which the next check treats like
        // no key.
        settings.signInKeyHex = key;
    }
    if (settings.signInKeyHex.empty()) {
        std::fprintf(stderr, "thornvale-backend: no sign-in key set; sign-in tokens will be refused\n");
    }
    settings.log = [](const std::string& line) { std::fprintf(stderr, "thornvale-backend: %s\n", line.c_str()); };

    std::shared_ptr<services::backend::SqliteBackendStore> store;
    // A store that cannot be opened ends with status 1, while a bad argument or key file ends with
    // 2.
    try {
        store = std::make_shared<services::backend::SqliteBackendStore>(dbPath);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "thornvale-backend: %s\n", error.what());
        return 1;
    }
    services::backend::BackendServer server(store, settings);
    // 0 stands for a switch not given, so "--fail-update 0" arms nothing. All the faults are set
    // before Start(), so they hold from the first request on.
    if (failUpdate > 0) server.Faults().FailNthUpdate(failUpdate);
    server.Faults().delayMilliseconds = delayMs;
    server.Faults().neverAnswer = neverAnswer;
    server.Faults().scriptError = scriptError;
    server.Faults().loginErrorCode = loginError;

    // The server's threads inherit a mask without the two stop signals, which this thread then waits for.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Has to come before Start(), as a thread copies the mask of the thread that creates it. If
    // one thread had a stop signal unblocked, the signal's default action would end the process
    // there and Stop() would not run. A signal sent before sigwait is reached stays pending and is
    // picked up by it.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    if (!server.Start()) {
        std::fprintf(stderr, "thornvale-backend: cannot listen on %s:%d\n", settings.address.c_str(), settings.port);
        return 1;
    }
    std::printf("thornvale-backend listening on %s\n", server.BaseUrl().c_str());
    // Standard output to a pipe or a file is buffered in blocks; without the flush a program
    // waiting for this line would not see it while the server runs.
    std::fflush(stdout);
    int received = 0;
    // The main thread sleeps here until either signal comes. Both lead to the same orderly stop,
    // so the number received is not looked at.
    sigwait(&stopSignals, &received);
    server.Stop();
    return 0;
}
