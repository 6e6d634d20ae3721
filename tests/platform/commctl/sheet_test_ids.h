// Resource and control ids of the property-sheet tests' pages.
#define IDD_GENERAL 1
#define IDD_SOUND 2
#define IDD_ADVANCED 3
#define IDD_BROKEN 4
#define IDS_CAPTION 10
#define IDS_ADVANCED 11
#define IDC_NAME 201
#define IDC_LOOP 202
#define IDC_VOLUME 203
#define IDC_MUTE 204
#define IDC_LEVEL 205
#define IDC_CACHE 206
#define HELP_VOLUME 7001
