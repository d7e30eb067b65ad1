#include "engine/storage/SqlitePreferences.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/storage/TempFolder.h"

namespace engine {
namespace {

// Runs `work` in a child process, waits for the first byte it writes to `ready`, then lets `spin` rounds of
// busy work pass and kills it, so the kill lands early or late in what it does. True when the byte came.
bool KillPartWay(const std::function<void(int ready)>& work, std::uint64_t spin) {
    int ready[2];
    if (pipe(ready) != 0) return false;
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        close(ready[0]);
        work(ready[1]);
        _exit(0);
    }
    close(ready[1]);
    char signal = 0;
    const ssize_t got = read(ready[0], &signal, 1);
    volatile std::uint64_t busy = 0;
    for (std::uint64_t i = 0; i < spin; ++i) busy = busy + i;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    return got == 1;
}

class SqlitePreferencesTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return _folder.Path() / "nested" / "preferences.sqlite3"; }

    std::vector<std::filesystem::path> FilesInFolder() const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(File().parent_path())) files.push_back(entry.path());
        return files;
    }

    test_support::TempFolder _folder;
};

TEST_F(SqlitePreferencesTest, SavedValuesSurviveReopeningAndUnsavedOnesDoNot) {
    {
        SqlitePreferences prefs(File());
        ASSERT_TRUE(prefs.IsPersistent());
        prefs.SetInt("SavedValue_Coins", 250);
        prefs.SetFloat("volume", 0.1f);
        prefs.SetString("'; DROP TABLE preferences; --", std::string("zero\0byte", 9));
        prefs.SetFloat("nan", std::nanf(""));
        ASSERT_TRUE(prefs.Save());
        prefs.SetInt("SavedValue_Coins", 999);
        prefs.SetInt("unsaved", 1);
    }
    SqlitePreferences reopened(File());
    EXPECT_EQ(reopened.GetInt("SavedValue_Coins"), 250);
    EXPECT_EQ(reopened.GetFloat("volume"), 0.1f);
    EXPECT_EQ(reopened.GetString("'; DROP TABLE preferences; --"), std::string("zero\0byte", 9));
    EXPECT_TRUE(std::isnan(reopened.GetFloat("nan")));
    EXPECT_FALSE(reopened.HasKey("unsaved"));
    EXPECT_EQ(reopened.Keys().size(), 4U);
}

TEST_F(SqlitePreferencesTest, DeletesReachTheFileWithTheNextSave) {
    {
        SqlitePreferences prefs(File());
        prefs.SetInt("a", 1);
        prefs.SetInt("b", 2);
        ASSERT_TRUE(prefs.Save());
        prefs.DeleteKey("a");
        ASSERT_TRUE(prefs.Save());
    }
    {
        SqlitePreferences prefs(File());
        EXPECT_EQ(prefs.Keys(), std::vector<std::string>{"b"});
        prefs.DeleteAll();
        prefs.SetString("c", "after");
        ASSERT_TRUE(prefs.Save());
    }
    EXPECT_EQ(SqlitePreferences(File()).Keys(), std::vector<std::string>{"c"});
}

TEST_F(SqlitePreferencesTest, AGarbageFileIsMovedAsideAndTheStoreStartsEmpty) {
    std::filesystem::create_directories(File().parent_path());
    std::ofstream(File()) << "this is not a database, but it is the player's file";
    {
        ScopedLogCapture capture;
        SqlitePreferences prefs(File());
        EXPECT_TRUE(prefs.IsPersistent());
        EXPECT_TRUE(prefs.Keys().empty());
        const std::vector<std::string> errors = capture.Sink().Lines(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1U);
        EXPECT_NE(errors[0].find("could not be read"), std::string::npos);
        prefs.SetInt("fresh", 1);
        ASSERT_TRUE(prefs.Save());
    }
    EXPECT_EQ(SqlitePreferences(File()).GetInt("fresh"), 1);

    bool keptAside = false;
    for (const std::filesystem::path& file : FilesInFolder()) {
        if (file.filename().string().starts_with("preferences.sqlite3.unreadable-")) {
            std::ifstream in(file);
            std::string text;
            std::getline(in, text);
            EXPECT_EQ(text, "this is not a database, but it is the player's file");
            keptAside = true;
        }
    }
    EXPECT_TRUE(keptAside);
}

TEST_F(SqlitePreferencesTest, WithoutAUsableFolderValuesLiveInMemoryAndSaveFails) {
    std::filesystem::create_directories(_folder.Path());
    std::ofstream(_folder.Path() / "nested") << "a file where the folder should be";
    ScopedLogCapture capture;
    SqlitePreferences prefs(File());
    EXPECT_FALSE(prefs.IsPersistent());
    prefs.SetInt("a", 1);
    EXPECT_EQ(prefs.GetInt("a"), 1);
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(prefs.HasPendingChanges());
    EXPECT_FALSE(capture.Sink().Lines(LogLevel::Error).empty());
}

