// The two programs as a player or a designer starts them: from a folder outside the source tree, with
// the content found beside the program, and with the command lines checked.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <zlib.h>

#include "engine/core/EnumNames.h"
#include "engine/core/Json.h"
#include "engine/storage/SqlitePreferences.h"
#include "game/ui/LocLanguages.h"
#include "tests/engine/storage/TempFolder.h"

namespace {

struct Finished {
    int status = -1;  // the exit status; -1 when the program did not exit by itself
    std::string out;
    std::string err;
};

// Binary mode keeps PNG bytes unchanged. A file that cannot be opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// An RGBA image as the screenshot writer stores it (one IDAT, rows unfiltered); empty when it is not one.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    // Red, green and blue of one pixel, alpha left out. Nothing checks the range, so x and y must
    // lie inside the image. In a picture 10 wide, (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    [[nodiscard]] std::array<int, 3> At(int x, int y) const {
        const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return {rgba[at], rgba[at + 1], rgba[at + 2]};
    }
};

// PNG stores its numbers with the highest byte first: 00 00 01 00 is 256. Going through unsigned
// char stops bytes from 0x80 up from being sign-extended into the higher bits. The caller makes
// sure that four bytes are there.
std::uint32_t U32(const std::string& bytes, std::size_t at) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
}

Image ReadScreenshot(const std::string& png) {
    Image image;
    std::string packed;
    // The first chunk follows the 8-byte PNG signature. A chunk is a 4-byte length, a 4-byte type,
    // the data and a 4-byte checksum, so it takes 12 bytes besides its data. The checksum is
    // skipped, not compared.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = U32(png, at);
        const std::string type = png.substr(at + 4, 4);
        // A chunk that claims more data than the file holds makes the whole picture unreadable,
        // before any of that data is used.
        if (at + 12 + length > png.size()) return {};
        if (type == "IHDR") {
            image.width = static_cast<int>(U32(png, at + 8));
            image.height = static_cast<int>(U32(png, at + 12));
        }
        if (type == "IDAT") packed += png.substr(at + 8, length);
        at += 12 + length;
    }
    // Also catches input without an IHDR chunk, such as the empty string of a missing file,
    // because both sizes are then still 0.
    if (image.width <= 0 || image.height <= 0) return {};
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    // Each stored row has one filter byte ahead of its pixels. A 2 by 2 picture has rows of 8
    // bytes and unpacks to (8 + 1) * 2 = 18.
    std::vector<std::uint8_t> raw((row + 1) * static_cast<std::size_t>(image.height));
    uLongf size = raw.size();
    // uncompress takes the buffer's capacity in size and leaves the unpacked length there. A
    // shorter result means missing rows, so it is refused like a failed call.
    if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(packed.data()), packed.size()) != Z_OK ||
        size != raw.size()) {
        return {};
    }
    for (int y = 0; y < image.height; ++y) {
        // The + 1 steps over the row's filter byte: with 8-byte rows, row 1 begins at 1 * 9 + 1 =
        // 10. Since that byte is ignored, a filtered row would come out with wrong colours.
        const auto begin = raw.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * (row + 1) + 1);
        image.rgba.insert(image.rgba.end(), begin, begin + static_cast<std::ptrdiff_t>(row));
    }
    return image;
}

// The pixels that differ plainly from the popup's light frame, in the band of the frame that holds its body
// text (below the title, above the buttons); -1 when no frame is found.
int BodyInk(const Image& image) {
    auto frame = [](std::array<int, 3> c) { return c[0] >= 245 && c[1] >= 240 && c[2] >= 230; };
    // The box starts inside out, so the first frame pixel sets all four edges. With no such pixel,
    // right - left stays negative and the size check below returns -1.
    int left = image.width, right = -1, top = image.height, bottom = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (!frame(image.At(x, y))) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right - left < 20 || bottom - top < 20) return -1;
    const int height = bottom - top;
    int ink = 0;
    // Multiplying before dividing keeps the percentages in whole numbers. A frame from row 100 to
    // row 300 has height 200, and the band runs from row 144 to row 232.
    for (int y = top + height * 22 / 100; y <= top + height * 66 / 100; ++y) {
        for (int x = left; x <= right; ++x) {
            const auto c = image.At(x, y);
            // A pixel is ink when its channels add up to less than 565. The darkest colour
            // accepted as frame adds up to 245 + 240 + 230 = 715, so the frame itself is never
            // counted.
            if (c[0] + c[1] + c[2] < 255 * 3 - 200) ++ink;
        }
    }
    return ink;
}

class ProgramsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::error_code error;
        // The programs are located from the test's own executable, so the result doesn't depend on
        // the working directory. A test binary at build/tests/name leads to build/apps.
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
        _apps = self.parent_path().parent_path() / "apps";
        if (error || !std::filesystem::exists(_apps / "thornvale-sim")) GTEST_SKIP() << "the programs are not built";
        // Neither the player's real data nor a content override from outside reaches these runs.
        _environment = {"THORNVALE_DATA_DIR=" + (_home.Path() / "player").string(), "HOME=" + _home.Path().string(),
                        "PATH=/usr/bin:/bin"};
    }

    // Runs the program in the folder with the arguments and the test's environment plus `extra`.
    Finished Run(const std::string& program, const std::vector<std::string>& args,
                 const std::filesystem::path& folder, const std::vector<std::string>& extra = {}) {
        // Every run reuses these two files, so a run's output has to be read back before the next
        // one starts. Files also let the parent wait first and read later, where a full pipe could
        // block the child.
        const std::filesystem::path out = _home.Path() / "out.txt";
        const std::filesystem::path err = _home.Path() / "err.txt";
        std::vector<std::string> environment = _environment;
        environment.insert(environment.end(), extra.begin(), extra.end());
        const std::string path = (_apps / program).string();
        const pid_t child = fork();
        if (child == 0) {
            // execve wants arrays of char pointers that end in a null pointer. They point into
            // path, args and environment, which stay alive until the call replaces the process.
            std::vector<char*> argv{const_cast<char*>(path.c_str())};
            for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            std::vector<char*> envp;
            for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
            envp.push_back(nullptr);
            const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            // Any failed preparation step ends the child with 127, the same status as a failed
            // execve, so a test sees it as an unexpected exit status.
            if (outFd < 0 || errFd < 0 || dup2(outFd, 1) < 0 || dup2(errFd, 2) < 0 || chdir(folder.c_str()) != 0) _exit(127);
            execve(path.c_str(), argv.data(), envp.data());
            _exit(127);
        }
        Finished finished;
        int status = 0;
        // A failed fork, a failed wait or an end by signal leaves the status at -1, which matches
        // none of the statuses the tests expect.
        if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) finished.status = WEXITSTATUS(status);
        finished.out = ReadAll(out);
        finished.err = ReadAll(err);
        return finished;
    }

    // Can be called repeatedly within a test, since create_directories accepts a folder that
    // already exists.
    std::filesystem::path Outside() {
        const std::filesystem::path folder = _home.Path() / "elsewhere";
        std::filesystem::create_directories(folder);
        return folder;
    }

    std::filesystem::path _apps;
    engine::test_support::TempFolder _home;
    std::vector<std::string> _environment;
};

TEST_F(ProgramsTest, BothProgramsStartFromAFolderOutsideTheSourceTree) {
    const Finished sim = Run("thornvale-sim", {"--units", "10"}, Outside());
    EXPECT_EQ(sim.status, 0) << sim.err;
    EXPECT_NE(sim.out.find("winner: "), std::string::npos) << sim.out;
    EXPECT_EQ(sim.err, "");  // nothing to warn about: no stored preferences, no missing content

    // A folder named data beside the working directory is not content, nor is the player's data folder.
    std::filesystem::create_directories(Outside() / "data");
    const Finished game = Run("thornvale", {"--headless"}, Outside());
    EXPECT_EQ(game.status, 0) << game.out << game.err;
    EXPECT_NE(game.out.find(" frames headless."), std::string::npos) << game.out;
    EXPECT_EQ(game.out.find("could not be read"), std::string::npos) << game.out;
    // The preferences file shows that the program used the folder given in THORNVALE_DATA_DIR.
    EXPECT_TRUE(std::filesystem::exists(_home.Path() / "player" / "preferences.sqlite3"));
}

