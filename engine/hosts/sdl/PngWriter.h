#pragma once
// A small PNG encoder for screenshots: 8-bit RGBA, no interlacing, rows unfiltered, the image data
// deflated with zlib.

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace engine {

// The PNG file for an image of width x height pixels given as rows of RGBA bytes, top row first.
// Empty when the sizes do not match the pixels.
[[nodiscard]] std::vector<std::uint8_t> EncodePng(int width, int height, std::span<const std::uint8_t> rgba);

// Encodes and writes the file; false, with an error logged, when that fails.
bool WritePng(const std::filesystem::path& file, int width, int height, std::span<const std::uint8_t> rgba);

}  // namespace engine
