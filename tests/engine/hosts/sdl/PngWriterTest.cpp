/*
 * Checks the PNG encoder and the file writer by reading their output back through DecodePng and
 * comparing it with the source pixels. The same small image serves every test: encoded in memory,
 * offered with sizes that do not fit it, and written to a temporary folder. Refused input shows as
 * an empty result, and a failed write as false plus one error line in the log.
 */
#include "engine/hosts/sdl/PngWriter.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/hosts/sdl/PngTestDecoder.h"

namespace {

using testing_support::DecodePng;

// A 3 x 2 image whose pixels all differ, alpha included.
std::vector<std::uint8_t> SmallImage() {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 6; ++i) {
        // Every value stays within a byte: the last pixel, i = 5, is 200, 105, 35, 250. Four
        // different channels also expose a swapped channel order.
        rgba.insert(rgba.end(), {static_cast<std::uint8_t>(40 * i), static_cast<std::uint8_t>(255 - 30 * i),
                                 static_cast<std::uint8_t>(7 * i), static_cast<std::uint8_t>(255 - i)});
    }
    return rgba;
}

TEST(PngWriter, EncodesHeaderChunksAndPixelsThatReadBack) {
    const std::vector<std::uint8_t> rgba = SmallImage();
    const std::vector<std::uint8_t> png = engine::EncodePng(3, 2, rgba);
    const auto decoded = DecodePng(png);
    ASSERT_EQ(decoded.error, "");
    EXPECT_EQ(decoded.chunks, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    EXPECT_EQ(decoded.width, 3u);
    EXPECT_EQ(decoded.height, 2u);
    EXPECT_EQ(decoded.rgba, rgba);
    // IEND has no data, so its CRC is the same in every PNG file.
    const std::vector<std::uint8_t> iend(png.end() - 12, png.end());
    EXPECT_EQ(iend, (std::vector<std::uint8_t>{0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82}));
}

TEST(PngWriter, RefusesPixelsThatDoNotMatchTheSize) {
    const std::vector<std::uint8_t> rgba = SmallImage();
    struct Case { int width; int height; std::size_t bytes; };
    // 3 x 3 needs 36 bytes and gets 24, and 3 x 2 gets 23. The other two have matching byte
    // counts, 0 * 2 * 4 = 0 and -3 * -2 * 4 = 24, so only a check of the sides themselves can
    // refuse them.
    for (const Case& c : {Case{3, 3, rgba.size()}, Case{0, 2, 0}, Case{3, 2, rgba.size() - 1}, Case{-3, -2, 24}}) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " from " << c.bytes);
        EXPECT_TRUE(engine::EncodePng(c.width, c.height, std::span(rgba).first(c.bytes)).empty());
    }
}

TEST(PngWriter, WritesTheFileAndReportsAFolderThatIsNotThere) {
    engine::ScopedLogCapture logs;
    // The process id keeps test processes running at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("thornvale-png-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::vector<std::uint8_t> rgba = SmallImage();

    ASSERT_TRUE(engine::WritePng(folder / "small.png", 3, 2, rgba));
    std::ifstream in(folder / "small.png", std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(DecodePng(bytes).rgba, rgba);

    // The parent folder is left uncreated on purpose: WritePng must report it, not make it.
    const auto missing = folder / "no-such-folder" / "small.png";
    EXPECT_FALSE(engine::WritePng(missing, 3, 2, rgba));
    EXPECT_EQ(logs.Sink().Lines(engine::LogLevel::Error),
              std::vector<std::string>{"Could not write the screenshot " + missing.string()});
    std::filesystem::remove_all(folder);
}

}  // namespace
