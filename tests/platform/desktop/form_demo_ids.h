// Resource and control ids of the form demo, a test program of the emulated PC.
#define IDD_FORM 1
#define IDC_NAME 201
#define IDC_LOOP 202
#define IDC_TRACKS 203
#define IDC_DRIVE 204
#define IDC_RED 205
#define IDC_GREEN 206
#define IDC_OFF 207
#define IDC_LATER 208
#define IDC_TABS 209
#define IDC_VOLUME 210
#define IDC_DISCS 211
#define IDC_FILES 212
#define IDC_BALANCE 213
#define IDC_SPEED 214
#define IDC_SPEED_ARROWS 215
