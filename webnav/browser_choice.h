// Choosing the browser: first one of the listed browsers that already answers on DDE, then, in list order,
// one that can be started and answers within 30 attempts.
//
// Rules kept:
// - entries are visited in "typeUsed" order; an entry whose key cannot be opened is skipped;
// - "Use next browser?" is asked once, just before the second visited entry of the starting pass;
// - a started browser that did not lead to a connection is terminated;
// - a connecting entry whose "method" is not 1 to 4 gives no driver either.
#pragma once

#include <memory>

#include "webnav/browser_driver.h"

namespace orvix::webnav {

class DdeLink;

struct BrowserChoice {
    std::unique_ptr<BrowserDriver> driver;  // null: no browser
    int method = 4;                         // "method" of the last entry visited
};

BrowserChoice choose_browser(DriverHost& host);

}  // namespace orvix::webnav
