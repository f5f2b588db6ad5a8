#pragma once
// Print jobs through QPrinter and QPainter (Qt PrintSupport). The program installs them with
// setPrinting at its start.
#include "platform/printjob.h"

#include <memory>

namespace platform {

std::unique_ptr<Printing> makeQtPrinting();

} // namespace platform