// A writer killed in the middle of its saves leaves one whole generation of values in the file. The kill
// lands at a different point of a save in each round; every next writer also has to recover from the
// interrupted one.
TEST_F(SqlitePreferencesTest, AProcessKilledWhileSavingLeavesTheOldOrTheNewState) {
    constexpr int keys = 300;
    const auto key = [](int k) { return "key" + std::to_string(k); };
    {
        SqlitePreferences prefs(File());
        for (int k = 0; k < keys; ++k) prefs.SetInt(key(k), 0);
        ASSERT_TRUE(prefs.Save());
    }
    int lastGeneration = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        // Busy work of a different length each round, so the kill comes early or late in the save.
        const bool killedInASave = KillPartWay(
            [&](int ready) {
                SqlitePreferences prefs(File());
                // Bounded, so the writer ends by itself should the kill never come.
                for (int generation = lastGeneration + 1; generation <= lastGeneration + 2000; ++generation) {
                    for (int k = 0; k < keys; ++k) prefs.SetInt(key(k), generation);
                    const char signal = 1;
                    (void)!write(ready, &signal, 1);  // a save starts now
                    (void)prefs.Save();
                }
            },
            static_cast<std::uint64_t>(round) * 40'000);
        ASSERT_TRUE(killedInASave);

        SqlitePreferences prefs(File());
        ASSERT_EQ(prefs.Keys().size(), static_cast<std::size_t>(keys));
        const int generation = prefs.GetInt(key(0), -1);
        EXPECT_GE(generation, lastGeneration);
        for (int k = 0; k < keys; ++k) ASSERT_EQ(prefs.GetInt(key(k), -1), generation) << k;
        lastGeneration = generation;
    }
}

std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool AnyMovedAside(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".unreadable-") != std::string::npos) return true;
    }
    return false;
}

// What another program finds in a store file: its layout level, whether it has the table, its journal.
struct StoreLayout {
    int level = -1;
    bool hasTable = false;
    std::string journalMode;
};

StoreLayout Inspect(const std::filesystem::path& file) {
    StoreLayout layout;
    sqlite3* db = nullptr;
    // Opened for writing, so that a journal or a log an interrupted writer left is applied or rolled back.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return layout;
    }
    const auto text = [db](const char* sql) {
        sqlite3_stmt* statement = nullptr;
        std::string result;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
            const unsigned char* column = sqlite3_column_text(statement, 0);
            if (column != nullptr) result = reinterpret_cast<const char*>(column);
        }
        sqlite3_finalize(statement);
        return result;
    };
    const std::string level = text("PRAGMA user_version");
    layout.level = level.empty() ? -1 : std::stoi(level);
    layout.hasTable = text("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'preferences'") == "1";
    layout.journalMode = text("PRAGMA journal_mode");
    sqlite3_close(db);
    return layout;
}

