// The line window's number texts: the figures of the defaults, the limits (SWR at Uf = Ur, an
// undefined number, a load that gives energy back), the threshold's reach, and what Apply could
// not read of a field, in both languages.
#include "dialog/line_texts.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "model/frame_phasors.h"
#include "res/texts.h"
#include "tests/model/initialised.h"
#include "tests/texts/scoped_user_languages.h"

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

class LineTextsTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterStringTables(FeederStringTables()); }

  // The texts of the first frame for these parameters, with notes from reading these field
  // texts over the defaults.
  const LineTexts& Compose(float uf, float ur, float d, bool directionTicked = false) {
    WaveModel model = Initialised(uf, ur, d);
    const FramePhasors frame = ComputeFramePhasors(model, directionTicked);
    texts_.Compose(ComputeLineNumbers(model, frame), model, notes);
    return texts_;
  }
  static std::string At(const LineTexts& texts, int id) {
    for (std::size_t i = 0; i < kLineTextIds.size(); ++i) {
      if (kLineTextIds[i] == id) {
        return texts.text(i);
      }
    }
    return "(no such text)";
  }

  FieldNotes notes{};

 private:
  LineTexts texts_;
};

TEST_F(LineTextsTest, DefaultsReadGammaAndSwrInEachLanguage) {
  {
    const ScopedUserLanguages english({"en"});
    const LineTexts& t = Compose(120.0f, 80.0f, 0.14f);
    EXPECT_EQ(At(t, IDC_LINE_REFLECTION), "|Γ| = Ur/Uf = 0.667    SWR = 5.00");
    EXPECT_EQ(At(t, IDC_LINE_MAGNITUDE).substr(0, 6), "|U| = ");
    EXPECT_NE(At(t, IDC_LINE_MAGNITUDE).find("|Uf − Ur| = 40.0 and Uf + Ur = 200.0"),
              std::string::npos);
    // T = 200 sin(2 pi 0.14) = 154.1, inside the swing 40 .. 200.
    EXPECT_EQ(At(t, IDC_LINE_THRESHOLD),
              "Direction box: threshold T = 154.1 lies within the swing of |U|: it can stop the "
              "walk");
    EXPECT_EQ(At(t, IDC_LINE_INSTANT), "Instant of the walk: 2πd = 0.880 rad");
    EXPECT_EQ(At(t, IDC_LINE_IN_USE), "In use: Uf = 120; Ur = 80; d = 0.14");
    EXPECT_NE(At(t, IDC_LINE_STATE).find("a walk along the line at one instant"),
              std::string::npos);
  }
  const ScopedUserLanguages russian({"ru"});
  const LineTexts& t = Compose(120.0f, 80.0f, 0.14f);
  EXPECT_EQ(At(t, IDC_LINE_REFLECTION), "|Γ| = Ur/Uf = 0.667    КСВ = 5.00");
  EXPECT_EQ(At(t, IDC_LINE_IN_USE), "Используются: Uf = 120; Ur = 80; d = 0.14");
}

TEST_F(LineTextsTest, LimitsOfTheNumbers) {
  const ScopedUserLanguages english({"en"});
  struct Case {
    float uf, ur, d;
    int id;
    std::string expected;
  };
  const Case cases[] = {
      // A pure standing wave: SWR has no finite value.
      {100.0f, 100.0f, 0.14f, IDC_LINE_REFLECTION, "|Γ| = Ur/Uf = 1.000    SWR = ∞"},
      // Nothing on the line: 0 / 0 is no number.
      {0.0f, 0.0f, 0.14f, IDC_LINE_REFLECTION, "|Γ| = Ur/Uf = —    SWR = —"},
      {80.0f, 120.0f, 0.14f, IDC_LINE_REFLECTION,
       "|Γ| = Ur/Uf = 1.500    SWR = 5.00; |Γ| > 1: the load gives energy back, Ub points "
       "against Uf"},
      // A pure traveling wave has a flat envelope.
      {120.0f, 0.0f, 0.14f, IDC_LINE_POINT,
       "Point: s = 0.000 λ from the starting antinode (modulo λ/2); the envelope has no node"},
      // The walk starts at an antinode, a quarter wavelength from the nodes.
      {120.0f, 80.0f, 0.14f, IDC_LINE_POINT,
       "Point: s = 0.000 λ from the starting antinode (modulo λ/2), 0.250 λ from the nearest "
       "node"},
      // T = 200 sin(2 pi 0.02) = 25.1 <= 40.
      {120.0f, 80.0f, 0.02f, IDC_LINE_THRESHOLD,
       "Direction box: threshold T = 25.1 ≤ |Uf − Ur|: it cannot stop the walk (only if ticked "
       "before the first frame)"},
      {120.0f, 80.0f, 0.0f, IDC_LINE_THRESHOLD,
       "Direction box: threshold T = 0.0 ≤ 0: it can never stop the walk"},
      // sin(pi/2) rounds to T = Uf + Ur.
      {120.0f, 80.0f, 0.25f, IDC_LINE_THRESHOLD,
       "Direction box: threshold T = 200.0 ≥ Uf + Ur: it cannot stop the walk (only through "
       "rounding)"},
      {kInfinity, 80.0f, 0.14f, IDC_LINE_THRESHOLD,
       "Direction box: threshold T = ∞ ≥ Uf + Ur: it cannot stop the walk (only through "
       "rounding)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(At(Compose(c.uf, c.ur, c.d), c.id), c.expected);
  }
}

TEST_F(LineTextsTest, AFieldReadInPartOrNotAtAllSaysSo) {
  const ScopedUserLanguages english({"en"});
  notes[0] = NoteFieldReading("abc", 120.0f);
  notes[1] = NoteFieldReading(" 80 ", 80.0f);  // white space around a number is read whole
  notes[2] = NoteFieldReading("0,25", 0.14f);
  EXPECT_EQ(At(Compose(120.0f, 80.0f, 0.0f), IDC_LINE_IN_USE),
            "In use: Uf = 120 ('abc' is not a number, the value stayed); Ur = 80; d = 0 (the text "
            "after '0' was not read)");
  const ScopedUserLanguages russian({"ru"});
  EXPECT_EQ(At(Compose(120.0f, 80.0f, 0.0f), IDC_LINE_IN_USE),
            "Используются: Uf = 120 ('abc' - не число, значение осталось прежним); Ur = 80; d = 0 "
            "(текст после '0' не прочитан)");
}

TEST_F(LineTextsTest, AfterTheStopTimePassesAtOnePoint) {
  const ScopedUserLanguages english({"en"});
  WaveModel model;
  const FramePhasors frame = ComputeFramePhasors(model, true);
  model.rotationSign = 1.0f;  // as the frame in which the direction box stops the walk leaves it
  LineTexts texts;
  texts.Compose(ComputeLineNumbers(model, frame), model, notes);
  EXPECT_EQ(texts.text(5),
            "Now: time passes at one point; the point stands still, the curve moves inside its "
            "envelope");
}

}  // namespace
