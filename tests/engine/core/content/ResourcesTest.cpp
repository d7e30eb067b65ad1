/*
 * Checks how text assets are found and read below a data folder: which file a path stands for,
 * which paths are refused, and how overrides and the search for the folder behave. Each test gets
 * a fresh folder under the system's temp directory, writes files there and loads them back through
 * Resources. The data root and the overrides are set by static calls, so they outlive a test
 * unless the fixture resets them. Where logging matters, a capture is opened before the load and
 * its error lines are compared.
 */
#include "engine/core/content/Resources.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // A random part keeps runs of several checkouts at once apart.
        root = std::filesystem::temp_directory_path() /
               (std::string("thornvale-resources-") + info->name() + "-" + std::to_string(std::random_device{}()));
        std::filesystem::remove_all(root);
        // CSVs is made here because opening an output stream creates a file but no folders;
        // without it the writes below would fail silently.
        std::filesystem::create_directories(root / "data" / "CSVs");
        Resources::SetDataRoot(root / "data");
    }
    void TearDown() override {
        // Both settings live outside the fixture. Left in place, the root would go on naming a
        // folder that is deleted two lines down, and overrides would answer loads in later tests.
        Resources::SetDataRoot({});
        Resources::ClearOverrides();
        std::filesystem::remove_all(root);
    }
    // The path is taken below the data folder. Binary mode keeps "\r\n" and other bytes as given
    // on each platform, and the temporary stream closes at the end of the statement, so a load
    // right after it sees the whole file.
    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(root / "data" / relative, std::ios::binary) << text;
    }

    std::filesystem::path root;
};

TEST_F(ResourcesTest, TriesTheExtensionsInOrderThenTheExactName) {
    Write("CSVs/Variables.csv", "csv");
    Write("CSVs/Variables.json", "json");
    Write("CSVs/Table.tsv", "a\tb");
    Write("CSVs/Other.json", "{}");
    Write("CSVs/Raw.bytes", "raw");

    struct Case {
        std::string path;
        std::string name;
        std::string text;
    };
    // Variables exists as .csv and .json, and the text "csv" shows which is tried first. Raw.bytes
    // is found only by its exact name, and the asset's name still loses the extension.
    for (const Case& c : {Case{"CSVs/Variables", "Variables", "csv"}, Case{"CSVs/Table", "Table", "a\tb"},
                          Case{"CSVs/Other", "Other", "{}"}, Case{"CSVs/Raw.bytes", "Raw", "raw"}}) {
        SCOPED_TRACE(c.path);
        std::optional<TextAsset> asset = Resources::LoadText(c.path);
        ASSERT_TRUE(asset.has_value());
        EXPECT_EQ(asset->name, c.name);
        EXPECT_EQ(asset->text, c.text);
    }
    // Added last, yet it wins over the .csv and .json files already there: the order of extensions
    // decides, not the age of the file.
    Write("CSVs/Variables.txt", "txt");
    EXPECT_EQ(Resources::LoadText("CSVs/Variables")->text, "txt");
}

TEST_F(ResourcesTest, AFolderWithAnExtensionIsPassedOverAndNamesKeepTheirDots) {
    // This folder takes the name that .txt would give "CSVs/Dir". The lookup must go on to Dir.csv
    // instead of stopping at something it can't read as a file.
    std::filesystem::create_directories(root / "data" / "CSVs" / "Dir.txt");
    Write("CSVs/Dir.csv", "csv");
    Write("CSVs/.hidden", "hidden");
    Write("CSVs/a.b.c.json", "abc");
    Write("CSVs/trail..json", "trail");
    struct Case {
        std::string path;
        std::string name;
        std::string text;
    };
    // The name comes from the path asked for, not from the file found: "CSVs/a.b.c" opens
    // a.b.c.json but is named "a.b", the last dotted part being cut. A leading dot starts no
    // extension, so ".hidden" stays whole.
    for (const Case& c : {Case{"CSVs/Dir", "Dir", "csv"}, Case{"CSVs/.hidden", ".hidden", "hidden"},
                          Case{"CSVs/a.b.c", "a.b", "abc"}, Case{"CSVs/trail.", "trail", "trail"}}) {
        SCOPED_TRACE(c.path);
        ScopedLogCapture capture;
        std::optional<TextAsset> asset = Resources::LoadText(c.path);
        ASSERT_TRUE(asset.has_value());
        EXPECT_EQ(asset->name, c.name);
        EXPECT_EQ(asset->text, c.text);
        EXPECT_TRUE(capture.Sink().Lines(LogLevel::Error).empty());
    }
    // A data folder given with a trailing separator names the same files.
    Resources::SetDataRoot(root / "data" / "");
    EXPECT_EQ(Resources::LoadText("CSVs/Dir")->text, "csv");
    // A file larger than one read.
    const std::string large(40000, 'x');
    // With reads of 16384 bytes, 40000 bytes take two full reads and a last one of 7232, so pieces
    // must be joined in order.
    Write("CSVs/Large.txt", large);
    EXPECT_EQ(Resources::LoadText("CSVs/Large")->text, large);
    // Every byte as written, whatever the length: none, one, a read's worth, and zero bytes inside.
    for (const std::string& text : {std::string(), std::string("1"), std::string(16384, 'y'),
                                    std::string("a\0b\r\n\xff", 6)}) {
        SCOPED_TRACE(text.size());
        Write("CSVs/Exact.txt", text);
        const std::optional<TextAsset> asset = Resources::LoadText("CSVs/Exact");
        ASSERT_TRUE(asset.has_value());
        EXPECT_EQ(asset->text, text);
    }
    // A link is followed to its file; a link to nothing is no file, and the next name is tried.
    std::error_code error;
    std::filesystem::create_symlink(root / "data" / "CSVs" / "Dir.csv", root / "data" / "CSVs" / "Linked.txt", error);
    std::filesystem::create_symlink(root / "data" / "CSVs" / "Nowhere", root / "data" / "CSVs" / "Broken.txt", error);
    // Some systems don't let a process make links; the link checks are then skipped rather than
    // failed.
    if (!error) {
        Write("CSVs/Broken.csv", "after the broken link");
        EXPECT_EQ(Resources::LoadText("CSVs/Linked")->text, "csv");
        EXPECT_EQ(Resources::LoadText("CSVs/Broken")->text, "after the broken link");
    }
}

