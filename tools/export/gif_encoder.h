// The animation as an endlessly looping GIF, through giflib. Lossless: the picture has few
// colours, all of them known in advance, so one palette holds every pixel exactly. Each picture
// after the first stores only the rectangle that changed, with unchanged pixels transparent.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "tools/export/output_file.h"

struct GifFileType;

namespace feeder_export {

// The colours a frame can paint on this background: the background, the five wave pens, the
// construction and axis pens and the tip-locus pixels, each once.
std::vector<COLORREF> PictureColours(COLORREF background);

// The delay, in hundredths of a second, of picture `index` (from 0) when every picture stands
// for `every` frames of 25 ms. The delays are whole numbers whose running sum stays within half
// a hundredth of the exact time, so the file keeps the program's pace on average.
std::uint16_t GifDelay(std::uint64_t index, std::uint32_t every);

class GifEncoder {
 public:
  GifEncoder() = default;
  GifEncoder(const GifEncoder&) = delete;
  GifEncoder& operator=(const GifEncoder&) = delete;
  ~GifEncoder();

  // Writes the header, the palette (at most 255 colours; one more index is the transparent
  // one) and the endless-loop block.
  bool Open(OutputFile& file, std::int32_t width, std::int32_t height,
            std::span<const COLORREF> colours, std::string& error);
  // Adds a picture of the size given to Open, shown for `delay` hundredths of a second.
  bool AddPicture(const Bitmap& picture, std::uint16_t delay, std::string& error);
  // Writes the trailer and releases the encoder.
  bool Close(std::string& error);

  std::uint64_t pictures() const { return pictures_; }
  // The bytes handed to the file so far.
  std::uint64_t bytes() const { return bytes_; }

 private:
  static int WriteToFile(GifFileType* gif, const unsigned char* data, int size);
  bool Fail(const char* what, std::string& error);
  bool IndexOf(std::uint32_t pixel, std::uint8_t& index);

  GifFileType* gif_ = nullptr;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::vector<std::uint32_t> palette_;   // pixel values (0xFFRRGGBB), by index
  std::uint8_t transparent_ = 0;         // the index after the colours
  std::uint8_t lastIndex_ = 0;           // the index the last lookup found
  std::vector<std::uint32_t> previous_;  // the picture as a viewer shows it now
  std::vector<std::uint8_t> indices_;    // the rectangle being encoded
  std::uint64_t pictures_ = 0;
  OutputFile* file_ = nullptr;
  std::uint64_t bytes_ = 0;
};

}  // namespace feeder_export