TEST_F(SqlitePreferencesTest, ANewStoreGetsItsTableAndLevelAtOnceAndAnOlderFileIsBroughtUpToDate) {
    { SqlitePreferences prefs(File()); }
    StoreLayout layout = Inspect(File());
    EXPECT_EQ(layout.level, 1);
    EXPECT_TRUE(layout.hasTable);
    EXPECT_EQ(layout.journalMode, "wal");

    // A file an older build made: the table without a level, in a rollback journal.
    const std::filesystem::path older = _folder.Path() / "older" / "preferences.sqlite3";
    std::filesystem::create_directories(older.parent_path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(older.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
                           "INSERT INTO preferences VALUES ('SavedValue_Coins', 0, 250), ('name', 2, 'Ada');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    {
        SqlitePreferences prefs(older);
        EXPECT_TRUE(prefs.IsPersistent());
        EXPECT_EQ(prefs.GetInt("SavedValue_Coins"), 250);
        EXPECT_EQ(prefs.GetString("name"), "Ada");
        prefs.SetInt("SavedValue_Coins", 260);
        ASSERT_TRUE(prefs.Save());
    }
    layout = Inspect(older);
    EXPECT_EQ(layout.level, 1);
    EXPECT_EQ(layout.journalMode, "wal");
    SqlitePreferences reopened(older);
    EXPECT_EQ(reopened.GetInt("SavedValue_Coins"), 260);
    EXPECT_EQ(reopened.GetString("name"), "Ada");
}

// Making a store is one transaction: a process killed at any moment of it leaves a file with no table and no
// level, or one with both, and the next start makes or uses it.
TEST_F(SqlitePreferencesTest, AProcessKilledWhileMakingTheStoreLeavesNothingOrEverything) {
    const auto store = [this](int round, int n) {
        return _folder.Path() / fmt::format("round-{}", round) / fmt::format("store-{}", n) / "preferences.sqlite3";
    };
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        const bool killedWhileMaking = KillPartWay(
            [&](int ready) {
                const char signal = 1;
                (void)!write(ready, &signal, 1);
                // Bounded, so the maker ends by itself should the kill never come.
                for (int n = 0; n < 400; ++n) SqlitePreferences prefs(store(round, n));
            },
            static_cast<std::uint64_t>(round) * 300'000);
        ASSERT_TRUE(killedWhileMaking);

        for (int n = 0; std::filesystem::exists(store(round, n).parent_path()); ++n) {
            SCOPED_TRACE(n);
            const std::filesystem::path file = store(round, n);
            if (!std::filesystem::exists(file)) continue;  // killed before the file was made
            const StoreLayout layout = Inspect(file);
            EXPECT_EQ(layout.hasTable, layout.level == 1);
            EXPECT_TRUE(layout.level == 0 || layout.level == 1) << layout.level;
            {
                SqlitePreferences prefs(file);
                EXPECT_TRUE(prefs.IsPersistent());
                prefs.SetInt("a", n);
                EXPECT_TRUE(prefs.Save());
            }
            EXPECT_EQ(SqlitePreferences(file).GetInt("a", -1), n);
            EXPECT_EQ(Inspect(file).level, 1);
        }
    }
}

TEST_F(SqlitePreferencesTest, ALockedFileIsTriedAgainThenLeftAloneAndReadOnceTheLockIsGone) {
    {
        SqlitePreferences prefs(File());
        prefs.SetInt("SavedValue_Coins", 250);
        ASSERT_TRUE(prefs.Save());
    }
    const std::string before = Contents(File());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        ScopedLogCapture capture;
        SqlitePreferences prefs(File(), {.busyTimeoutMs = 20, .attempts = 2, .retryPauseMs = 1});
        EXPECT_FALSE(prefs.IsPersistent());
        EXPECT_TRUE(prefs.Keys().empty());
        prefs.SetInt("SavedValue_Coins", 1);
        EXPECT_FALSE(prefs.Save());
        const std::vector<std::string> errors = capture.Sink().Lines(LogLevel::Error);
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors[0].find("locked"), std::string::npos) << errors[0];
        EXPECT_EQ(errors[0].find("could not be read"), std::string::npos) << errors[0];
        EXPECT_EQ(capture.Sink().Lines(LogLevel::Warning).size(), 1U);  // the one retry
    }
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    EXPECT_EQ(Contents(File()), before);
    EXPECT_FALSE(AnyMovedAside(File().parent_path()));
    SqlitePreferences after(File());
    EXPECT_TRUE(after.IsPersistent());
    EXPECT_EQ(after.GetInt("SavedValue_Coins"), 250);
}

// The default file system of SQLite with one fault: every write fails as on a full disk, or the database
// file opens read-only.
class FaultyFileSystem {
public:
    // ReadOnlyFolder: the database opens read-only and nothing can be made beside it (no log, no journal).
    enum class Fault { DiskFull, ReadOnly, ReadOnlyFolder };

    explicit FaultyFileSystem(Fault fault) {
        _real = sqlite3_vfs_find(nullptr);
        _fault = fault;
        _vfs = *_real;
        _vfs.zName = "thornvale-faulty";
        _vfs.pNext = nullptr;
        _vfs.xOpen = &Open;
        sqlite3_vfs_register(&_vfs, 1);
    }
    ~FaultyFileSystem() {
        sqlite3_vfs_unregister(&_vfs);
        sqlite3_vfs_register(_real, 1);
    }
    FaultyFileSystem(const FaultyFileSystem&) = delete;
    FaultyFileSystem& operator=(const FaultyFileSystem&) = delete;

private:
    static int Write(sqlite3_file*, const void*, int, sqlite3_int64) { return SQLITE_FULL; }
    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        const bool readOnly = _fault == Fault::ReadOnly || _fault == Fault::ReadOnlyFolder;
        if (readOnly && (flags & SQLITE_OPEN_MAIN_DB) != 0) {
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        if (_fault == Fault::ReadOnlyFolder && (flags & (SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL)) != 0) {
            return SQLITE_CANTOPEN;
        }
        const int result = _real->xOpen(_real, name, file, flags, outFlags);
        if (result == SQLITE_OK && _fault == Fault::DiskFull && file->pMethods != nullptr) {
            // One copy per kind of file: the database's methods lock and map the log's index, a journal's
            // or a log's do neither.
            const auto wrapped = _methods.try_emplace(file->pMethods, *file->pMethods).first;
            wrapped->second.xWrite = &Write;
            file->pMethods = &wrapped->second;
        }
        return result;
    }

    static inline sqlite3_vfs* _real = nullptr;
    static inline Fault _fault = Fault::DiskFull;
    static inline std::map<const sqlite3_io_methods*, sqlite3_io_methods> _methods;
    sqlite3_vfs _vfs{};
};

