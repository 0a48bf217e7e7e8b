// The texts of the line window's numbers in the program's language: what the line numbers say
// of the frame, and how Apply last read each parameter field. Composed for every frame into
// storage kept from one frame to the next, so that a frame allocates nothing.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "model/line_numbers.h"
#include "model/wave_model.h"
#include "res/resource.h"

// How Apply last read one parameter field (text/field_reading.h), kept for the numbers.
struct FieldNote {
  bool converted = true;     // false: no number at the start, the value stayed
  bool complete = true;      // converted, and nothing but white space followed
  std::string quotedNumber;  // the text read as the number, quoted
  std::string quotedText;    // the whole text, quoted (when nothing was read)
};
// The fields Uf, Ur and d, in that order. Before the first Apply each is read whole.
using FieldNotes = std::array<FieldNote, 3>;

// Notes what reading `text` over the field's `previous` value gives.
FieldNote NoteFieldReading(std::string_view text, float previous);

// The number texts, top to bottom, by control id.
inline constexpr std::array<int, 7> kLineTextIds{
    IDC_LINE_REFLECTION, IDC_LINE_MAGNITUDE, IDC_LINE_POINT, IDC_LINE_INSTANT,
    IDC_LINE_THRESHOLD,  IDC_LINE_STATE,     IDC_LINE_IN_USE};

class LineTexts {
 public:
  LineTexts();

  // Composes every text from the numbers of a frame, the model after it and the field notes.
  // |Gamma| has three decimals, SWR two (infinite: "∞"), the magnitudes and T one, s and the
  // node distance three (wavelengths), 2 pi d three (radians); an undefined number is "—".
  void Compose(const LineNumbers& numbers, const WaveModel& model, const FieldNotes& notes);

  // The text of kLineTextIds[index].
  const std::string& text(std::size_t index) const { return texts_[index]; }

 private:
  std::array<std::string, kLineTextIds.size()> texts_;
  std::array<std::string, 3> fields_;  // the fields of the values in use, Uf, Ur and d
};
