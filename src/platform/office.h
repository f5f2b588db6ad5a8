#pragma once
// The office program (LibreOffice) outside the Word control: whether Word pages can be printed
// here, and opening a template for the user to edit.
#include "platform/dialogs.h"

#include <QString>

namespace platform {

// Full path of soffice (or libreoffice), empty when none is installed.
QString officeProgram();

// Why Word pages cannot be printed as `choice` asks (no office program; no lp for a printer);
// empty when they can.
QString wordDruckHindernis(const PrintChoice& choice);

// Opens the Word template or document at `path` for editing in the office program: the absolute
// path is its one argument after "-o" (edit the template itself, not a new document from it), and
// the office program runs with a profile of its own in which macros are switched off. False when
// the file is missing or no office program could be started. `profileDir`: that profile (empty:
// a folder in the user's cache).
bool imOfficeBearbeiten(const QString& path, const QString& profileDir = {});

// The notice for a template or document imOfficeBearbeiten did not open: which file, what is
// missing (the office program not installed, or it could not be started) and what to install.
QString nichtBearbeitetMeldung(const QString& path);

// The settings file of that profile: macro security "very high" and macro execution disabled,
// other settings of the file kept.
QByteArray makroSperre(const QByteArray& registrymodifications);

} // namespace platform
