// Resource and control identifiers of the program.
#pragma once

inline constexpr int IDD_FEEDER_DIALOG = 102;
inline constexpr int IDR_MAINFRAME = 128;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

inline constexpr int IDC_APPLY = 1000;
inline constexpr int IDC_SHOW_U = 1001;
inline constexpr int IDC_SHOW_UR = 1002;
inline constexpr int IDC_SHOW_UF = 1003;
inline constexpr int IDC_SHOW_US = 1004;
inline constexpr int IDC_SHOW_UB = 1005;
inline constexpr int IDC_DIRECTION = 1019;
inline constexpr int IDC_EDIT_UF = 1020;
inline constexpr int IDC_EDIT_UR = 1021;
inline constexpr int IDC_EDIT_PHASE = 1022;
inline constexpr int IDC_PAUSE = 1023;
inline constexpr int IDC_STEP = 1024;
inline constexpr int IDC_STATIC = -1;

inline constexpr unsigned ID_HELP = 0xE146;

// String resources: every text the program shows or announces, in each language's table
// (res/texts.h says how a text is added). The window layer's own texts (IDS_FAILED_TO_LAUNCH_HELP)
// are numbered in platform/window/string_table.h.
inline constexpr unsigned IDS_FEEDER_DIALOG = 1;  // the main window's caption
inline constexpr unsigned IDS_EXIT = 2;           // captions of the controls, in template order
inline constexpr unsigned IDS_APPLY = 3;
inline constexpr unsigned IDS_SHOW_U = 4;
inline constexpr unsigned IDS_SHOW_UR = 5;
inline constexpr unsigned IDS_SHOW_UF = 6;
inline constexpr unsigned IDS_SHOW_US = 7;
inline constexpr unsigned IDS_SHOW_UB = 8;
inline constexpr unsigned IDS_DIRECTION = 9;
inline constexpr unsigned IDS_PAUSE = 10;
inline constexpr unsigned IDS_PHASE_TEXT = 11;  // the static text beside the d field
inline constexpr unsigned IDS_STEP = 12;
inline constexpr unsigned IDS_ANIMATION_TEXT = 13;  // the static text of the whole dialog
inline constexpr unsigned IDS_EDIT_UF_NAME = 14;    // what assistive technology is told
inline constexpr unsigned IDS_EDIT_UR_NAME = 15;
inline constexpr unsigned IDS_DRAWING_NAME = 16;
inline constexpr unsigned IDS_DRAWING_DESCRIPTION = 17;
inline constexpr unsigned IDS_PAGE_ENDED = 18;  // the browser page's notices
