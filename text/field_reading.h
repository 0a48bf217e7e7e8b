// How a parameter field's text is read, told back to the user: which part the dialog took as
// the number and which part it left, so that "0,25" can say it was read as 0.
#pragma once

#include <string_view>

struct FieldReading {
  float value = 0.0f;       // what the field now holds: the number read, or the previous value
  bool converted = false;   // false: no number at the start, the previous value stays
  bool complete = false;    // converted, and nothing but white space follows the number
  std::string_view number;  // the text read as the number (empty when not converted)
  std::string_view unread;  // the rest after it (the whole text when not converted)
};

// Reads `text` as the dialog does (ScanFloat, the "%f" rule) over the field's `previous` value.
// The views point into `text`.
FieldReading ReadField(std::string_view text, float previous);
