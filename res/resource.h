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
