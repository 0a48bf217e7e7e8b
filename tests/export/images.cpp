/*
 * Decodes PNG and GIF files into plain pixel arrays and finds where two of them differ. Both
 * decoders pack a pixel as 0xRRGGBB, so a picture from either can be compared with one from the
 * other. A GIF is replayed on one running canvas, which is copied after each picture, so each copy
 * includes what earlier pictures left behind. The decoders report failure through their return
 * value, and their output is to be used only after true.
 */
#include "images.h"

#include <gif_lib.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Lets a unique_ptr own the file; it does not call its deleter on null, so a failed open never
// reaches fclose.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

bool ReadRows(png_structp png, png_infop info, std::FILE* file, Image& image) {
  // libpng reports an error by jumping back here, where setjmp then returns nonzero. The file and
  // the png structures belong to the caller, which releases them on either result.
  if (setjmp(png_jmpbuf(png))) {
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  // These four settings bring the samples to 8-bit red, green and blue without alpha, as the step
  // of three bytes in the loop below needs. They must come before png_read_update_info, which
  // makes the row size reflect them.
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  png_set_palette_to_rgb(png);
  png_set_gray_to_rgb(png);
  png_read_update_info(png, info);
  image.width = static_cast<int>(png_get_image_width(png, info));
  image.height = static_cast<int>(png_get_image_height(png, info));
  image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0u);
  std::vector<png_byte> row(png_get_rowbytes(png, info));
  for (int y = 0; y < image.height; ++y) {
    png_read_row(png, row.data(), nullptr);
    for (int x = 0; x < image.width; ++x) {
      const png_byte* p = row.data() + 3 * x;
      image.pixels[static_cast<std::size_t>(y) * image.width + x] =
          (static_cast<std::uint32_t>(p[0]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
    }
  }
  return true;
}

}  // namespace

bool ReadPng(const std::string& path, Image& image) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  const bool ok = ReadRows(png, info, file.get(), image);
  png_destroy_read_struct(&png, &info, nullptr);
  return ok;
}

bool DecodeGif(const std::string& path, DecodedGif& out, std::string& error) {
  int code = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &code);
  if (gif == nullptr) {
    error = GifErrorString(code);
    return false;
  }
  if (DGifSlurp(gif) != GIF_OK) {
    // The reason is read before the close, which frees the structure that holds it.
    error = GifErrorString(gif->Error);
    DGifCloseFile(gif, nullptr);
    return false;
  }
  out = DecodedGif{};
  out.pictures = gif->ImageCount;
  out.colourBits = gif->SColorMap != nullptr ? gif->SColorMap->BitsPerPixel : 0;
  Image canvas;
  canvas.width = gif->SWidth;
  canvas.height = gif->SHeight;
  // The canvas starts black, and stays so wherever no picture has drawn.
  canvas.pixels.assign(static_cast<std::size_t>(canvas.width) * canvas.height, 0u);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& picture = gif->SavedImages[i];
    // Looks at blocks in pairs, the application's name and then its data; the bound k + 1 keeps
    // the second one inside the array. The data is a 1 and a two-byte loop count, where 0 means
    // endless.
    for (int k = 0; k + 1 < picture.ExtensionBlockCount; ++k) {
      const ExtensionBlock& block = picture.ExtensionBlocks[k];
      const ExtensionBlock& next = picture.ExtensionBlocks[k + 1];
      if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
          std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 && next.ByteCount == 3 &&
          next.Bytes[0] == 1 && next.Bytes[1] == 0 && next.Bytes[2] == 0) {
        out.loopsForever = true;
      }
    }
    GraphicsControlBlock control{};
    // Stands for a picture that has no control block: all its pixels are opaque.
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, i, &control);
    out.delays.push_back(control.DelayTime);
    // The replay never clears the canvas, which matches these two modes only, so any other mode is
    // reported through the flag.
    if (control.DisposalMode != DISPOSE_DO_NOT && control.DisposalMode != DISPOSAL_UNSPECIFIED) {
      out.disposalKeeps = false;
    }
    const ColorMapObject* map =
        picture.ImageDesc.ColorMap != nullptr ? picture.ImageDesc.ColorMap : gif->SColorMap;
    const GifImageDesc& d = picture.ImageDesc;
    // Checked before drawing, because the loop below writes to the canvas without further bounds
    // checks.
    if (d.Left < 0 || d.Top < 0 || d.Left + d.Width > canvas.width ||
        d.Top + d.Height > canvas.height || map == nullptr) {
      error = "picture " + std::to_string(i) + " lies outside the canvas or has no colours";
      DGifCloseFile(gif, nullptr);
      return false;
    }
    for (int y = 0; y < d.Height; ++y) {
      for (int x = 0; x < d.Width; ++x) {
        const int index = picture.RasterBits[static_cast<std::size_t>(y) * d.Width + x];
        // A transparent pixel leaves what the earlier pictures drew.
        if (index == control.TransparentColor) {
          continue;
        }
        const GifColorType c = map->Colors[index];
        canvas.pixels[static_cast<std::size_t>(d.Top + y) * canvas.width + d.Left + x] =
            (static_cast<std::uint32_t>(c.Red) << 16) | (static_cast<std::uint32_t>(c.Green) << 8) |
            c.Blue;
      }
    }
    out.canvases.push_back(canvas);
  }
  DGifCloseFile(gif, nullptr);
  return true;
}

Difference Compare(const Image& a, const Image& b) {
  Difference d;
  if (a.width != b.width || a.height != b.height) {
    // Different sizes give -1, so a test that expects 0 fails here too; the position stays at -1,
    // -1.
    d.count = -1;
    return d;
  }
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * a.width + x;
      // The count goes up only for a differing pixel, and only the first, in row order, sets the
      // position.
      if (a.pixels[i] != b.pixels[i] && d.count++ == 0) {
        d.x = x;
        d.y = y;
      }
    }
  }
  return d;
}
