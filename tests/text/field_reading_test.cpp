/*
 * Runs ReadField over a table of typed texts and checks the value, the two flags and the split
 * into number and unread rest.
 */
#include "text/field_reading.h"

#include <gtest/gtest.h>

namespace {

TEST(ReadField, SaysWhatPartOfTheTextWasRead) {
  struct Case {
    const char* text;
    float value;  // over a previous value of 7
    // Trailing blanks leave a reading complete: "  120 " has " " unread yet counts, while "80 V"
    // does not; empty text is neither.
    bool converted, complete;
    const char* number;
    const char* unread;
  };
  const Case cases[] = {
      {"0,25", 0.0f, true, false, "0", ",25"},  // a comma is no decimal point
      {"0.25", 0.25f, true, true, "0.25", ""}, {"  120 ", 120.0f, true, true, "120", " "},
      {"1e", 1.0f, true, false, "1", "e"},     {"80 V", 80.0f, true, false, "80", " V"},
      {"", 7.0f, false, false, "", ""},        {"abc", 7.0f, false, false, "", "abc"},
      {",5", 7.0f, false, false, "", ",5"},
  };
  for (const Case& c : cases) {
    // No case's text contains 7, so getting 7 back means the previous value was kept.
    const FieldReading r = ReadField(c.text, 7.0f);
    EXPECT_EQ(c.value, r.value) << c.text;
    EXPECT_EQ(c.converted, r.converted) << c.text;
    EXPECT_EQ(c.complete, r.complete) << c.text;
    EXPECT_EQ(c.number, r.number) << c.text;
    EXPECT_EQ(c.unread, r.unread) << c.text;
  }
}

}  // namespace
