/*
 * Runs the deck as a single copy and describes the program and its resource library to the
 * platform. init_instance counts the copy, loads the library and stays inside the modal panel
 * until it ends; exit_instance then undoes the count and the load.
 */
#include "deck/deck_app.h"

#include <atomic>
#include <cassert>

#include "deck/deck_ids.h"
#include "deck/deck_panel.h"
#include "deck/mdeck.h"
#include "service/rclkapi.h"

namespace orvix {
const ResourceSet& mdeckres_resources();  // written by orvix-rc from mdeckres.rc
}

namespace orvix::deck {

bool DeckApp::init_instance() {
    live_copies_ = static_cast<int32_t*>(sys().modules().shared_section(kExeName, sizeof(int32_t)));
    assert(live_copies_);
    // The block starts zeroed, so it counts live copies; the first copy sees 0 before its own.
    if (std::atomic_ref<int32_t>(*live_copies_).fetch_add(1) != 0) return false;

    library_ = sys().modules().load_library(kResourceLibrary);
    if (!library_) return false;
    set_resources(library_);
    set_title(load_string(kStrErrorCaption));

    DeckPanel panel;
    panel.do_modal();
    return false;
}

int DeckApp::exit_instance() {
    // A refused second copy has counted itself too, so it must also subtract; clearing the pointer
    // keeps a repeated call from subtracting twice.
    if (live_copies_) std::atomic_ref<int32_t>(*live_copies_).fetch_sub(1);
    live_copies_ = nullptr;
    if (library_) sys().modules().free_library(library_);
    library_ = 0;
    return appkit::App::exit_instance();
}

Program mdeck_program() {
    Program program{kExeName, kProgramName, "C:\\ORVIX", {rclk::kLibraryName}, appkit::app_entry<DeckApp>()};
    program.media_player = true;
    return program;
}

Library mdeckres_library() {
    Library lib;
    lib.name = kResourceLibrary;
    lib.install_dir = "C:\\ORVIX";
    // The empty owner makes this pointer non-owning: the resource set is never deleted through it.
    lib.resources = std::shared_ptr<const ResourceSet>(std::shared_ptr<void>(), &mdeckres_resources());
    return lib;
}

}  // namespace orvix::deck
