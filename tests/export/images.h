// Reading the tool's pictures back: PNG through libpng, GIF through giflib.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Pixels as 0xRRGGBB, row-major.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  friend bool operator==(const Image&, const Image&) = default;
};

// False when the file is no readable PNG.
bool ReadPng(const std::string& path, Image& image);

struct DecodedGif {
  int pictures = 0;
  std::vector<int> delays;      // hundredths of a second, per picture
  std::vector<Image> canvases;  // what a viewer shows after each picture
  bool loopsForever = false;    // the NETSCAPE2.0 block with a loop count of 0
  bool disposalKeeps = true;    // every picture leaves itself in place for the next
  int colourBits = 0;
};

// False with a reason when giflib cannot decode the file.
bool DecodeGif(const std::string& path, DecodedGif& gif, std::string& error);

// The number of pixels that differ, and the first one that does.
struct Difference {
  long count = 0;
  int x = -1;
  int y = -1;
};
Difference Compare(const Image& a, const Image& b);
