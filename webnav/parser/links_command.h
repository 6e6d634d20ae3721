// `orvix links [--base URL] FILE...`: runs HTML files through one link parser, as the navigator would run
// the pages it visits, and prints the numbered links it ends up with.
//
// The files go through a single LinkTable one after the other, so everything the parser carries from page
// to page carries here too. The n-th --base is the URL of the n-th file and is set just before that file;
// files beyond the last --base keep the base they inherit. Output: one "N URL" line per link, in the order
// the links were added. Exit status 0 on success, 2 on bad usage or a file that cannot be read (nothing is
// printed then).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace orvix::webnav {

// args are the words after "links" on the command line.
int links_main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace orvix::webnav
