/*
 * Answers a string id with its text, trying the resource library first and the program's own
 * copies second. load_text is the full path, while builtin_text skips the library and searches the
 * constant table, then the key maps. Nothing is cached, so each call to load_text asks the library
 * again.
 */
#include "webnav/texts.h"

#include <array>
#include <utility>

#include "platform/core/system.h"
#include "webnav/key_map.h"

namespace orvix::webnav {

namespace {

// The view refers to a string literal, so what builtin_text returns from the table stays valid for
// the whole run.
struct Text {
    int id;
    std::string_view text;
};

// Searched from the top, so of two rows with the same id only the first would be found. The order
// of rows is otherwise free. The "%s" in a message is returned as it stands, for the caller to
// fill in.
constexpr Text kTexts[] = {
    {kStrProgramName, "Orvix Web"},
    {kStrMessageTitle, "Orvix Web"},
    {kStrTypeUsed, "typeUsed"},
    {kStrNTimeout, "NTimeout"},
    {kStrNumericNavigation, "NumericNavigation"},
    {kStrPrevP, "PrevP"},
    {kStrExitXBrowser, "ExitXBrowser"},
    {kStrMethod, "method"},
    {kStrServer, "server"},
    {kStrServerPath, "serverPath"},
    {kStrAppName, "AppName"},
    {kStrFrame01, "Frame01"},
    {kStrFrame02, "Frame02"},
    {kStrXCaption, "xCaption"},
    {kStrKeymap, "Keymap"},
    {kStrLang, "Lang"},
    {kStrNoResourceLibrary, "X- RCDLL "},
    {kStrRegisterFailed, "Fail to register application."},
    {kStrUseNextBrowser, "Unable to start %s.\nUse next browser?"},
    {kStrBrowserBusy,
     "Manual Intervention Required.\n\nBrowser is busy. Please wait for browser and try again."},
    {kStrNoBrowser,
     "Unable to connect to browsers.\nEnsure that the browser's path is correct and try again.\n"},
    {kStrNoNetscapeLinks, "Cannot navigate netscape hyperlinks."},
    {kStrDefaultBrowserName, "browser"},
    {kStrVerboseSetFirst, "SetFirst"},
    {210, "Web"},
    {211, "Enter"},
    {212, "Home"},
    {213, "Save As"},
    {214, "Print"},
    {215, "Back"},
    {216, "Forward"},
    {217, "Page Up"},
    {218, "Page Down"},
    {219, "Reload"},
    {220, "Cancel"},
    {221, "."},
    {222, "."},
    {223, "."},
    {224, "."},
    {225, "."},
    {226, "."},
    {227, "."},
    {228, "."},
    {229, "."},
    {230, "."},
    {231, "Up"},
    {232, "Down"},
    {233, "Left"},
    {234, "Right"},
    {235, "Menu"},
    {236, "Play"},
    {237, "Stop"},
    {238, "Shift"},
    {340, "English"},
    {341, "French"},
    {342, "Italian"},
    {343, "German"},
    {344, "Spanish"},
    {345, "Dutch"},
    {346, "Portuguese (Brazilian)"},
    {347, "Japanese"},
    {348, "Chinese"},
    {349, "Korean"},
};

}  // namespace

std::string_view builtin_text(int id) {
    for (const Text& t : kTexts) {
        if (t.id == id) return t.text;
    }
    // Reached only for ids without a row above; a row that used a key map's id would hide that
    // map.
    return builtin_key_map(id);
}

std::string load_text(ModuleHandle library, int id) {
    if (library != 0) {
        std::array<char, 512> buffer{};
        int n = sys().modules().load_string(library, id, buffer.data(), static_cast<int>(buffer.size()));
        // A count of 0 or less means the library gave no text, so an empty string there also falls
        // back to the built-in one. The count sets the length of the copy, which is needed because
        // the buffer ends with this block.
        if (n > 0) return std::string(buffer.data(), static_cast<size_t>(n));
    }
    return std::string(builtin_text(id));
}

}  // namespace orvix::webnav
