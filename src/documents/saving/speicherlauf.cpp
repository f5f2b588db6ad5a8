/*
 * Carries out one save-and-print run: it settles the print choice, shows the printer dialog, lets
 * the stores prepare their tables, writes these and prints the sections. The stores collect their
 * writes in a plan and change a copy of the editor's state, so the checks can still end the run
 * before the planned tables are saved. The caller's state takes over the copy after the last table
 * is saved. Only a run whose sections were all printed returns Nachbuchen, which lets the caller
 * go on to the posting.
 */
#include "documents/saving/speicherlauf.h"

#include "documents/saving/belegdruck.h"
#include "documents/saving/belegspeichern.h"
#include "platform/dialogs.h"
#include "platform/wordxchange.h"

#include <QFileInfo>

namespace documents {

using platform::MsgButtons;
using platform::MsgResult;

namespace {

// An existing file must be a writable regular file. One that does not exist yet passes if its
// folder is writable, since saving would create it there.
bool beschreibbar(const common::Table& t) {
    const QFileInfo datei(t.path());
    if (datei.exists())
        return datei.isFile() && datei.isWritable();
    const QFileInfo ordner(datei.absolutePath());
    return ordner.isDir() && ordner.isWritable();
}

} // namespace

// Applying it to its own result changes nothing, so the editor and the run can both call it: for
// kind 3 "1" becomes "3" and stays "3", while "9" and an empty text pass through.
QString druckwahlFuerArt(int art, const QString& dialogwahl) {
    switch (art) {
    case 0:
        return dialogwahl;
    case 3:
        // A stored delivery note is printed again as a delivery note only.
        return dialogwahl == QLatin1String("9") || dialogwahl.isEmpty() ? dialogwahl : QStringLiteral("3");
    case 4:
        return QStringLiteral("2");
    default:
        return QString();
    }
}

Laufende BelegSpeichernDrucken(Editorstand& e) {
    const int startArt = e.art;
    e.LFRGNr = druckwahlFuerArt(startArt, e.LFRGNr);

    e.GesamtbetragDrucken = false;
    if (startArt == 1)
        e.GesamtbetragDrucken =
            platform::MsgBox(QStringLiteral("Soll der Gesamtbetrag des Angebotes ausgedruckt werden?\n(Bei "
                                            "'Nein' werden keine Zwischensummen und kein Gesamtbetrag im "
                                            "Angebot aufgeführt)"),
                             MsgButtons::YesNo,
                             QStringLiteral("Gesamtbetrag im Angebot ausdrucken?")) == MsgResult::Yes;

    platform::word().QuitWord();

    // Asked before the stores run, so a cancel leaves the tables untouched. The "9" set below goes
    // back to the choice form through the editor.
    const platform::PrintChoice wahl = platform::dialogs().printDialog(1);
    int pdfSeiten = 0; // pages printed into PDF files so far in this run
    if (!wahl.accepted) {
        e.LFRGNr = QStringLiteral("9");
        e.druckwahlSchliessen = true;
        return Laufende::Abgebrochen;
    }
    // Set before the copy is made, so both states carry the kind, and later aborts hand it back as
    // well.
    e.BelegartBeimSpeichern = startArt;

    // The stores work on a copy; the editor takes it over once the tables are written.
    Editorstand z = e;
    Speicherplan plan;
    Stufe stufe = Stufe::Weiter;
    if (startArt == 0 || startArt == 3 || startArt == 4) {
        if (z.LFRGNr == QLatin1String("1") || z.LFRGNr == QLatin1String("3") ||
            z.artText == QLatin1String("Lieferschein"))
            stufe = LieferscheinSpeichern(z, plan);
        // With choice "1" both stores run, the delivery note first. They share `z`, so the invoice
        // sees what the first store changed, and it is skipped unless that store returned Weiter.
        if (stufe == Stufe::Weiter && (z.LFRGNr == QLatin1String("1") || z.LFRGNr == QLatin1String("2") ||
                                       z.artText == QLatin1String("Rechnung")))
            stufe = RechnungSpeichern(z, plan);
    } else if (startArt == 1) {
        stufe = AngebotSpeichern(z, plan);
    } else if (startArt == 2) {
        stufe = GutschriftSpeichern(z, plan);
    }
    // Just the four fields below leave the copy; anything else the stores changed in it is
    // dropped.
    if (stufe == Stufe::NummerEingeben) {
        // Nothing is stored; only the number box is opened for the first number.
        e.ABRGNR = z.ABRGNR;
        e.nummerGesperrt = z.nummerGesperrt;
        e.nummerFokus = z.nummerFokus;
        e.NewDatenbank = z.NewDatenbank;
        return Laufende::Abgebrochen;
    }
    if (stufe == Stufe::Ende)
        return Laufende::Abgebrochen;

    const std::vector<Belegtyp> abschnitte = Druckabschnitte(z, startArt);
    // An optional with a text means that printing cannot go ahead; checking here keeps a document
    // that cannot be printed from being stored.
    if (const auto fehler = DruckPruefen(z, abschnitte)) {
        e.setStatus(*fehler);
        return Laufende::Abgebrochen;
    }
    // All tables are tested before the first is saved. Otherwise, with two tables and the second
    // one read-only, the first would be written alone.
    for (const auto& s : plan.schreibungen) {
        if (!beschreibbar(s.tabelle)) {
            platform::MsgBox(QStringLiteral("Die Datei ") + s.tabelle.fileName() +
                             QStringLiteral(" kann nicht geschrieben werden!\nEs wurde nichts gespeichert."));
            return Laufende::Abgebrochen;
        }
    }

    for (auto& s : plan.schreibungen) {
        // Saving can still fail after the test. The run then ends before `e` takes over the copy,
        // and tables saved earlier in this loop stay written.
        if (!s.tabelle.save()) {
            platform::MsgBox(s.tabelle.errorMessage() + QStringLiteral("\nDruckvorgang abgebrochen!"));
            return Laufende::Abgebrochen;
        }
        if (!s.status.isEmpty())
            z.setStatus(s.status);
    }
    // The tables are written from here on, so the editor must get the matching numbers and flags
    // even if printing breaks off.
    e = z;

    e.setStatus(QStringLiteral("Vorlage öffnen"));
    // The sections share one printer choice and one count of PDF pages. If one fails, the document
    // stays stored but is not posted.
    for (Belegtyp typ : abschnitte)
        if (!AbschnittDrucken(e, typ, wahl, &pdfSeiten))
            return Laufende::Abgebrochen;
    return Laufende::Nachbuchen;
}

} // namespace documents
