// The recording device: what it records of a paint, and its fault injection.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/recording.h"

namespace {

// An empty pen stands for "nothing to draw with": the records below carry it both before a
// selection and after the selected pen is deleted.
constexpr PenAttributes kNoPen{};
constexpr PenAttributes kRed{PS_SOLID, 2, RGB(255, 0, 0)};
constexpr PenAttributes kGrey{PS_DOT, 1, RGB(120, 120, 120)};

TEST(RecordingDevice, RecordsOperationsWithThePenSelectedAtTheTime) {
  RecordingDevice device;
  CDC* dc = device.BeginPaint();
  ASSERT_NE(dc, nullptr);
  CPen red;
  CPen grey;
  ASSERT_TRUE(device.CreatePen(red, PS_SOLID, 2, RGB(255, 0, 0)));
  ASSERT_TRUE(device.CreatePen(grey, PS_DOT, 1, RGB(120, 120, 120)));
  dc->SetPixel(5, 6, RGB(1, 2, 3));
  EXPECT_EQ(dc->SelectObject(&red), nullptr);
  dc->MoveTo(1, 2);
  dc->LineTo(3, 4);
  // Selecting hands back the pen it replaces, so the first selection of a paint returned null and
  // this one returns the red pen.
  EXPECT_EQ(dc->SelectObject(&grey), &red);
  dc->LineTo(-7, 8);
  device.DeleteObject(red);
  device.DeleteObject(grey);  // still selected
  dc->LineTo(9, 9);           // drawn with nothing
  device.EndPaint();

  using enum GdiOp;
  // Selection, move, line and pixel records show the pen in force at that moment, while CreatePen
  // and DeleteObject show the pen they act on: red's deletion is recorded as red although grey is
  // selected.
  const std::vector<GdiRecord> expected = {
      {BeginPaint, 0, 0, 0, kNoPen},  {CreatePen, 0, 0, 0, kRed},
      {CreatePen, 0, 0, 0, kGrey},    {SetPixel, 5, 6, RGB(1, 2, 3), kNoPen},
      {SelectObject, 0, 0, 0, kRed},  {MoveTo, 1, 2, 0, kRed},
      {LineTo, 3, 4, 0, kRed},        {SelectObject, 0, 0, 0, kGrey},
      {LineTo, -7, 8, 0, kGrey},      {DeleteObject, 0, 0, 0, kRed},
      {DeleteObject, 0, 0, 0, kGrey}, {LineTo, 9, 9, 0, kNoPen},
      {EndPaint, 0, 0, 0, kNoPen},
  };
  EXPECT_EQ(device.records(), expected);
  EXPECT_EQ(device.livePens(), 0);

  // A new paint starts with no pen selected.
  device.ClearRecords();
  ASSERT_TRUE(device.CreatePen(red, PS_SOLID, 2, RGB(255, 0, 0)));
  dc = device.BeginPaint();
  dc->SelectObject(&red);
  device.EndPaint();
  dc = device.BeginPaint();
  dc->LineTo(1, 1);
  device.EndPaint();
  device.DeleteObject(red);
  // Creation, then begin, select, end, then begin, line, end, then deletion make eight, so index 2
  // is the selection and index 5 the line of the second paint. Red is still alive at that line, so
  // its empty pen can come only from the new paint.
  ASSERT_EQ(device.records().size(), 8u);
  EXPECT_EQ(device.records()[2].pen, kRed);
  EXPECT_EQ(device.records()[5], (GdiRecord{LineTo, 1, 1, 0, kNoPen}));
}

TEST(RecordingDevice, InjectedFailuresLeaveNoRecord) {
  RecordingDevice device;
  device.FailNextPaintContext();
  EXPECT_EQ(device.BeginPaint(), nullptr);
  EXPECT_TRUE(device.records().empty());

  // The count runs over the creations that follow: the first succeeds, the second fails, and the
  // third succeeds again because the failure is used up.
  device.FailPenCreation(2);
  CDC* dc = device.BeginPaint();
  ASSERT_NE(dc, nullptr);
  CPen pens[3];
  EXPECT_TRUE(device.CreatePen(pens[0], PS_SOLID, 2, RGB(255, 0, 0)));
  EXPECT_FALSE(device.CreatePen(pens[1], PS_DOT, 1, RGB(120, 120, 120)));
  EXPECT_TRUE(device.CreatePen(pens[2], PS_DOT, 1, RGB(120, 120, 120)));
  device.DeleteObject(pens[1]);  // never created: nothing to release
  device.DeleteObject(pens[2]);
  device.DeleteObject(pens[0]);
  device.EndPaint();

  using enum GdiOp;
  const std::vector<GdiRecord> expected = {
      {BeginPaint, 0, 0, 0, kNoPen},  {CreatePen, 0, 0, 0, kRed},    {CreatePen, 0, 0, 0, kGrey},
      {DeleteObject, 0, 0, 0, kGrey}, {DeleteObject, 0, 0, 0, kRed}, {EndPaint, 0, 0, 0, kNoPen},
  };
  EXPECT_EQ(device.records(), expected);
  // Failed attempts are not counted: three calls, one of them refused, give two.
  EXPECT_EQ(device.pensCreated(), 2u);
  EXPECT_EQ(device.livePens(), 0);
}

// Each operation prints only the parts that matter to it: a line has no colour of its own, a
// selection no point, and BeginPaint neither point nor pen.
TEST(RecordingDevice, ToStringNamesOperationPointColourAndPen) {
  EXPECT_EQ(ToString({GdiOp::LineTo, 3, -4, 0, kRed}), "LineTo(3, -4) [solid 2px RGB(255, 0, 0)]");
  EXPECT_EQ(ToString({GdiOp::SetPixel, 1, 2, RGB(0, 0, 9), kNoPen}),
            "SetPixel(1, 2) RGB(0, 0, 9) [no pen]");
  EXPECT_EQ(ToString({GdiOp::SelectObject, 0, 0, 0, kGrey}),
            "SelectObject [dot 1px RGB(120, 120, 120)]");
  EXPECT_EQ(ToString({GdiOp::BeginPaint, 0, 0, 0, kNoPen}), "BeginPaint");
}

}  // namespace
