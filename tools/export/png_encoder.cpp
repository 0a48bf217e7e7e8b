/*
 * Writes a bitmap as an 8-bit RGB PNG through libpng, row by row, into an OutputFile. WritePng
 * owns the libpng structures and the row buffer, Encode makes the libpng calls, and the callbacks
 * find the shared Context through the error and I/O pointers. A failure jumps from OnError back
 * into Encode, which returns false; WritePng then frees the structures and passes on the message.
 * The file is neither finished nor committed here.
 */
#include "tools/export/png_encoder.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace feeder_export {
namespace {

struct Context {
  OutputFile* file = nullptr;
  char message[128] = {};
};

// libpng requires that its error handler never returns, so the message is copied first, cut to 127
// characters, and the jump follows.
void OnError(png_structp png, png_const_charp message) {
  auto* context = static_cast<Context*>(png_get_error_ptr(png));
  std::snprintf(context->message, sizeof context->message, "%s", message);
  png_longjmp(png, 1);
}

void OnWarning(png_structp /*png*/, png_const_charp /*message*/) {}

void OnWrite(png_structp png, png_bytep data, png_size_t size) {
  auto* context = static_cast<Context*>(png_get_io_ptr(png));
  context->file->Write(data, size);
  // Write returns nothing, so its remembered failure is looked up after each piece; png_error then
  // ends the encoding at once.
  if (context->file->failed()) {
    png_error(png, "write failed");
  }
}

void OnFlush(png_structp /*png*/) {}

// Everything libpng may jump out of lives here; nothing in it has a destructor to skip.
bool Encode(png_structp png, png_infop info, const Bitmap& bitmap, png_bytep row) {
  // setjmp returns 0 when called directly and 1 when OnError jumps back here.
  if (setjmp(png_jmpbuf(png))) {
    return false;
  }
  const auto width = static_cast<png_uint_32>(bitmap.width());
  const auto height = static_cast<png_uint_32>(bitmap.height());
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (std::int32_t y = 0; y < bitmap.height(); ++y) {
    const std::uint32_t* pixels = bitmap.data() + static_cast<std::size_t>(y) * width;
    for (png_uint_32 x = 0; x < width; ++x) {
      const std::uint32_t p = pixels[x];  // 0xFFRRGGBB
      // 0xFF336699 becomes the bytes 0x33, 0x66, 0x99; the top byte is dropped.
      row[3 * x] = static_cast<png_byte>((p >> 16) & 0xFFu);
      row[3 * x + 1] = static_cast<png_byte>((p >> 8) & 0xFFu);
      row[3 * x + 2] = static_cast<png_byte>(p & 0xFFu);
    }
    png_write_row(png, row);
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

bool WritePng(const Bitmap& bitmap, OutputFile& file, std::string& error) {
  if (bitmap.width() <= 0 || bitmap.height() <= 0) {
    error = "empty picture";
    return false;
  }
  Context context{&file, {}};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &context, OnError, OnWarning);
  if (png == nullptr) {
    error = "out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    error = "out of memory";
    return false;
  }
  png_set_write_fn(png, &context, OnWrite, OnFlush);
  // Allocated outside Encode, so that a jump cannot skip its destructor.
  std::vector<png_byte> row(static_cast<std::size_t>(bitmap.width()) * 3u);
  const bool ok = Encode(png, info, bitmap, row.data());
  png_destroy_write_struct(&png, &info);
  if (!ok) {
    error = context.message[0] != '\0' ? context.message : "PNG encoding failed";
  }
  return ok;
}

}  // namespace feeder_export
