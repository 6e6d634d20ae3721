// DeckApp: the deck's application object. It admits one copy at a time (a counter in memory shared by every
// copy; a second copy ends without a word), takes its texts, template and icon from "mdeckres.dll" (a
// missing library ends the program silently), and runs the panel modally; when the panel ends, so does
// the program. The counter is always given back on the way out, so a later copy starts normally.
#pragma once

#include <cstdint>

#include "appkit/app.h"

namespace orvix::deck {

class DeckApp : public appkit::App {
  public:
    bool init_instance() override;
    int exit_instance() override;

  private:
    int32_t* live_copies_ = nullptr;
    ModuleHandle library_ = 0;
};

}  // namespace orvix::deck