TEST_F(ResourcesTest, UnsafeAndMissingPathsGiveNoAssetAndOneErrorLine) {
    Write("CSVs/Variables.csv", "csv");
    // This file really exists where "../secret" would lead with .txt added, so a load that climbed
    // out of the data folder would succeed and fail the test.
    std::ofstream(root / "secret.txt") << "outside";
    for (const std::string path : {"../secret", "CSVs/../../secret", "/etc/hostname", "\\share\\x", "C:/x", "",
                                   "CSVs\\..\\..\\secret"}) {
        SCOPED_TRACE(path);
        // A new capture for each path, so that the comparison proves exactly one line per refusal.
        ScopedLogCapture capture;
        EXPECT_FALSE(Resources::LoadText(path).has_value());
        EXPECT_EQ(capture.Sink().Lines(LogLevel::Error),
                  (std::vector<std::string>{"Resources: refused the path \"" + path +
                                            "\": it must be relative to the data folder and must not contain \"..\""}));
    }

    ScopedLogCapture capture;
    EXPECT_FALSE(Resources::LoadText("CSVs/Missing").has_value());
    EXPECT_FALSE(Resources::LoadText("CSVs").has_value());  // a folder is no asset
    ASSERT_EQ(capture.Sink().Lines(LogLevel::Error).size(), 2u);
    // rfind with position 0 matches only at the start, so this checks the beginning of the message
    // and leaves its ending free.
    EXPECT_EQ(capture.Sink().Lines(LogLevel::Error)[0].rfind("Resources: no text asset \"CSVs/Missing\"", 0), 0u);
    // ".." inside a name is no climb.
    Write("CSVs/a..b.txt", "dots");
    EXPECT_EQ(Resources::LoadText("CSVs/a..b")->text, "dots");
}

TEST_F(ResourcesTest, OverridesComeFirstAndClear) {
    Write("CSVs/Variables.csv", "file");
    // The override is registered under the same path without extension that the load uses, and the
    // name is still derived from that path.
    Resources::Register("CSVs/Variables", "override");
    EXPECT_EQ(Resources::LoadText("CSVs/Variables")->text, "override");
    EXPECT_EQ(Resources::LoadText("CSVs/Variables")->name, "Variables");
    Resources::ClearOverrides();
    EXPECT_EQ(Resources::LoadText("CSVs/Variables")->text, "file");
}

TEST_F(ResourcesTest, DefaultRootIsTheNearestDataFolderAbove) {
    std::filesystem::create_directories(root / "build" / "dev" / "tests");
    // Three steps up from tests lead to the folder that holds data; the next check needs no step
    // at all.
    EXPECT_EQ(Resources::FindDataRootFrom(root / "build" / "dev" / "tests"), root / "data");
    EXPECT_EQ(Resources::FindDataRootFrom(root), root / "data");
    // Too far down: the search gives up rather than wander off, and names the folder it would use.
    const std::filesystem::path deep = root / "a" / "b" / "c" / "d" / "e";
    // The data folder lies five steps above e, beyond the limit, so the answer is built from the
    // starting folder, though neither exists on disk.
    EXPECT_EQ(Resources::FindDataRootFrom(deep), deep / "data");
}

}  // namespace
}  // namespace engine
