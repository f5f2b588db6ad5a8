#pragma once
// The message boxes and system dialogs through Qt Widgets (QMessageBox, QFileDialog, QPrintDialog,
// ...). The program installs them with setDialogs at its start.
#include "platform/dialogs.h"

#include <QFileDialog>
#include <QStringList>
#include <memory>

namespace platform {

std::unique_ptr<Dialogs> makeQtDialogs();

// The window a dialog belongs to: the window of `besitzer` where the caller names one, else the
// window it is opened from (forms::oeffnerVon), also right after another modal box closed, when
// no window is active yet: the one most recently active that is still shown.
QWidget* dialogBesitzer(const QWidget* besitzer);

// The files (one for every mode but ExistingFiles) or the folder chosen in the file dialog, shown
// for `eltern` and above the windows kept above all others; none when cancelled.
QStringList dateienWaehlen(QWidget* eltern, const QString& titel, const QString& ordner,
                           const QString& filter, QFileDialog::FileMode art, bool speichern = false);

} // namespace platform
