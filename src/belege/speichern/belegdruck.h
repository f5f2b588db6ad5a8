#pragma once
// Printing a stored document through the Word templates: every page is made from a template of
// the data folder, filled from the editor state, saved as a Word document of its own and
// printed with its copies.
#include "belege/speichern/editorstand.h"
#include "common/rueckfragen.h"
#include "platform/dialogs.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace belege {

// The print sections that run, in their order, for the editor as the stores left it.
// `startArt` is the kind the run started with: delivery notes and invoices print only for a
// document entered as one.
std::vector<Belegtyp> Druckabschnitte(const Editorstand& z, int startArt);
// The documents of the sections as a person reads them: "Lieferschein LS0101/2026 und Rechnung
// RG0101/2026".
QString Abschnittsnamen(const Beleg& z, const std::vector<Belegtyp>& abschnitte);

// `Mehrseitendruck`: the template file name of page k (from 1) of K.
QString Seitenvorlage(Belegtyp typ, int seite, int seiten);
// The folder of the saved pages of a kind (RGPath or ABPath).
QString Belegordner(Belegtyp typ);
// The number a kind prints under: a delivery note's own number, else ABRGNR.
QString Drucknummer(Belegtyp typ, const Beleg& z);
// `Belegdatei`: full path of the saved page k of K.
QString Belegdatei(Belegtyp typ, const Beleg& z, int seite, int seiten);
// The register of the files the printing wrote for a number of a kind: a hidden file beside them
// in the kind's folder whose name no person gives (".RG0101-2026.belegwerk"), read and written by
// its exact name. It names the files and the stored record line they were made from; a person's
// file beside them, whatever its name, is never in it.
struct Dateiregister {
    // The fingerprint (Satzabdruck) of the stored record line the files were made from; empty
    // while pages are being written, or after a print that did not end: then they stand for no
    // stored document.
    QString satz;
    QStringList dateien; // names in the folder, in page order
};
QString Registerpfad(Belegtyp typ, const QString& nummer);
// None for a number without a register; `unlesbar` set (and none) for one that cannot be read.
std::optional<Dateiregister> RegisterLesen(Belegtyp typ, const QString& nummer, bool* unlesbar = nullptr);
// Replaced atomically; one that names no file goes.
bool RegisterSchreiben(Belegtyp typ, const QString& nummer, const Dateiregister& r);
// The fingerprint of a stored record line.
QString Satzabdruck(const QString& zeile);

// The program's own files of the number `nummer` of a kind now in its folder, found by their exact
// names, never by listing the folder: those its register names; for a number printed before the
// program kept registers, those named exactly as Belegdatei names the pages of a customer of
// `kunden` (the names stored records of the number give). Never a file only because its name
// begins with the number.
QStringList Belegdateien(Belegtyp typ, const QString& nummer, const QStringList& kunden = {});
// Removes them before new pages named `neu` are saved under the number, so that a number's files
// are only ever those of the document stored under it (a backup played back may have voided an
// earlier one of the number): first the register names them together with `neu`, made from no
// stored record yet, so that a program stopped at any point leaves no file of its own unnamed;
// then they go. The notices of those that could not be removed (or of a register that could not
// be read or written), one each; then nothing was removed.
QStringList BelegdateienEntfernen(Belegtyp typ, const QString& nummer, const QStringList& neu = {},
                                  const QStringList& kunden = {});
// What the notice of a program's file that could not be removed before a print says besides.
inline const QString kFruehereDatei =
    QStringLiteral("\nDas Programm hat sie beim Drucken eines früheren Belegs dieser Nummer geschrieben; "
                   "solange sie dort liegt, druckt die Vorschau der Belegsuche sie unter dieser Nummer. "
                   "Bitte prüfen Sie die Rechte im Ordner für Angebote / Rechnungen.");
// The names of the pages of a section as Belegdatei gives them, in page order.
QStringList Seitennamen(Belegtyp typ, const Beleg& z);

// Checks what every page of the sections needs (number, customer name, folder, file names,
// templates) before anything is stored. Gives the notice to `fragen` and returns the status text
// to show when something is wrong.
std::optional<QString> DruckPruefen(const Beleg& z, const std::vector<Belegtyp>& abschnitte,
                                    common::Rueckfragen& fragen);

// Prints one section: the program's files of its number go first (BelegdateienEntfernen), then
// every copy pass, every page; `vorDemDruck` runs before each page goes to the printer; after the
// last page the register names the pages as made from the section's stored record line
// (Editorstand::druckSaetze, else the record the editor state gives). False after a page could not
// be saved or printed (the message is shown; nothing more is to be printed or posted).
bool AbschnittDrucken(Editorstand& z, Belegtyp typ, const platform::PrintChoice& wahl,
                      int* pdfZaehler = nullptr, const std::function<void()>& vorDemDruck = {});
// Makes the pages of one section as AbschnittDrucken fills them and saves them under their names
// (the number's earlier files removed first), without printing and without a message: for a stored document
// whose print ended before its pages were made. The notice of the page that could not be saved, else none.
std::optional<QString> AbschnittAblegen(Editorstand& z, Belegtyp typ);

// Printing into a PDF file: the n-th printed page of a run goes to its own file ("Beleg.pdf",
// "Beleg_2.pdf", ...), so no page overwrites another.
QString pdfDateiNummer(const QString& datei, int n);

// The message and the status text after a page could not be printed; `grund` is the print
// service's own error text.
QString Druckfehlertext(const QString& grund);
inline const QString kDruckfehlerstatus =
    QStringLiteral("Probleme beim Drucken aufgetreten! - Druckvorgang abgebrochen!");

// The message and the status text after a page could not be saved.
QString Speicherfehlertext(Belegtyp typ);
QString Speicherfehlerstatus(Belegtyp typ);

} // namespace belege