TEST_F(ProgramsTest, ContentThatCannotBeFoundIsSaidInOneLine) {
    const std::string missing = (_home.Path() / "no-content").string();
    for (const char* program : {"thornvale", "thornvale-sim"}) {
        SCOPED_TRACE(program);
        const std::vector<std::string> args =
            std::string(program) == "thornvale" ? std::vector<std::string>{"--headless"}
                                                : std::vector<std::string>{"--units", "2"};
        const Finished run = Run(program, args, Outside(), {"THORNVALE_CONTENT_DIR=" + missing});
        EXPECT_EQ(run.status, 1);
        // The message may come on either stream, so both are searched together. The newline count
        // of 1 below then covers everything the program printed.
        const std::string all = run.out + run.err;
        EXPECT_NE(all.find("No game content found"), std::string::npos) << all;
        EXPECT_NE(all.find(missing), std::string::npos) << all;
        EXPECT_NE(all.find("THORNVALE_CONTENT_DIR"), std::string::npos) << all;
        EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 1) << all;
    }
}

TEST_F(ProgramsTest, CommandLinesRefuseWhatDoesNotFitAndHelpEndsWell) {
    struct Case {
        const char* program;
        std::vector<std::string> args;
        int status;
    };
    // 3000000000 is above the largest signed 32-bit value, 2147483647, and 1e39 is above the
    // largest float. 4294967298 is 2^32 + 2 and would turn into seed 2 if cut to 32 bits. The
    // range 5..1 runs backwards, and the lone --frames lacks its value.
    for (const Case& c : {Case{"thornvale", {"--help"}, 0}, Case{"thornvale-sim", {"--help"}, 0},
                          Case{"thornvale", {"--headless", "--seconds", "40000000"}, 2},
                          Case{"thornvale", {"--headless", "--seconds", "inf"}, 2},
                          Case{"thornvale", {"--headless", "--seconds", "1e39"}, 2},
                          Case{"thornvale", {"--headless", "--frames", "3000000000"}, 2},
                          Case{"thornvale", {"--headless", "--frames", "0x10"}, 2},
                          Case{"thornvale", {"--headless", "--frames", "2.5"}, 2},
                          Case{"thornvale", {"--headless", "--frames"}, 2},
                          Case{"thornvale-sim", {"--units", "0x10"}, 2},
                          Case{"thornvale-sim", {"--units", "10", "--seeds", "5..1"}, 2},
                          Case{"thornvale-sim", {"--units", "10", "--seed", "4294967298"}, 2}}) {
        SCOPED_TRACE(std::string(c.program) + " " + c.args.back());
        const Finished run = Run(c.program, c.args, Outside());
        EXPECT_EQ(run.status, c.status);
        if (c.status == 0) {
            EXPECT_NE(run.out.find("usage: "), std::string::npos) << run.out;
            EXPECT_EQ(run.err, "");
        } else {
            // Requested help goes to standard output, while a refusal puts the usage on standard
            // error. The missing frames line shows that a refused command line did not go on to
            // play.
            EXPECT_NE(run.err.find("usage: "), std::string::npos) << run.err;
            EXPECT_EQ(run.out.find(" frames headless."), std::string::npos) << run.out;
        }
    }
    // The simulator's help lists the unit ids.
    const Finished help = Run("thornvale-sim", {"--help"}, Outside());
    EXPECT_NE(help.out.find("unit ids:"), std::string::npos) << help.out;
}

