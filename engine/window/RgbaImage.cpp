/*
 * Reads single pixels and converts the picture to and from PNG through libpng. WritePng encodes
 * the whole picture into a string and only then passes it to Files, so a failed encoding touches
 * no file. ReadPng loads the file into memory, checks the size in the header, and only then
 * allocates pixels and decodes.
 */
#include "engine/window/RgbaImage.h"

#include <png.h>

#include <cstring>

#include "engine/storage/Files.h"

namespace engine {

Color32 RgbaImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    // Four bytes a pixel: at width 10, (3, 2) is pixel 23 and byte 92.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

namespace {

// libpng calls this for each piece of output; the io pointer is the string given to
// png_set_write_fn.
void AppendToString(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

// Passed explicitly because libpng's default flush would treat the io pointer as a FILE.
void NoFlush(png_structp) {}

// libpng reports failures by longjmp back into the function that set the
// jump; nothing with a destructor is made after the jump is set.
void WarnNothing(png_structp, png_const_charp) {}

}  // namespace

Result<> RgbaImage::WritePng(const std::string& path) const {
    // The rows are read straight from pixels, so the buffer must match the dimensions exactly.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return Result<>::Fail(path + ": no picture to write");
    std::string encoded;
    // Only a starting capacity; the string grows if the PNG is larger.
    encoded.reserve(pixels.size() / 2);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, WarnNothing);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return Result<>::Fail(path + ": libpng could not start");
    }
    // Reached a second time, with a non-zero value, when a libpng call below fails.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return Result<>::Fail(path + ": PNG encoding failed");
    }
    png_set_write_fn(png, &encoded, AppendToString, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return Files::WriteAllTextAtomic(path, encoded);
}

Result<RgbaImage> RgbaImage::ReadPng(const std::string& path) {
    auto bytes = Files::ReadAllText(path, 64u * 1024u * 1024u);
    if (!bytes) return Result<RgbaImage>::Fail(bytes.error());
    png_image image;
    std::memset(&image, 0, sizeof(image));
    // libpng checks the version, and the rest of the struct must be zero before the read begins.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.value().data(), bytes.value().size()))
        return Result<RgbaImage>::Fail(path + ": not a PNG file (" + image.message + ")");
    // A bounded picture: a hostile header must not ask for gigabytes.
    if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384) {
        png_image_free(&image);
        return Result<RgbaImage>::Fail(path + ": picture size out of range");
    }
    // Set before PNG_IMAGE_SIZE, which depends on it; libpng converts grey or palette pictures to
    // these four channels.
    image.format = PNG_FORMAT_RGBA;
    RgbaImage out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows from the top, which is the layout At expects.
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return Result<RgbaImage>::Fail(path + ": damaged PNG data (" + image.message + ")");
    }
    return Result<RgbaImage>::Ok(std::move(out));
}

}  // namespace engine
