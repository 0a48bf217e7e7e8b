// Resource and control identifiers of the program. The standard commands (IDOK, IDCANCEL,
// ID_HELP) are the window layer's (platform/window/types.h).
#pragma once

inline constexpr int IDD_FEEDER_DIALOG = 102;
inline constexpr int IDD_LINE_DIALOG = 103;  // the line window, beside the main dialog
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

// The line window's controls: the texts of its numbers, top to bottom, and the speed boxes,
// slowest first (model/animation_speed.h's order).
inline constexpr int IDC_LINE_REFLECTION = 1030;
inline constexpr int IDC_LINE_MAGNITUDE = 1031;
inline constexpr int IDC_LINE_POINT = 1032;
inline constexpr int IDC_LINE_INSTANT = 1033;
inline constexpr int IDC_LINE_THRESHOLD = 1034;
inline constexpr int IDC_LINE_STATE = 1035;
inline constexpr int IDC_LINE_IN_USE = 1036;
inline constexpr int IDC_SPEED_1_8 = 1040;
inline constexpr int IDC_SPEED_1_4 = 1041;
inline constexpr int IDC_SPEED_1_2 = 1042;
inline constexpr int IDC_SPEED_1 = 1043;
inline constexpr int IDC_SPEED_2 = 1044;

// Commands without a control: the key that opens the line window.
inline constexpr int ID_VIEW_LINE = 32771;

// String resources: every text the program shows or announces, in each language's table
// (res/texts.h says how a text is added). The window layer's own texts (IDS_FAILED_TO_LAUNCH_HELP)
// are numbered in platform/window/winapp.h.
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
inline constexpr unsigned IDS_PAGE_PROGRESS = 33;    // while the address's start-up frames run
inline constexpr unsigned IDS_PAGE_HELP = 34;        // the page's help control, beside "F1"
inline constexpr unsigned IDS_PAGE_CLOSE_HELP = 76;  // the close button of the page's help panel
inline constexpr unsigned IDS_PAGE_RESTART = 35;     // once ended: start again with its values
inline constexpr unsigned IDS_PAGE_NOT_A_COLOUR = 36;
inline constexpr unsigned IDS_PAGE_NOT_A_SPEED = 37;
// The line window: its caption, what assistive technology is told of its picture, the captions
// of the speed control and the texts of the numbers. {name} fields are filled in by
// dialog/line_texts.cpp, which says what each stands for.
inline constexpr unsigned IDS_LINE_DIALOG = 40;
inline constexpr unsigned IDS_LINE_DRAWING_NAME = 41;
inline constexpr unsigned IDS_LINE_DRAWING_DESCRIPTION = 42;
inline constexpr unsigned IDS_SPEED_TEXT = 43;
inline constexpr unsigned IDS_SPEED_1_8 = 44;
inline constexpr unsigned IDS_SPEED_1_4 = 45;
inline constexpr unsigned IDS_SPEED_1_2 = 46;
inline constexpr unsigned IDS_SPEED_1 = 47;
inline constexpr unsigned IDS_SPEED_2 = 48;
inline constexpr unsigned IDS_LINE_REFLECTION = 49;
inline constexpr unsigned IDS_LINE_LOAD_GIVES_ENERGY = 50;
inline constexpr unsigned IDS_LINE_MAGNITUDE = 51;
inline constexpr unsigned IDS_LINE_POINT = 52;
inline constexpr unsigned IDS_LINE_POINT_NO_NODE = 53;
inline constexpr unsigned IDS_LINE_INSTANT = 54;
inline constexpr unsigned IDS_LINE_THRESHOLD_WITHIN = 55;
inline constexpr unsigned IDS_LINE_THRESHOLD_BELOW = 56;
inline constexpr unsigned IDS_LINE_THRESHOLD_ABOVE = 57;
inline constexpr unsigned IDS_LINE_THRESHOLD_NOT_POSITIVE = 58;
inline constexpr unsigned IDS_LINE_THRESHOLD_NOT_A_NUMBER = 59;
inline constexpr unsigned IDS_LINE_STATE_WALK = 60;
inline constexpr unsigned IDS_LINE_STATE_TIME = 61;
inline constexpr unsigned IDS_LINE_IN_USE = 62;
inline constexpr unsigned IDS_LINE_FIELD_READ = 63;
inline constexpr unsigned IDS_LINE_FIELD_PARTLY_READ = 64;
inline constexpr unsigned IDS_LINE_FIELD_NOT_READ = 65;
inline constexpr unsigned IDS_LINE_FIRST = IDS_LINE_DIALOG;  // the line window's texts
inline constexpr unsigned IDS_LINE_LAST = IDS_LINE_FIELD_NOT_READ;
// The page's link to its picture: the control, what it says once the link is copied (or when
// the link cannot carry the picture exactly), and the label of the link shown for copying by
// hand where the browser refuses the clipboard.
inline constexpr unsigned IDS_PAGE_COPY_LINK = 70;
inline constexpr unsigned IDS_PAGE_LINK_COPIED = 71;
inline constexpr unsigned IDS_PAGE_LINK_NOT_EXACT = 72;
inline constexpr unsigned IDS_PAGE_LINK_BY_HAND = 73;
// The page's control that shows and hides the line window, and what the notice says of a
// ?line that is neither 0 nor 1.
inline constexpr unsigned IDS_PAGE_LINE = 74;
inline constexpr unsigned IDS_PAGE_NOT_A_SWITCH = 75;
inline constexpr unsigned IDS_PAGE_LINK_FIRST = IDS_PAGE_COPY_LINK;
inline constexpr unsigned IDS_PAGE_LINK_LAST = IDS_PAGE_NOT_A_SWITCH;
