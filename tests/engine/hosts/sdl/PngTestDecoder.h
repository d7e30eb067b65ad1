/*
 * Decodes a PNG held in memory into a plain pixel buffer, so that tests can compare it with the
 * pixels they encoded. DecodePng walks the chunks once, collecting header fields and compressed
 * data, then checks chunk order and format, inflates the data and strips the filter byte from each
 * row. It stops at the first problem and puts a message in error, leaving the other fields as far
 * as they were filled, so callers check error before they trust the rest.
 */
#pragma once
// Reads back the PNG files the screenshot writer makes, checking their structure on the way: the
// signature, each chunk's length and CRC, IHDR first and IEND last, and rows that inflate to the
// right size. Only what the writer produces (8-bit RGBA, unfiltered rows) is decoded.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <zlib.h>

namespace testing_support {

struct DecodedPng {
    std::string error;  // empty when the file is sound
    // Chunk types in file order, each added only after its CRC has matched.
    std::vector<std::string> chunks;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bitDepth = 0;
    int colorType = 0;
    int interlace = 0;
    std::vector<std::uint8_t> rgba;

    // The pixel at (x, y) from the top left as 0xRRGGBBAA.
    [[nodiscard]] std::uint32_t At(std::uint32_t x, std::uint32_t y) const {
        // Four bytes per pixel, rows packed without padding: in an image 3 wide, (1, 1) starts at
        // (1 * 3 + 1) * 4 = 16. There is no range check, so x and y must lie inside a successfully
        // decoded image.
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return (std::uint32_t{rgba[i]} << 24) | (std::uint32_t{rgba[i + 1]} << 16) | (std::uint32_t{rgba[i + 2]} << 8) |
               rgba[i + 3];
    }
};

// PNG stores its integers big-endian, so the first byte is the highest whatever the host's own
// order. The caller makes sure that four bytes are left at this offset.
inline std::uint32_t ReadU32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           b[at + 3];
}

inline DecodedPng DecodePng(const std::vector<std::uint8_t>& bytes) {
    DecodedPng png;
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 8 || !std::equal(signature, signature + 8, bytes.begin())) {
        png.error = "bad signature";
        return png;
    }
    std::vector<std::uint8_t> packed;
    std::size_t at = 8;
    while (at < bytes.size()) {
        // A chunk without data still takes 12 bytes: 4 of length, 4 of type and 4 of CRC.
        if (at + 12 > bytes.size()) {
            png.error = "truncated chunk header";
            return png;
        }
        const std::uint32_t length = ReadU32(bytes, at);
        if (at + 12 + length > bytes.size()) {
            png.error = "chunk runs past the end";
            return png;
        }
        const std::string type(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               bytes.begin() + static_cast<std::ptrdiff_t>(at + 8));
        const std::uint8_t* typeAndData = bytes.data() + at + 4;
        // The CRC covers the type and the data but not the length field, hence length + 4 bytes
        // from the type on.
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), typeAndData, static_cast<uInt>(length + 4));
        if (crc != ReadU32(bytes, at + 8 + length)) {
            png.error = "bad CRC in " + type;
            return png;
        }
        png.chunks.push_back(type);
        const std::size_t data = at + 8;
        if (type == "IHDR") {
            png.width = ReadU32(bytes, data);
            png.height = ReadU32(bytes, data + 4);
            png.bitDepth = bytes[data + 8];
            png.colorType = bytes[data + 9];
            png.interlace = bytes[data + 12];
        } else if (type == "IDAT") {
            // One zlib stream may be split over several IDAT chunks, so their data is joined
            // before anything is inflated.
            packed.insert(packed.end(), bytes.begin() + static_cast<std::ptrdiff_t>(data),
                          bytes.begin() + static_cast<std::ptrdiff_t>(data + length));
        }
        at += 12 + length;
    }
    if (png.chunks.empty() || png.chunks.front() != "IHDR" || png.chunks.back() != "IEND") {
        png.error = "IHDR must come first and IEND last";
        return png;
    }
    if (png.bitDepth != 8 || png.colorType != 6 || png.interlace != 0) {
        png.error = "not 8-bit RGBA without interlacing";
        return png;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(png.width) * 4;
    // Every row has a filter byte in front: 3 x 2 pixels make 2 * (12 + 1) = 26 bytes, and the
    // buffer gets 27. A stream with one byte too many then reports 27 and fails the size
    // comparison, and a longer one makes uncompress itself fail.
    std::vector<std::uint8_t> raw((rowBytes + 1) * png.height + 1);  // one spare byte shows extra data
    uLongf rawSize = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
        rawSize != (rowBytes + 1) * png.height) {
        png.error = "image data does not inflate to the rows";
        return png;
    }
    for (std::uint32_t y = 0; y < png.height; ++y) {
        const std::uint8_t* row = raw.data() + y * (rowBytes + 1);
        // Filter type 0 means the bytes are the pixels themselves; other types store differences
        // that would have to be undone first.
        if (row[0] != 0) {
            png.error = "a row uses a filter";
            return png;
        }
        png.rgba.insert(png.rgba.end(), row + 1, row + 1 + rowBytes);
    }
    return png;
}

}  // namespace testing_support
