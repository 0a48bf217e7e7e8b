/*
 * Encodes a sequence of equally sized pictures as a looping GIF, handing giflib's output to an
 * OutputFile through a callback. Open must succeed first: it fixes the size and the palette and
 * writes the header. AddPicture then compares each picture with previous_, encodes the changed
 * rectangle as palette indices and brings previous_ up to date for the next call. Close writes the
 * trailer and is where a late write error can still be reported.
 */
#include "tools/export/gif_encoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "display/drawing.h"
#include "display/pen_set.h"
#include "display/wave_kind.h"

namespace feeder_export {
namespace {

// The smallest width, at least 1, whose power of two holds all entries, since GIF colour tables
// have power-of-two sizes: 10 entries need 4 bits, a table of 16.
int BitsFor(std::size_t entries) {
  int bits = 1;
  while ((std::size_t{1} << bits) < entries) {
    ++bits;
  }
  return bits;
}

}  // namespace

// The background takes index 0, and a pen of a colour already listed adds nothing, so indices
// follow first appearance.
std::vector<COLORREF> PictureColours(COLORREF background) {
  std::vector<COLORREF> colours{background};
  auto add = [&colours](COLORREF c) {
    if (std::find(colours.begin(), colours.end(), c) == colours.end()) {
      colours.push_back(c);
    }
  };
  for (COLORREF c : kWaveColours) {
    add(c);
  }
  add(kConstructionColour);
  add(kAxisColour);
  add(kLocusColour);
  return colours;
}

// Differences of rounded end times keep rounding errors from adding up. With every = 1 the end
// times are 3, 5, 8 and 10, so the delays run 3, 2, 3, 2 for an exact 2.5 each.
std::uint16_t GifDelay(std::uint64_t index, std::uint32_t every) {
  // Hundredths of a second from the start to the end of picture n, rounded: n x every x 2.5.
  const auto elapsed = [every](std::uint64_t n) { return (n * every * 25u + 5u) / 10u; };
  return static_cast<std::uint16_t>(elapsed(index + 1) - elapsed(index));
}

// Closes an encoder left open by a failure or by a missing Close. giflib writes the trailer here
// too, through WriteToFile, so the OutputFile must outlive this object.
GifEncoder::~GifEncoder() {
  if (gif_ != nullptr) {
    EGifCloseFile(gif_, nullptr);
  }
}

// giflib takes any count other than size as a write error, so a failed file is reported as 0 bytes
// written. bytes_ counts what was handed over, even then.
int GifEncoder::WriteToFile(GifFileType* gif, const GifByteType* data, int size) {
  auto* encoder = static_cast<GifEncoder*>(gif->UserData);
  encoder->file_->Write(data, static_cast<std::size_t>(size));
  encoder->bytes_ += static_cast<std::uint64_t>(size);
  return encoder->file_->failed() ? 0 : size;
}

// Leaves gif_ open for Close or the destructor. GifErrorString returns null for a code it does not
// know, hence the fallback text.
bool GifEncoder::Fail(const char* what, std::string& error) {
  const int code = gif_ != nullptr ? gif_->Error : 0;
  const char* reason = GifErrorString(code);
  error = std::string(what) + ": " + (reason != nullptr ? reason : "GIF encoding failed");
  return false;
}

bool GifEncoder::Open(OutputFile& file, std::int32_t width, std::int32_t height,
                      std::span<const COLORREF> colours, std::string& error) {
  // GIF stores each side in 16 bits, and 255 colours leave one of the 256 indices for
  // transparency.
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535 || colours.empty() ||
      colours.size() > 255) {
    error = "GIF: unsupported picture size or palette";
    return false;
  }
  int code = 0;
  file_ = &file;
  gif_ = EGifOpen(this, &GifEncoder::WriteToFile, &code);
  if (gif_ == nullptr) {
    const char* reason = GifErrorString(code);
    error = std::string("GIF: ") + (reason != nullptr ? reason : "cannot start the encoder");
    return false;
  }
  width_ = width;
  height_ = height;
  palette_.clear();
  for (COLORREF c : colours) {
    // Stored in the bitmap's own pixel format, so that IndexOf can compare pixels directly.
    palette_.push_back(PixelFromColour(c));
  }
  transparent_ = static_cast<std::uint8_t>(palette_.size());
  // The extra entry is the transparent index. Nine colours make it index 9, and the 10 entries
  // round up to 16; the unused ones stay black.
  const int bits = BitsFor(palette_.size() + 1);
  std::vector<GifColorType> entries(std::size_t{1} << bits, GifColorType{0, 0, 0});
  for (std::size_t i = 0; i < colours.size(); ++i) {
    entries[i] = GifColorType{GetRValue(colours[i]), GetGValue(colours[i]), GetBValue(colours[i])};
  }
  ColorMapObject* map = GifMakeMapObject(static_cast<int>(entries.size()), entries.data());
  if (map == nullptr) {
    error = "GIF: out of memory";
    return false;
  }
  // Must come before the screen descriptor, which writes the version: the loop and delay
  // extensions belong to GIF89a.
  EGifSetGifVersion(gif_, true);
  const bool header = EGifPutScreenDesc(gif_, width, height, 8, 0, map) == GIF_OK;
  // giflib keeps its own copy of the map, so this one is freed whether or not the header was
  // written.
  GifFreeMapObject(map);
  if (!header) {
    return Fail("GIF header", error);
  }
  // The application block that makes viewers loop the animation for ever (count 0).
  static const char kLoopApplication[] = "NETSCAPE2.0";
  static const GifByteType kLoopForever[] = {1, 0, 0};
  // The length 11 leaves out the string's terminating null.
  if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
      EGifPutExtensionBlock(gif_, 11, kLoopApplication) != GIF_OK ||
      EGifPutExtensionBlock(gif_, 3, kLoopForever) != GIF_OK ||
      EGifPutExtensionTrailer(gif_) != GIF_OK) {
    return Fail("GIF loop block", error);
  }
  const auto pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  previous_.assign(pixels, 0u);
  indices_.assign(pixels, 0u);
  pictures_ = 0;
  return true;
}