TEST_F(ProgramsTest, TheSimulatorRefusesUnknownUnitsAndSpeaksJson) {
    const std::filesystem::path scenario = _home.Path() / "scenario.json";
    // The enemy id is 2^32 + 2. Cut to 32 bits it would become 2, the id the player's side uses
    // here, so a narrowing read would accept it. The temporary stream closes at the end of the
    // statement, which puts the text on disk before the run.
    std::ofstream(scenario) << R"({"player": [{"id": 2, "position": [0, -8]}],
                                  "enemy": [{"id": 4294967298, "position": [0, 8]}]})";
    Finished run = Run("thornvale-sim", {"--scenario", scenario.string()}, Outside());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");

    std::ofstream(scenario) << R"({"player": [{"id": 2, "position": [0, -8]}], "enemy": [{"id": 999, "position": [0, 8]}]})";
    run = Run("thornvale-sim", {"--scenario", scenario.string()}, Outside());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no unit 999"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");

    // --events --json: one JSON object a line, the events with named fields, the summary last.
    run = Run("thornvale-sim", {"--units", "4", "--seed", "3", "--events", "--json"}, Outside());
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<engine::Json> lines;
    std::size_t start = 0;
    // Only text ended by a newline becomes a line, so an unfinished last line would not be parsed.
    for (std::size_t end = run.out.find('\n'); end != std::string::npos; end = run.out.find('\n', start)) {
        lines.push_back(engine::Json::parse(run.out.substr(start, end - start)));
        start = end + 1;
    }
    ASSERT_GE(lines.size(), 3U);
    EXPECT_TRUE(lines.front().contains("step"));
    EXPECT_TRUE(lines.front().contains("event"));
    EXPECT_TRUE(lines.back().contains("winner"));
    EXPECT_TRUE(lines.back().contains("playerSurvivors"));

    // --seeds: one summary per scenario.
    run = Run("thornvale-sim", {"--units", "4", "--seeds", "1..3", "--json"}, Outside());
    ASSERT_EQ(run.status, 0) << run.err;
    const engine::Json series = engine::Json::parse(run.out);
    EXPECT_EQ(series["battles"], 3);
    EXPECT_EQ(series["seeds"], engine::Json::array({1, 3}));
    // The two win rates are shares, but unfinished is a count and has to be divided by the 3
    // battles. One win for each side and one unfinished battle give 1/3 + 1/3 + 1/3 = 1.
    EXPECT_DOUBLE_EQ(series["playerWinRate"].get<double>() + series["enemyWinRate"].get<double>() +
                         series["unfinished"].get<double>() / 3.0,
                     1.0);
    EXPECT_TRUE(series.contains("gameTimeSpread"));
    EXPECT_TRUE(series.contains("meanEnemySurvivors"));
}

// A screenshot in the stored language shows the popup's body text of the table: ink in the body's band, and a
// different picture in each language.
TEST_F(ProgramsTest, AScreenshotShowsATextOfTheTableInTheStoredLanguage) {
    const std::string script = std::string(THORNVALE_SOURCE_DIR) + "/tests/apps/scripts/popup_in_language.txt";
    std::vector<std::vector<std::uint8_t>> pictures;
    for (const LocLanguages language :
         {LocLanguages::English, LocLanguages::Japanese, LocLanguages::Russian, LocLanguages::Thai}) {
        const std::string name(engine::EnumName(language));
        const std::filesystem::path player = _home.Path() / "player";
        // Removing the player folder keeps settings saved by the previous language's run out of
        // this one.
        std::filesystem::remove_all(player);
        std::filesystem::create_directories(player);
        {
            // The inner block destroys the preferences object before the program is started on the
            // same file.
            engine::SqlitePreferences preferences(player / engine::SqlitePreferences::FileName);
            preferences.SetInt("CurrentLanguage", static_cast<int>(language));
            ASSERT_TRUE(preferences.Save());
        }
        const std::filesystem::path shot = _home.Path() / (name + ".png");
        const Finished run = Run("thornvale", {"--headless", "--script", script, "--screenshot", shot.string()}, Outside());
        ASSERT_EQ(run.status, 0) << name << "\n" << run.out << run.err;
        EXPECT_NE(run.out.find("popup: OkClose"), std::string::npos) << run.out;
        const Image image = ReadScreenshot(ReadAll(shot));
        // ReadScreenshot returns a default Image on failure, so width 0 also stands for a missing
        // or broken file.
        ASSERT_GT(image.width, 0) << name << ": the screenshot could not be read";
        // The -1 for a frame that was not found fails here too.
        EXPECT_GT(BodyInk(image), 40) << name << ": no text in the popup's body";
        // Each picture is compared with all earlier ones, so the fourth language is checked
        // against three. Two languages that fell back to the same text would give equal pixels.
        for (const auto& earlier : pictures) EXPECT_NE(earlier, image.rgba) << name << " looks like another language";
        pictures.push_back(image.rgba);
    }
}

}  // namespace
