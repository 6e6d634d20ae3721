// Resource and control ids of the sheet demo, a test program of the emulated PC.
#define IDD_SD_GENERAL 1
#define IDD_SD_SPEED 2
#define IDS_SD_CAPTION 10
#define IDS_SD_GENERAL 11
#define IDS_SD_SPEED 12
#define IDC_SD_NAME 301
#define IDC_SD_LOOP 302
#define IDC_SD_DRIVE 303
#define IDC_SD_SPEED 311
#define IDC_SD_ARROWS 312
