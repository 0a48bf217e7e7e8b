// The picture of the export as an RGB PNG image.
#pragma once

#include <string>

#include "platform/gdi/bitmap.h"
#include "tools/export/output_file.h"

namespace feeder_export {

// Encodes the whole bitmap into `file`. False with the encoder's reason when it fails; a write
// failure shows in the file's own state.
bool WritePng(const Bitmap& bitmap, OutputFile& file, std::string& error);

}  // namespace feeder_export
