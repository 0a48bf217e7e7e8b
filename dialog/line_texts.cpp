/*
 * Turns the numbers of one frame, and how Apply read the three parameter fields, into the
 * sentences the line window shows. Number formats a value, and Fill puts it into a template from
 * the string table in place of its {name}. Compose does this for seven texts; the last is built
 * from the three field texts, so those are filled first. NoteFieldReading runs earlier, during
 * Apply, and its notes reach Compose later.
 */
#include "dialog/line_texts.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "platform/texts/string_table.h"
#include "settings/quote.h"
#include "text/field_reading.h"
#include "text/number_text.h"

namespace {

// Room for any number these texts show: fixed notation up to kFixedLimit, else "%g".
constexpr std::size_t kNumberCapacity = 32;
constexpr double kFixedLimit = 1e7;
constexpr std::size_t kTextCapacity = 512;

// text_ may point into the object's own buffer_, so a copy would view the buffer of the original;
// hence no copying. A Number must also outlive the Fill that reads it.
class Number {
 public:
  Number(double value, int decimals) {
    // NaN is tested first because every ordered comparison with it is false: it would fall through
    // to the fixed format.
    if (std::isnan(value)) {
      text_ = "\u2014";
    } else if (std::isinf(value)) {
      text_ = value > 0 ? "\u221e" : "\u2212\u221e";
    } else if (std::fabs(value) >= kFixedLimit) {
      const std::size_t length = FormatGeneral(value, buffer_, sizeof buffer_);
      // The view stays within the buffer even if the length reported is larger: at most 31 of the
      // 32 bytes.
      text_ = std::string_view(buffer_, length < sizeof buffer_ ? length : sizeof buffer_ - 1);
    } else {
      const std::size_t length = FormatFixed(value, decimals, buffer_, sizeof buffer_);
      text_ = std::string_view(buffer_, length < sizeof buffer_ ? length : sizeof buffer_ - 1);
    }
  }
  Number(const Number&) = delete;
  Number& operator=(const Number&) = delete;
  std::string_view text() const { return text_; }

 private:
  char buffer_[kNumberCapacity]{};
  std::string_view text_;
};

using Field = std::pair<std::string_view, std::string_view>;

// out := the text of id with each {name} of fields replaced by its value; a brace that names
// none stays as it is.
void Fill(std::string& out, unsigned id, std::initializer_list<Field> fields) {
  out.clear();
  const char* resource = LoadStringResource(id);
  const std::string_view text = resource != nullptr ? resource : "";
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find('{', at);
    // Without a further brace, open is npos, and substr cuts the huge count down to the rest of
    // the text.
    out.append(text.substr(at, open - at));
    if (open == std::string_view::npos) {
      break;
    }
    const std::size_t close = text.find('}', open);
    const std::string_view name = text.substr(open + 1, close - open - 1);
    const Field* match = nullptr;
    for (const Field& field : fields) {
      if (close != std::string_view::npos && field.first == name) {
        match = &field;
      }
    }
    if (match == nullptr) {
      // Only the brace is copied, and the scan resumes right after it, so "{a{uf}" still has its
      // {uf} replaced.
      out.push_back('{');
      at = open + 1;
      continue;
    }
    // The value goes to out and is not scanned again: braces typed into a field stay as typed.
    out.append(match->second);
    at = close + 1;
  }
}

unsigned ThresholdText(ThresholdReach reach) {
  switch (reach) {
    case ThresholdReach::WithinSwing:
      return IDS_LINE_THRESHOLD_WITHIN;
    case ThresholdReach::BelowSwing:
      return IDS_LINE_THRESHOLD_BELOW;
    case ThresholdReach::AboveSwing:
      return IDS_LINE_THRESHOLD_ABOVE;
    case ThresholdReach::NotPositive:
      return IDS_LINE_THRESHOLD_NOT_POSITIVE;
    case ThresholdReach::NotANumber:
      break;
  }
  return IDS_LINE_THRESHOLD_NOT_A_NUMBER;
}

}  // namespace

// previous must be the field's value before Apply overwrites it, so OnApply calls this ahead of
// ScanFloat.
FieldNote NoteFieldReading(std::string_view text, float previous) {
  const FieldReading reading = ReadField(text, previous);
  FieldNote note;
  note.converted = reading.converted;
  note.complete = reading.complete;
  if (reading.converted) {
    note.quotedNumber = feeder_export::Quote(reading.number);
  } else {
    note.quotedText = feeder_export::Quote(text);
  }
  return note;
}

LineTexts::LineTexts() {
  for (std::string& text : texts_) {
    text.reserve(kTextCapacity);
  }
  for (std::string& field : fields_) {
    field.reserve(kTextCapacity);
  }
}

void LineTexts::Compose(const LineNumbers& n, const WaveModel& model, const FieldNotes& notes) {
  const Number reflection(n.reflection, 3);
  const Number swr(n.standingWaveRatio, 2);
  Fill(texts_[0], n.loadGivesEnergy ? IDS_LINE_LOAD_GIVES_ENERGY : IDS_LINE_REFLECTION,
       {{"reflection", reflection.text()}, {"swr", swr.text()}});

  const Number magnitude(n.magnitude, 1);
  const Number minimum(n.minimum, 1);
  const Number maximum(n.maximum, 1);
  Fill(texts_[1], IDS_LINE_MAGNITUDE,
       {{"magnitude", magnitude.text()}, {"minimum", minimum.text()}, {"maximum", maximum.text()}});

  const Number walk(n.walkWavelengths, 3);
  const Number node(n.nodeDistance, 3);
  Fill(texts_[2], std::isnan(n.nodeDistance) ? IDS_LINE_POINT_NO_NODE : IDS_LINE_POINT,
       {{"walk", walk.text()}, {"node", node.text()}});

  const Number angle(n.startAngle, 3);
  Fill(texts_[3], IDS_LINE_INSTANT, {{"angle", angle.text()}});

  const Number threshold(n.threshold, 1);
  Fill(texts_[4], ThresholdText(n.reach), {{"threshold", threshold.text()}});

  Fill(texts_[5], n.state == PictureState::TimeAtPoint ? IDS_LINE_STATE_TIME : IDS_LINE_STATE_WALK,
       {});

  // Each field as "name = value", with what Apply could not read of its text.
  constexpr std::string_view kNames[] = {"Uf", "Ur", "d"};
  // Same order as kNames and as the fields Apply reads, since notes[i] is matched to them by index
  // alone.
  const float values[] = {model.incidentAmplitude, model.reflectedAmplitude,
                          model.antinodeDistance};
  for (std::size_t i = 0; i < notes.size(); ++i) {
    char value[kFormatGeneralMaxLength + 1]{};
    FormatGeneral(static_cast<double>(values[i]), value, sizeof value);
    const FieldNote& note = notes[i];
    // converted is tested first: complete matters only once a number was read.
    const unsigned id = !note.converted  ? IDS_LINE_FIELD_NOT_READ
                        : !note.complete ? IDS_LINE_FIELD_PARTLY_READ
                                         : IDS_LINE_FIELD_READ;
    Fill(fields_[i], id,
         {{"name", kNames[i]},
          {"value", value},
          {"number", note.quotedNumber},
          {"text", note.quotedText}});
  }
  Fill(texts_[6], IDS_LINE_IN_USE, {{"uf", fields_[0]}, {"ur", fields_[1]}, {"d", fields_[2]}});
}
