// Resource and control ids of the browse demo, a test program of the emulated PC.
#define IDD_BROWSE 1
#define IDC_COMMAND 301
#define IDC_CMDNAME 302
#define IDC_BROWSE 303
#define IDS_FILTER 3101
#define IDS_BROWSE_TITLE 3302
