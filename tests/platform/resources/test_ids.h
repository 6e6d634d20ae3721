// Ids of the tests' compiled resource script, shared with the test code.
#pragma once
#define IDB_PANEL 1
#define IDI_LAMP 2
#define IDS_GREETING 10
#define IDD_PANEL 100
#define IDC_LAMP 1001