// Neighbouring pixels mostly share a colour, so the last index found is tried before the search.
// An unknown pixel returns false and leaves index alone.
bool GifEncoder::IndexOf(std::uint32_t pixel, std::uint8_t& index) {
  if (palette_[lastIndex_] == pixel) {
    index = lastIndex_;
    return true;
  }
  for (std::size_t i = 0; i < palette_.size(); ++i) {
    if (palette_[i] == pixel) {
      lastIndex_ = static_cast<std::uint8_t>(i);
      index = lastIndex_;
      return true;
    }
  }
  return false;
}

bool GifEncoder::AddPicture(const Bitmap& picture, std::uint16_t delay, std::string& error) {
  if (gif_ == nullptr || picture.width() != width_ || picture.height() != height_) {
    error = "GIF: picture does not match the animation";
    return false;
  }
  const auto w = static_cast<std::size_t>(width_);
  const auto h = static_cast<std::size_t>(height_);
  const std::uint32_t* now = picture.data();
  const bool first = pictures_ == 0;

  // The rectangle that changed since the last picture: all of it for the first.
  std::size_t top = 0;
  std::size_t bottom = h;  // exclusive
  std::size_t left = 0;
  std::size_t right = w;
  if (!first) {
    const auto rowDiffers = [&](std::size_t y) {
      return std::memcmp(now + y * w, previous_.data() + y * w, w * 4u) != 0;
    };
    while (top < h && !rowDiffers(top)) {
      ++top;
    }
    while (bottom > top && !rowDiffers(bottom - 1)) {
      --bottom;
    }
    // Starts as an inverted, empty span that the first differing row replaces through min and max.
    left = w;
    right = 0;
    for (std::size_t y = top; y < bottom; ++y) {
      const std::uint32_t* a = now + y * w;
      const std::uint32_t* b = previous_.data() + y * w;
      std::size_t x0 = 0;
      while (x0 < w && a[x0] == b[x0]) {
        ++x0;
      }
      // Rows inside the rectangle may be unchanged. Skipping them also guarantees that the
      // backward scan below meets a difference, as it has no bound of its own.
      if (x0 == w) {
        continue;
      }
      std::size_t x1 = w;
      while (a[x1 - 1] == b[x1 - 1]) {
        --x1;
      }
      left = std::min(left, x0);
      right = std::max(right, x1);
    }
    if (top == bottom) {
      // Nothing changed: one transparent pixel still carries the picture's delay.
      top = 0;
      bottom = 1;
      left = 0;
      right = 1;
    }
  }

  // Right and bottom are exclusive: changes at x 2 and 7 in row 4 and at x 5 in row 6 give left 2,
  // right 8, top 4, bottom 7, so 6 by 3 pixels.
  const std::size_t rw = right - left;
  const std::size_t rh = bottom - top;
  std::uint8_t* out = indices_.data();
  for (std::size_t y = top; y < bottom; ++y) {
    const std::uint32_t* a = now + y * w;
    std::uint32_t* b = previous_.data() + y * w;
    for (std::size_t x = left; x < right; ++x) {
      if (!first && a[x] == b[x]) {
        *out++ = transparent_;
        continue;
      }
      if (!IndexOf(a[x], *out)) {
        char message[96];
        std::snprintf(message, sizeof message,
                      "GIF: colour #%06X at (%zu, %zu) is not in the palette",
                      static_cast<unsigned>(a[x] & 0xFFFFFFu), x, y);
        error = message;
        return false;
      }
      ++out;
      // Only differing pixels need copying; the others in previous_ already match.
      b[x] = a[x];
    }
  }

  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;  // the next picture draws over this one
  control.UserInputFlag = false;
  control.DelayTime = delay;
  // The first picture stores every pixel, as there is nothing beneath it to show through.
  control.TransparentColor = first ? NO_TRANSPARENT_COLOR : transparent_;
  GifByteType extension[4];
  // The control extension applies to the image that follows it, so it goes first. The null colour
  // map selects the global palette from Open, and the rectangle's rows lie end to end in indices_,
  // so one EGifPutLine call takes them all.
  const std::size_t length = EGifGCBToExtension(&control, extension);
  if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) !=
          GIF_OK ||
      EGifPutImageDesc(gif_, static_cast<int>(left), static_cast<int>(top), static_cast<int>(rw),
                       static_cast<int>(rh), false, nullptr) != GIF_OK ||
      EGifPutLine(gif_, indices_.data(), static_cast<int>(rw * rh)) != GIF_OK) {
    return Fail("GIF picture", error);
  }
  ++pictures_;
  return true;
}

bool GifEncoder::Close(std::string& error) {
  if (gif_ == nullptr) {
    error = "GIF: not open";
    return false;
  }
  int code = 0;
  const int result = EGifCloseFile(gif_, &code);
  // Clearing the pointer keeps the destructor from closing it again and makes a later AddPicture
  // or Close fail with a message.
  gif_ = nullptr;  // freed whatever the result
  if (result != GIF_OK) {
    const char* reason = GifErrorString(code);
    error = std::string("GIF trailer: ") + (reason != nullptr ? reason : "failed");
    return false;
  }
  return true;
}

}  // namespace feeder_export
