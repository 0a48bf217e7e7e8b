// Reading and writing RGB PNG files for the picture comparisons of the tests.
#pragma once

#include <string>

#include "platform/gdi/bitmap.h"

bool WritePng(const std::string& path, const Bitmap& bitmap);
bool ReadPng(const std::string& path, Bitmap& bitmap);