// None of these is a damaged file: each keeps the player's file where and as it is.
TEST_F(SqlitePreferencesTest, AFullDiskOrAReadOnlyFileKeepsTheFile) {
    struct Case {
        const char* name;
        FaultyFileSystem::Fault fault;
        bool storedBefore;  // a store with a value, or a brand-new file at the first start
    };
    for (const Case& c : {Case{"full disk at the first start", FaultyFileSystem::Fault::DiskFull, false},
                          Case{"full disk", FaultyFileSystem::Fault::DiskFull, true},
                          Case{"read-only, new", FaultyFileSystem::Fault::ReadOnly, false},
                          Case{"read-only", FaultyFileSystem::Fault::ReadOnly, true},
                          Case{"read-only in a read-only folder", FaultyFileSystem::Fault::ReadOnlyFolder, true}}) {
        SCOPED_TRACE(c.name);
        // A folder of its own for each case: a file of an earlier case is not reused.
        const std::filesystem::path file = _folder.Path() / std::string(c.name) / "preferences.sqlite3";
        if (c.storedBefore) {
            SqlitePreferences prefs(file);
            prefs.SetInt("SavedValue_Coins", 250);
            ASSERT_TRUE(prefs.Save());
        }
        const std::string before = Contents(file);
        {
            FaultyFileSystem faulty(c.fault);
            ScopedLogCapture capture;
            SqlitePreferences prefs(file);
            if (c.storedBefore) {
                EXPECT_EQ(prefs.GetInt("SavedValue_Coins"), 250);
            }
            prefs.SetInt("SavedValue_Coins", 7);
            EXPECT_FALSE(prefs.Save());
            // A full disk fails the save of a store that opened; the other cases open none for writing.
            if (c.fault != FaultyFileSystem::Fault::DiskFull || !c.storedBefore) {
                EXPECT_FALSE(prefs.IsPersistent());
            }
            for (const std::string& line : capture.Sink().Lines(LogLevel::Error)) {
                EXPECT_EQ(line.find("could not be read"), std::string::npos) << line;
            }
        }
        EXPECT_TRUE(std::filesystem::exists(file));
        EXPECT_EQ(Contents(file), before);
        EXPECT_FALSE(AnyMovedAside(file.parent_path()));
    }
}

TEST_F(SqlitePreferencesTest, TheStoreIsTheOwnersAloneAndAFolderThatCannotBeWrittenIsSaidSo) {
    {
        SqlitePreferences prefs(File());
        prefs.SetInt("a", 1);
        ASSERT_TRUE(prefs.Save());
    }
    struct stat info {};
    ASSERT_EQ(stat(File().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600U);

    // A file an older build left open to everyone is closed to others at the next start.
    chmod(File().c_str(), 0644);
    { SqlitePreferences prefs(File()); }
    ASSERT_EQ(stat(File().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600U);

    // Not even the superuser may make files here.
    ScopedLogCapture capture;
    SqlitePreferences prefs(std::filesystem::path("/proc/self") / "preferences.sqlite3");
    EXPECT_FALSE(prefs.IsPersistent());
    const std::vector<std::string> errors = capture.Sink().Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_NE(errors[0].find("cannot be created"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].find("could not be read"), std::string::npos) << errors[0];
}

// Bringing an older file up to date on a full disk fails as a whole: the file stays exactly as it was, its
// values are still read, and the next start brings it up to date.
TEST_F(SqlitePreferencesTest, AnUpdateOfAnOlderFileThatCannotBeWrittenRollsBack) {
    std::filesystem::create_directories(File().parent_path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
                           "INSERT INTO preferences VALUES ('SavedValue_Coins', 0, 250);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const std::string before = Contents(File());
    {
        FaultyFileSystem faulty(FaultyFileSystem::Fault::DiskFull);
        ScopedLogCapture capture;
        SqlitePreferences prefs(File());
        EXPECT_EQ(prefs.GetInt("SavedValue_Coins"), 250);
        prefs.SetInt("SavedValue_Coins", 7);
        EXPECT_FALSE(prefs.Save());
        for (const std::string& line : capture.Sink().Lines(LogLevel::Error)) {
            EXPECT_EQ(line.find("could not be read"), std::string::npos) << line;
        }
    }
    EXPECT_EQ(Contents(File()), before);
    EXPECT_EQ(Inspect(File()).level, 0);
    EXPECT_FALSE(AnyMovedAside(File().parent_path()));

    {
        SqlitePreferences prefs(File());
        EXPECT_TRUE(prefs.IsPersistent());
        EXPECT_EQ(prefs.GetInt("SavedValue_Coins"), 250);
    }
    EXPECT_EQ(Inspect(File()).level, 1);
}

}  // namespace
}  // namespace engine
