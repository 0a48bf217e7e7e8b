// Resource and control identifiers of the program. The standard commands (IDOK, IDCANCEL,
// ID_HELP) are the window layer's (platform/window/types.h).
#pragma once

inline constexpr int IDD_FEEDER_DIALOG = 102;
inline constexpr int IDR_MAINFRAME = 128;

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
// What the page's notice says of its address: a heading, then a line per fault. {name} is the
// parameter, {value} the part at fault (quoted), {max} the largest count or length allowed,
// {length} a value's length and {count} the faults not listed.
inline constexpr unsigned IDS_PAGE_NOTICE = 19;
inline constexpr unsigned IDS_PAGE_NOT_A_NUMBER = 20;
inline constexpr unsigned IDS_PAGE_TEXT_AFTER_NUMBER = 21;
inline constexpr unsigned IDS_PAGE_NOT_A_COUNT = 22;
inline constexpr unsigned IDS_PAGE_NOT_A_SCALE = 23;
inline constexpr unsigned IDS_PAGE_EMPTY_RANGE = 24;
inline constexpr unsigned IDS_PAGE_NOT_A_RANGE = 25;
inline constexpr unsigned IDS_PAGE_RANGE_FROM_ZERO = 26;
inline constexpr unsigned IDS_PAGE_RANGE_BACKWARDS = 27;
inline constexpr unsigned IDS_PAGE_TAKES_NO_VALUE = 28;
inline constexpr unsigned IDS_PAGE_VALUE_TOO_LONG = 29;
inline constexpr unsigned IDS_PAGE_NAME_TOO_LONG = 30;
inline constexpr unsigned IDS_PAGE_UNKNOWN_NAME = 31;
inline constexpr unsigned IDS_PAGE_MORE = 32;
inline constexpr unsigned IDS_PAGE_PROGRESS = 33;  // while the address's start-up frames run
inline constexpr unsigned IDS_PAGE_HELP = 34;      // the page's help control, beside "F1"
inline constexpr unsigned IDS_PAGE_RESTART = 35;   // once ended: start again with its values
