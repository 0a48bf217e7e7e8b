// The small dialog the window layer's tests run: a push button, two check boxes, an edit field,
// a static text, a push button without a tab stop and Cancel.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/dialog_template.h"
#include "platform/window/winapp.h"
#include "platform/window/wnd.h"
#include "res/resource.h"

namespace probe {

constexpr int kTemplateId = 500;
constexpr int kPressId = 100;
constexpr int kBoxId = 101;
constexpr int kEditId = 102;
constexpr int kNoTabButtonId = 103;
constexpr int kBox2Id = 104;
constexpr int kLabelId = -1;

constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
// The static text asks for a tab stop, which a static text never is.
constexpr DialogItemTemplate kItems[] = {
    {kPressId, ControlKind::PushButton, "Press", 4, 80, 40, 14, kButton},
    {kBoxId, ControlKind::AutoCheckBox, "Box", 50, 80, 40, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
    {kEditId, ControlKind::Edit, "", 96, 80, 40, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {kLabelId, ControlKind::StaticText, "Label", 4, 100, 40, 10, SS_LEFT | WS_GROUP | WS_TABSTOP},
    {kNoTabButtonId, ControlKind::PushButton, "NoTab", 50, 100, 40, 14, BS_PUSHBUTTON},
    {kBox2Id, ControlKind::AutoCheckBox, "Box 2", 96, 100, 40, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
    {IDCANCEL, ControlKind::PushButton, "Cancel", 140, 120, 40, 14, kButton},
};
// 200 x 150 dialog units: a 300 x 244 pixel client area; the controls start at y = 130.
inline const DialogTemplate kTemplate{
    kTemplateId, "Проба окна", 0, 0, 200, 150, WS_POPUP | WS_CAPTION, 0, 8, "MS Shell Dlg", kItems};
inline const DialogTemplate* const kTemplates[] = {&kTemplate};
constexpr RECT kClient{0, 0, 300, 244};

// Fills the client area with colour, one line a row, through the paint's context.
inline void FillClient(CPaintDC& dc, CDC& context, COLORREF colour) {
  CPen pen;
  dc.CreatePen(pen, PS_SOLID, 1, colour);
  context.SelectObject(&pen);
  for (int y = kClient.top; y < kClient.bottom; ++y) {
    context.MoveTo(kClient.left, y);
    context.LineTo(kClient.right, y);
  }
  dc.DeleteObject(pen);
}

struct HelpCall {
  std::string file;
  UINT command;
  DWORD data;
};

// A test with the probe dialog registered, and a help launcher that records what it is asked
// and succeeds as launcherSucceeds says.
class ProbeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearDialogTemplates();
    RegisterDialogTemplates(kTemplates);
    previousLauncher_ = SetHelpLauncher([this](const std::string& file, UINT command, DWORD data) {
      helpCalls.push_back(HelpCall{file, command, data});
      return launcherSucceeds;
    });
  }
  void TearDown() override {
    SetHelpLauncher(previousLauncher_);
    ClearDialogTemplates();
  }

  std::vector<HelpCall> helpCalls;
  bool launcherSucceeds = true;

 private:
  HelpLauncher previousLauncher_;
};

}  // namespace probe
