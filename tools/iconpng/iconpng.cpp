// quorvin-iconpng: the program's icon as a PNG of another size, for the desktop's icon theme.
//
//   quorvin-iconpng ICON.ico SIZE OUT.png
//
// Takes the first image of the icon file (1, 4 or 8 bits a pixel with a palette, or 24 or
// 32 bits) and scales it without blending colours: a larger size repeats each pixel (some
// once more than others when the factor is not whole), a smaller one takes for each block
// of pixels its rarest opaque colour, so that thin lines survive. Transparency comes from
// the icon's mask (or its alpha channel at 32 bits).
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// A decoded image, one 32-bit value per pixel in row-major order; alpha 0 marks a transparent
// pixel.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0xAARRGGBB, top row first
};

// Little-endian: the bytes 0x34 and 0x12 at at give 0x1234. The caller keeps at + 1 inside data.
uint32_t Read16(const std::vector<uint8_t>& data, size_t at) {
    return data[at] | (uint32_t)data[at + 1] << 8;
}

uint32_t Read32(const std::vector<uint8_t>& data, size_t at) {
    return Read16(data, at) | Read16(data, at + 2) << 16;
}

// Decodes the image the first directory entry points at: a BITMAPINFOHEADER, then the palette, the
// colour rows and the mask rows. On failure it sets error and returns false, and image may already
// be partly filled.
bool ReadIcon(const std::string& path, Image& image, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(file)),
                              std::istreambuf_iterator<char>());
    // Six header bytes (reserved 0, type 1, a count of at least 1) and one 16-byte directory
    // entry, whose image offset sits 12 bytes into the entry.
    if (data.size() < 6 + 16 || Read16(data, 0) != 0 || Read16(data, 2) != 1 ||
        Read16(data, 4) < 1) {
        error = "not an icon file";
        return false;
    }
    size_t offset = Read32(data, 6 + 12);
    // The subtraction runs only once offset lies within the file, so it cannot wrap; 40 bytes is
    // the header size read here.
    if (offset > data.size() || data.size() - offset < 40) {
        error = "the image lies outside the file";
        return false;
    }
    int32_t width = (int32_t)Read32(data, offset + 4);
    // The header's height covers the colour image and the mask stacked, hence doubled.
    int32_t doubledHeight = (int32_t)Read32(data, offset + 8);
    int bits = (int)Read16(data, offset + 14);
    uint32_t headerSize = Read32(data, offset);
    if (width <= 0 || width > 1024 || doubledHeight <= 0 || doubledHeight > 2048 ||
        (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) || headerSize < 40 ||
        headerSize > data.size() - offset) {
        error = "an image this tool does not read";
        return false;
    }
    int height = doubledHeight / 2;
    size_t colours = bits <= 8 ? (size_t)1 << bits : 0;
    uint32_t used = Read32(data, offset + 32);
    // A nonzero colours-used field smaller than the full palette shortens it: 4 bits with 10 used
    // gives 10 entries.
    if (bits <= 8 && used > 0 && used < colours)
        colours = used;
    size_t palette = offset + headerSize;
    // Rows are padded to four bytes: 20 pixels at 4 bits is 80 bits, so (80 + 31) / 32 * 4 = 12
    // bytes, and the 1-bit mask row of 20 pixels takes 4.
    size_t colourRow = ((size_t)width * bits + 31) / 32 * 4;
    size_t maskRow = ((size_t)width + 31) / 32 * 4;
    size_t pixels = palette + colours * 4;
    size_t mask = pixels + colourRow * height;
    // The palette, colour rows and mask rows follow one another, so checking the end of the mask
    // covers them all.
    if (mask + maskRow * height > data.size()) {
        error = "the image is cut short";
        return false;
    }
    image.width = width;
    image.height = height;
    image.pixels.assign((size_t)width * height, 0);
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom-up, so output row y reads stored row height - 1 - y.
        size_t row = pixels + colourRow * (size_t)(height - 1 - y);
        size_t maskAt = mask + maskRow * (size_t)(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            uint32_t argb = 0;
            if (bits <= 8) {
                size_t bit = (size_t)x * bits;
                // Pixels fill each byte from its high bits: at 4 bits, x = 3 starts at bit 12, in
                // byte 1, shifted by 8 - 4 - 4 = 0, which gives the low nibble.
                unsigned index = (data[row + bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                if (index >= colours) {
                    error = "a pixel names a colour the palette lacks";
                    return false;
                }
                // Palette entries are blue, green, red, reserved. Read little-endian they give
                // 0x00RRGGBB, and the top byte is set to full opacity.
                argb = 0xFF000000u | (Read32(data, palette + index * 4) & 0xFFFFFF);
            } else {
                size_t at = row + (size_t)x * (bits / 8);
                // The bytes are stored in blue, green, red order.
                argb = data[at] | (uint32_t)data[at + 1] << 8 | (uint32_t)data[at + 2] << 16;
                argb |= bits == 32 ? (uint32_t)data[at + 3] << 24 : 0xFF000000u;
            }
            bool transparent = (data[maskAt + x / 8] >> (7 - x % 8)) & 1;
            // At 32 bits the mask is ignored and the alpha byte alone decides.
            if (transparent && bits != 32)
                argb = 0;
            image.pixels[(size_t)y * width + x] = argb;
        }
    }
    return true;
}

