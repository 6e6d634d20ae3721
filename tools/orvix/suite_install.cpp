#include "tools/orvix/suite_install.h"

#include "platform/core/machine.h"

namespace orvix {

void install_suite_programs(Machine&) {
    // The suite's programs register here as they are built.
}

}  // namespace orvix
