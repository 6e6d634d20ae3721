// The film-playing MCI devices and their video windows: "avivideo", "mpegvideo", "mpegvideocd" (with
// MCI_LOAD; a CD-i disc opened and loaded by its drive too), "ACTIVEMOVIE" and "CDIVideo" (a CD-i disc
// opened by its drive).
//
// Each open device reads its file (probed and decoded with FFmpeg's libraries, media_probe.h), plays it on
// the shared file-device commands in milliseconds, and owns a video window: a top-level window made on the
// opening thread, titled with the file's name, sized to the film, shown by a play, moved by MCI_PUT, retitled
// by MCI_WINDOW, its handle the status item MCI_DGV_STATUS_HWND. The window paints the picture of the moment
// it paints (never every frame): it is repainted when the play starts, pauses, stops or seeks, and, for a
// snapshot, through refresh(), so an hour of a playing film costs nothing until someone looks.
#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include "platform/media/mci.h"
#include "platform/media/wave.h"

namespace orvix {

inline constexpr uint32_t MCI_DEVTYPE_DIGITAL_VIDEO = 515;
inline constexpr uint32_t MCI_WHERE = 0x0843;
inline constexpr uint32_t MCI_DGV_STATUS_HWND = 0x4001;
inline constexpr uint32_t MCI_DGV_REALIZE_NORM = 0x10000;
inline constexpr uint32_t MCI_DGV_WINDOW_HWND = 0x10000;
inline constexpr uint32_t MCI_DGV_WINDOW_STATE = 0x40000;
inline constexpr uint32_t MCI_DGV_WINDOW_TEXT = 0x80000;
inline constexpr uint32_t MCI_DGV_RECT = 0x10000;
inline constexpr uint32_t MCI_DGV_PUT_WINDOW = 0x40000;
inline constexpr uint32_t MCI_DGV_WHERE_WINDOW = 0x40000;

// MCI_PUT and MCI_WHERE: a rectangle as left, top, width and height.
struct MciDgvRectParms {
    uintptr_t dwCallback = 0;
    Rect rc;
};
struct MciDgvWindowParms {
    uintptr_t dwCallback = 0;
    Hwnd hWnd = 0;
    uint32_t nCmdShow = 0;
    const char* lpstrText = nullptr;
};

// The class of the devices' windows.
inline constexpr const char* kVideoWindowClass = "OrvixVideo";

// The video windows of the PC, for repainting the playing ones before a snapshot.
class VideoWindows {
  public:
    // Invalidates every visible window of a playing film; the owners' loops then paint the current picture.
    void refresh();

  private:
    friend class VideoDevices;
    Machine* machine_ = nullptr;
    std::set<Hwnd> playing_;
};

// Registers the device types and the window class; films are read through the sound system's reader, and
// their sound goes into its recording when the run is recorded.
std::shared_ptr<VideoWindows> install_video(MciSystem& mci, SoundSystem& sound);

}  // namespace orvix