// Maps each destination pixel to a block of source pixels and keeps one colour found in that
// block, so no new colours appear.
Image Scale(const Image& from, int size) {
    Image to;
    to.width = to.height = size;
    to.pixels.assign((size_t)size * size, 0);
    for (int y = 0; y < size; ++y) {
        // Block edges come from integer division, and max keeps at least one row when enlarging.
        // Going from 32 to 48 rows reads source rows 0, 0, 1, 2, 2, 3 and so on; going from 32 to
        // 16 takes two rows each.
        int top = y * from.height / size, bottom = std::max(top + 1, (y + 1) * from.height / size);
        for (int x = 0; x < size; ++x) {
            int left = x * from.width / size,
                right = std::max(left + 1, (x + 1) * from.width / size);
            // The block's rarest opaque colour; the first of them in reading order on a tie.
            std::map<uint32_t, int> count;
            std::vector<uint32_t> order;
            for (int sy = top; sy < bottom; ++sy) {
                for (int sx = left; sx < right; ++sx) {
                    uint32_t pixel = from.pixels[(size_t)sy * from.width + sx];
                    // Only fully transparent pixels are skipped; partly transparent ones count as
                    // colours.
                    if ((pixel >> 24) == 0)
                        continue;
                    // A colour's first sighting records its place in reading order.
                    if (count[pixel]++ == 0)
                        order.push_back(pixel);
                }
            }
            // A block with no opaque pixel stays 0, transparent. With three white pixels and one
            // black, black wins, so a one-pixel line survives halving.
            uint32_t chosen = 0;
            int fewest = 0;
            for (uint32_t pixel : order) {
                if (fewest == 0 || count[pixel] < fewest) {
                    chosen = pixel;
                    fewest = count[pixel];
                }
            }
            to.pixels[(size_t)y * size + x] = chosen;
        }
    }
    return to;
}

bool WritePng(const Image& image, const std::string& path) {
    // Reorders each 0xAARRGGBB value into the bytes red, green, blue, alpha that PNG_FORMAT_RGBA
    // expects.
    std::vector<png_byte> rgba(image.pixels.size() * 4);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        uint32_t pixel = image.pixels[i];
        rgba[4 * i] = (png_byte)(pixel >> 16);
        rgba[4 * i + 1] = (png_byte)(pixel >> 8);
        rgba[4 * i + 2] = (png_byte)pixel;
        rgba[4 * i + 3] = (png_byte)(pixel >> 24);
    }
    // The simplified libpng API wants the structure zeroed with its version set; a row stride of 0
    // lets it derive rows from width and format.
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = (png_uint_32)image.width;
    png.height = (png_uint_32)image.height;
    png.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&png, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: quorvin-iconpng ICON.ico SIZE OUT.png\n";
        return 2;
    }
    // atoi gives 0 for text that is no number, and the range check rejects 0.
    int size = std::atoi(argv[2]);
    if (size < 1 || size > 1024) {
        std::cerr << "quorvin-iconpng: the size must be 1 to 1024\n";
        return 2;
    }
    Image icon;
    std::string error;
    if (!ReadIcon(argv[1], icon, error)) {
        std::cerr << "quorvin-iconpng: " << argv[1] << ": " << error << "\n";
        return 1;
    }
    if (!WritePng(Scale(icon, size), argv[3])) {
        std::cerr << "quorvin-iconpng: cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
