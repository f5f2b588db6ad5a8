#pragma once
// The document printed through the rich-text template Belegvorlage.rtf of the data folder
// instead of the Word templates: page by page, 17 rows a page, each page through the printer
// dialog. Saves nothing and books nothing.
#include "documents/editor/zeilenregeln.h"

#include <QString>
#include <functional>
#include <utility>
#include <vector>

class ABRGForm;

namespace platform {
class RichText;
}

namespace documents {

inline constexpr const char* kBelegvorlageRtf = "Belegvorlage.rtf";

// The editor's document as the printout reads it.
struct RtfBeleg {
    QString artText; // the kind list's selected entry ("Rechnung", ...)
    QString KDNr, Anrede, KDName, Ansprechpartner, Straße, PLZ, Wohnort;
    QString ABRGNR, LieferscheinNr, UnsereZeichen, IhreZeichen, Datum;
    std::vector<Zeileninhalt> Zeilen;
    QString Gesamt, MWST, MWST2, Betrag;
    QString Label28, Label29; // the VAT rates as shown ("19%")
    QString Zahlungsweise, Text1, Text2;
};

using Platzhalterwerte = std::vector<std::pair<QString, QString>>;

// The number (from 1) of the last row with any text, 0 for none.
int rtfZeilenzahl(const std::vector<Zeileninhalt>& zeilen);
// Pages of 17 rows, rounded up: none for a document without a used row.
int rtfSeitenzahl(int zeilenzahl);

// Every page's placeholders with their values, in the order they are replaced: head, page and
// carry-over, sender, rows 1 to 17 (L, A, S, B, E, G each), total and the rest. The sender
// values come from the settings.
std::vector<Platzhalterwerte> belegRtfSeiten(const RtfBeleg& beleg);

// Loads the template afresh for every page, fills it and prints it once per chosen copy.
// Status texts go to `status`. False when the template cannot be loaded (after its message)
// or the printer dialog is cancelled; the pages before stay printed.
bool BelegDruckenRTF(const RtfBeleg& beleg, platform::RichText& text,
                     const std::function<void(const QString&)>& status);

// ---- The document editor ----
RtfBeleg rtfBeleg(const ABRGForm& editor);
// The editor's document through the template; status texts in the editor's status bar.
bool BelegDruckenRTF(ABRGForm& editor);

} // namespace documents
