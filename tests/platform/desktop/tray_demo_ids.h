// Resource ids of the tray demo, a test program of the emulated PC.
#define IDI_DEMO 1
#define IDB_PANEL 2
#define IDM_TRAY 3
#define IDS_TIP 4
#define ID_HELLO 101
#define ID_EXIT 102
#define ID_GRAYED 103
#define IDM_BAR 5
#define ID_HELP_CONTENTS 104
