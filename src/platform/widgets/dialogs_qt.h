#pragma once
// The message boxes and system dialogs through Qt Widgets (QMessageBox, QFileDialog, QPrintDialog,
// ...). The program installs them with setDialogs at its start.
#include "platform/dialogs.h"

#include <memory>

namespace platform {

std::unique_ptr<Dialogs> makeQtDialogs();

} // namespace platform
