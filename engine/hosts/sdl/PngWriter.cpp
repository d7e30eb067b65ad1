/*
 * Builds a complete PNG in memory, then writes it to disk in one go. EncodePng copies the pixels
 * into rows with a filter byte each, deflates them, and puts the signature and three chunks
 * together through PutChunk. An empty vector is how the encoder reports failure, which WritePng
 * turns into a log line and false.
 */
#include "engine/hosts/sdl/PngWriter.h"

#include <array>
#include <fstream>
#include <string_view>

#include <fmt/format.h>
#include <zlib.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr std::array<std::uint8_t, 8> Signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Most significant byte first, as PNG stores its integers: 1280 (0x00000500) goes out as 00 00 05
// 00.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 24));
    out.push_back(static_cast<std::uint8_t>(value >> 16));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

// Length, type, data and the CRC of type and data.
void PutChunk(std::vector<std::uint8_t>& out, std::string_view type, std::span<const std::uint8_t> data) {
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    // The CRC leaves out the length, so it starts at typeAt, just past those four bytes. The inner
    // call with Z_NULL yields zlib's starting value.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
    PutU32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

std::vector<std::uint8_t> EncodePng(int width, int height, std::span<const std::uint8_t> rgba) {
    if (width <= 0 || height <= 0) return {};
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    // An exact match keeps every subspan below inside the pixels: a 2x3 image needs 8 * 3 = 24
    // bytes.
    if (rgba.size() != rowBytes * static_cast<std::size_t>(height)) return {};

    // Each row starts with its filter type; 0 leaves the bytes as they are.
    std::vector<std::uint8_t> raw;
    raw.reserve((rowBytes + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const auto row = rgba.subspan(static_cast<std::size_t>(y) * rowBytes, rowBytes);
        raw.insert(raw.end(), row.begin(), row.end());
    }
    // compressBound gives the worst case; compress2 then overwrites packedSize with the bytes
    // really used, and the resize cuts off the rest.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), Z_DEFAULT_COMPRESSION) !=
        Z_OK) {
        return {};
    }
    packed.resize(packedSize);

    std::vector<std::uint8_t> header;
    PutU32(header, static_cast<std::uint32_t>(width));
    PutU32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // bit depth, RGBA, deflate, filter set 0, no interlace

    std::vector<std::uint8_t> png(Signature.begin(), Signature.end());
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", {});
    return png;
}

bool WritePng(const std::filesystem::path& file, int width, int height, std::span<const std::uint8_t> rgba) {
    const std::vector<std::uint8_t> png = EncodePng(width, height, rgba);
    if (png.empty()) {
        EngineLog::Error(fmt::format("Could not encode a {}x{} image as PNG", width, height));
        return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    out.close();
    // Tested after close, which flushes, so a failed open, write or flush all end up here.
    if (!out) {
        EngineLog::Error(fmt::format("Could not write the screenshot {}", file.string()));
        return false;
    }
    return true;
}

}  // namespace engine
