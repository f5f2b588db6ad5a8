#pragma once
// Printing a stored document again from the Word files its printing saved: the files of a
// document key in its folder, in page order, and the order in which they are printed.
#include "platform/dialogs.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace belege::suche {

// The key of the saved files: the document key with "-" for "/" (RG0150/2007 gives RG0150-2007).
QString dateikennung(const QString& belegKennung);
// The folder of a key's files: the offers folder for "AB", the invoice folder otherwise.
QString nachdruckOrdner(const QString& kennung);

// Full paths of the files directly in `ordner` whose name begins with the key and ends in
// ".doc" (both without regard to case), sorted by their page number ("_Seite2" before
// "_Seite10"; a file without one first).
QStringList belegdateien(const QString& ordner, const QString& kennung);

// One print of one file, in the order of the reprint.
struct Druckschritt {
    QString datei;
    int drucke = 1;
};
// With several files and `sortieren`, one complete set per copy; otherwise each file as often as
// there are copies, one after the other.
std::vector<Druckschritt> druckfolge(const QStringList& dateien, int kopien, bool sortieren);

enum class Nachdrucklage { Gedruckt, KeineDatei, Abgebrochen, Fehler, Ungueltig };
// Prints the files of the key through the Word control: finds them, asks for the printer
// (`drucker` is the printer dialog), then opens, prints and closes each. Status texts go to
// `status`. Where files the program wrote for the key are not those of the document stored under
// it now (their register names another record line, or none: a backup played back, a print that
// did not end), nothing is printed: Ungueltig, with the reason in `grund`.
Nachdrucklage belegNachdrucken(const QString& kennung, bool sortieren,
                               const std::function<platform::PrintChoice()>& drucker,
                               const std::function<void(const QString&)>& status, QString* grund = nullptr);

} // namespace belege::suche
