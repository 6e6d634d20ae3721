// A drive for the CD-audio device's tests: a table of contents, a tray, and a record of what the device told
// it.
#pragma once

#include <functional>
#include <vector>

#include "platform/media/cd_audio.h"

namespace orvix::test {

class FakeCdDrive final : public CdAudioDrive {
  public:
    explicit FakeCdDrive(std::vector<Track> toc, uint32_t lead_out)
        : toc_(std::move(toc)), lead_out_(lead_out) {}

    char letter() const override { return 'E'; }
    bool tray_open() const override { return open_; }
    bool disc_present() const override { return !open_ && !toc_.empty(); }
    std::vector<Track> tracks() const override { return toc_; }
    uint32_t lead_out() const override { return lead_out_; }
    void open_tray() override {
        open_ = true;
        if (listener_) listener_();
    }
    void close_tray() override {
        open_ = false;
        if (listener_) listener_();
    }
    void set_audio_state(AudioState s) override { states.push_back(s); }
    void set_change_listener(std::function<void()> l) override { listener_ = std::move(l); }

    std::vector<AudioState> states;

  private:
    std::vector<Track> toc_;
    uint32_t lead_out_;
    bool open_ = false;
    std::function<void()> listener_;
};

// Three audio tracks of 1:00, 2:00 and 0:30 after the 2-second lead-in.
inline FakeCdDrive three_track_disc() {
    return FakeCdDrive({{1, true, 150}, {2, true, 150 + 4500}, {3, true, 150 + 4500 + 9000}},
                       150 + 4500 + 9000 + 2250);
}

}  // namespace orvix::test
