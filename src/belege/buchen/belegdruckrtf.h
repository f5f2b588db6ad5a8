#pragma once
// The document printed through the rich-text template Belegvorlage.rtf of the data folder
// instead of the Word templates: page by page, 17 rows a page, each page through the printer
// dialog. Saves nothing and books nothing.
#include "belege/beleg.h"

#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace platform {
class RichText;
}

namespace belege {

inline constexpr const char* kBelegvorlageRtf = "Belegvorlage.rtf";

using Platzhalterwerte = std::vector<std::pair<QString, QString>>;

// The number (from 1) of the last row with any text, 0 for none.
int rtfZeilenzahl(const std::vector<Zeileninhalt>& zeilen);
// Pages of 17 rows, rounded up: none for a document without a used row.
int rtfSeitenzahl(int zeilenzahl);

// Every page's placeholders with their values, in the order they are replaced: head, page and
// carry-over, sender, rows 1 to 17 (L, A, S, B, E, G each), total and the rest. The sender
// values come from the settings.
std::vector<Platzhalterwerte> belegRtfSeiten(const Beleg& beleg);

// Loads the template afresh for every page, fills it and prints it once per chosen copy.
// Status texts go to `status`. False when the template cannot be loaded (after its message),
// the printer dialog is cancelled or a print job fails (after its message); the pages before
// stay printed.
bool BelegDruckenRTF(const Beleg& beleg, platform::RichText& text,
                     const std::function<void(const QString&)>& status);

} // namespace belege
