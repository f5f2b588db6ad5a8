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
// The files the printing saved for the number `nummer` of a kind in its folder, whatever
// customer name and page they carry (named as Belegdatei names them: code, number, "_", ...,
// ".doc"), in page order; no other file.
QStringList Belegdateien(Belegtyp typ, const QString& nummer);
// Removes them before the pages of the document now stored under the number are saved, so that
// a number's files are only ever that document's (a backup played back may have voided an
// earlier one of the number). The notices of those that could not be removed, one each.
QStringList BelegdateienEntfernen(Belegtyp typ, const QString& nummer);

// Checks what every page of the sections needs (number, customer name, folder, file names,
// templates) before anything is stored. Gives the notice to `fragen` and returns the status text
// to show when something is wrong.
std::optional<QString> DruckPruefen(const Beleg& z, const std::vector<Belegtyp>& abschnitte,
                                    common::Rueckfragen& fragen);

// Prints one section: the files of its number go first (BelegdateienEntfernen), then every copy
// pass, every page; `vorDemDruck` runs before each page goes to the printer. False after a page could not be
// saved or printed (the message is shown; nothing more is to be printed or posted).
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
