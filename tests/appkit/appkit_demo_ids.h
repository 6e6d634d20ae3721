// Ids of the appkit demo's resources (shared by its script and its code).
#pragma once

#define IDD_FORM 100
#define IDD_PANEL 101
#define IDC_NAME 201
#define IDC_COUNT 202
#define IDC_LOOP 203
#define IDC_RED 204
#define IDC_GREEN 205
#define IDC_OFF 206
#define IDC_TRACKS 207
#define IDC_DRIVE 208
#define IDC_PLAY 301
#define IDC_STOP 302
#define IDC_POWER 303
#define IDS_STOP_TIP 20
#define IDR_NOTES 300
#define ID_NOTE_STAMP 310
