/*
 * Converts a Bitmap to and from an RGB PNG file with libpng, one row at a time through a byte
 * buffer. Both functions return false when the file cannot be opened or libpng reports an error.
 * The file handle closes itself on each return path, while the libpng structures are destroyed by
 * hand.
 */
#include "png_file.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// unique_ptr skips its deleter for a null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

bool WritePng(const std::string& path, const Bitmap& bitmap) {
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // setjmp returns 0 when first called; a libpng error later jumps back here with a nonzero value.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  const auto w = static_cast<png_uint_32>(bitmap.width());
  const auto h = static_cast<png_uint_32>(bitmap.height());
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<std::size_t>(w) * 3u);
  for (std::int32_t y = 0; y < bitmap.height(); ++y) {
    for (std::int32_t x = 0; x < bitmap.width(); ++x) {
      const COLORREF c = bitmap.Colour(x, y);
      const auto at = static_cast<std::size_t>(x) * 3u;
      row[at] = GetRValue(c);
      row[at + 1] = GetGValue(c);
      row[at + 2] = GetBValue(c);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// The bitmap is resized once the header has been read, so an unreadable header leaves it as it
// was.
bool ReadPng(const std::string& path, Bitmap& bitmap) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file.get());
  png_read_info(png, info);
  // These conversions reduce other PNG kinds to 8-bit RGB. They must be set before
  // png_read_update_info, which makes the row size asked for below match the converted rows.
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  png_set_palette_to_rgb(png);
  png_set_gray_to_rgb(png);
  png_read_update_info(png, info);
  const auto w = static_cast<std::int32_t>(png_get_image_width(png, info));
  const auto h = static_cast<std::int32_t>(png_get_image_height(png, info));
  bitmap.Resize(w, h);
  std::vector<png_byte> row(png_get_rowbytes(png, info));
  for (std::int32_t y = 0; y < h; ++y) {
    png_read_row(png, row.data(), nullptr);
    for (std::int32_t x = 0; x < w; ++x) {
      const auto at = static_cast<std::size_t>(x) * 3u;
      bitmap.SetPixelValue(x, y, PixelFromColour(RGB(row[at], row[at + 1], row[at + 2])));
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}
