#pragma once
// Rules of the editor's position rows that need no widget.
#include "belege/beleg.h"

#include <QString>

namespace belege {

// Geometry of the row grid in pixels: one pixel for 12 twips of the original layout.
inline constexpr int kZeilenAbstand = 25; // row pitch (305 twips)
inline constexpr int kFeldHoehe = 24;     // text boxes (285 twips)
inline constexpr int kKnopfHoehe = 21;    // labels, buttons and check boxes (255 twips)
struct Spaltenlage {
    int pos, lgNr, lgNrSuche, artNr, artNrSuche, s, b, e, g, mwst2, scroll;
};
inline constexpr Spaltenlage kSpalte{10, 50, 120, 160, 250, 290, 340, 720, 840, 970, 1000};
inline constexpr Spaltenlage kBreite{31, 61, 21, 81, 21, 41, 375, 111, 111, 21, 21};
inline constexpr int kRasterBreite = kSpalte.scroll + kBreite.scroll;
// 14 rows in view, the last one not quite whole.
inline constexpr int kRasterHoehe = 13 * kZeilenAbstand + 20;

// The five entry fields of a row, in tab order.
enum class Zeilenfeld { LGNr, ArtNr, S, B, E };

enum class Suchart { Keine, EAN, LagerNr, ArtikelNr };

// The lookup that leaving a field starts: a stock-number text of more than 6 characters not
// beginning with "#", or an article-number text of more than 8 characters, is an EAN code.
Suchart sucheBeimVerlassen(Zeilenfeld feld, const QString& text);
// The lookup Ctrl+Enter starts after moving on.
Suchart sucheBeiStrgEnter(Zeilenfeld feld);

// Caption of the position label of row k; the first row of a page after the first shows "*".
QString posText(int k, bool stern);

// Scroll maximum for a grid of `zeilen` rows (never below 0).
int scrollMaximum(int zeilen);

// The field that Enter moves to from `feld` (E has its own rule).
Zeilenfeld naechstesFeld(Zeilenfeld feld);

// Remaining characters of a description of `laenge` characters (47 at most).
int restZeichen(int laenge);

} // namespace belege

namespace belege {
// The number of a document that has none yet: "????/" and the year.
QString ohneNummer(const QString& jahr);
} // namespace belege
