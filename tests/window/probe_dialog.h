// The small dialog the window layer's tests run: a push button, two check boxes, an edit field,
// a static text, a push button without a tab stop and Cancel, with its texts in Russian (the
// program's own language) and English. English lacks a caption; only English has the help
// failure text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/texts/string_table.h"
#include "platform/window/dialog_template.h"
#include "platform/window/winapp.h"
#include "platform/window/wnd.h"
#include "res/resource.h"
#include "tests/texts/scoped_user_languages.h"

namespace probe {

constexpr int kTemplateId = 500;
constexpr int kPressId = 100;
constexpr int kBoxId = 101;
constexpr int kEditId = 102;
constexpr int kNoTabButtonId = 103;
constexpr int kBox2Id = 104;
constexpr int kLabelId = -1;

enum : UINT {
  kTitleText = 1,
  kPressText,
  kBoxText,
  kLabelText,
  kNoTabText,
  kBox2Text,
  kCancelText
};

constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
// The static text asks for a tab stop, which a static text never is.
constexpr DialogItemTemplate kItems[] = {
    {kPressId, ControlKind::PushButton, kPressText, 4, 80, 40, 14, kButton},
    {kBoxId, ControlKind::AutoCheckBox, kBoxText, 50, 80, 40, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
    {kEditId, ControlKind::Edit, 0, 96, 80, 40, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {kLabelId, ControlKind::StaticText, kLabelText, 4, 100, 40, 10,
     SS_LEFT | WS_GROUP | WS_TABSTOP},
    {kNoTabButtonId, ControlKind::PushButton, kNoTabText, 50, 100, 40, 14, BS_PUSHBUTTON},
    {kBox2Id, ControlKind::AutoCheckBox, kBox2Text, 96, 100, 40, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
    {IDCANCEL, ControlKind::PushButton, kCancelText, 140, 120, 40, 14, kButton},
};
// 200 x 150 dialog units: a 300 x 244 pixel client area; the controls start at y = 130.
inline const DialogTemplate kTemplate{
    kTemplateId, kTitleText, 0, 0, 200, 150, WS_POPUP | WS_CAPTION, 0, 8, "MS Shell Dlg", kItems};
inline const DialogTemplate* const kTemplates[] = {&kTemplate};

constexpr StringResource kRussianStrings[] = {
    {kTitleText, "Проба окна"}, {kPressText, "Press"}, {kBoxText, "Box"},
    {kLabelText, "Label"},      {kNoTabText, "NoTab"}, {kBox2Text, "Box 2"},
    {kCancelText, "Cancel"},
};
constexpr StringResource kEnglishStrings[] = {
    {kTitleText, "Window probe"},
    {kPressText, "Push"},
    {kBoxText, "Tick"},
    {kLabelText, "Text"},
    {kNoTabText, "No tab stop"},
    {kCancelText, "Close"},
    {IDS_FAILED_TO_LAUNCH_HELP, "The help viewer did not start."},
};
inline const StringTable kRussian{"ru", kRussianStrings};
inline const StringTable kEnglish{"en", kEnglishStrings};
inline const StringTable* const kStringTables[] = {&kRussian, &kEnglish};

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
    SetDialogTemplates({});
    SetDialogTemplates(kTemplates);
    RegisterStringTables(kStringTables);
    previousLauncher_ = SetHelpLauncher([this](const std::string& file, UINT command, DWORD data) {
      helpCalls.push_back(HelpCall{file, command, data});
      return launcherSucceeds;
    });
  }
  void TearDown() override {
    SetHelpLauncher(previousLauncher_);
    SetDialogTemplates({});
    ClearStringTables();
  }

  // The probe's texts as a user whose first language is Russian sees them.
  const ScopedUserLanguages russian_{{"ru-RU"}};

  std::vector<HelpCall> helpCalls;
  bool launcherSucceeds = true;

 private:
  HelpLauncher previousLauncher_;
};

}  // namespace probe
