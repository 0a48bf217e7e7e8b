/*
 * Splits a field's text around the number ScanFloat finds at its start.
 */
#include "text/field_reading.h"

#include "text/number_text.h"

FieldReading ReadField(std::string_view text, float previous) {
  FieldReading reading;
  // Set before the scan, since ScanFloat leaves it unwritten on failure.
  reading.value = previous;
  const ScanResult scan = ScanFloat(text, reading.value);
  reading.converted = scan.converted;
  if (!scan.converted) {
    reading.unread = text;
    return reading;
  }
  reading.number = text.substr(scan.offset, scan.length);
  // The offset counts skipped white space: " 5x" gives offset 1, length 1, unread "x".
  reading.unread = text.substr(scan.offset + scan.length);
  reading.complete = reading.unread.find_first_not_of(" \t\n\v\f\r") == std::string_view::npos;
  return reading;
}
