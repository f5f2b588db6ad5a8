#pragma once
// List printing: every tabular printout of the program (stock list, search results, document
// lists, open documents, minimum stock, article master) goes through this one mechanism.
//
//   Spaltenformat  "^15|^18|2|40|2|>20": per column an optional alignment sign ("^" centred,
//                  ">" right, "<" or none left) and its width in millimetres; columns follow
//                  each other without gaps, narrow columns with empty cells serve as gaps.
//   TextEinpassen  cuts or pads one cell text to its column, measured with the printer's font.
//   ZeileDrucken   prints one row ("LGNr|ArtNr||Bezeichnung") along a format at a left edge,
//                  then begins a new page when the row stood at 280 mm or lower; a number is
//                  never cut: one wider than its column is printed whole in a smaller size.
//   Listendruck    the frame: data first, printer dialog "Drucken", one print job per copy with
//                  bold 12-point title lines, a bold header row, the rows and a bold row
//                  "Gesamt:", then the closing status text (or "Drucken abgebrochen.").
//   Druckerdialog  the printer dialog alone (for printouts that draw rich text themselves).
//
// How a caller prints a list (no Qt window needed; the window shows the status afterwards):
//
//   common::Liste liste;
//   liste.titel = {QStringLiteral("LAGERBESTAND vom ") + common::Listendatum() + " - "
//                  + common::Listenzeit() + " Uhr"};
//   auto& teil = liste.abschnitt(QStringLiteral("^15|^18|2|40|2|>20|2|>20|2|>20|2|^18|^25"),
//                                QStringLiteral("LGNr|ArtNr||Bezeichnung||EK(Netto)||..."));
//   common::Summe ek, vk, brutto;                   // exact sums, rounded when written
//   for (const auto& a : artikel) {                  // read and sorted before printing
//       teil.zeilen << a.lgnr + "|" + a.artnr + "||" + a.bezeichnung + "||" + ...;
//       ek.add(a.ek); vk.add(a.vk); brutto.add(a.brutto);
//   }
//   liste.gesamt = common::Gesamtzeile{72, QStringLiteral("15|>20|2|>20|2|>20"),
//                                      {ek.text(), {}, vk.text(), {}, brutto.text()}};
//   liste.fertigText = QStringLiteral("Suchergbnis wurde ausgedruckt.");
//   const common::Listenergebnis e = common::Listendruck(liste);
//   statusTextSetzen(e.status);  // the window's status panel; e.art: printed, cancelled or failed
//
// Rows at 20 mm (article search result): liste.titelXMm = liste.zeilenXMm = 20; rows in 9 point
// (document lists): liste.zeilenPunkt = 9. Several sections (open documents per kind): add
// Listenabschnitt values with an `ueberschrift` each.
#include "common/amount.h"
#include "platform/dialogs.h"
#include "platform/printjob.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <optional>
#include <vector>

namespace common {

enum class Ausrichtung { Links, Mitte, Rechts };

// One column of a format: alignment and width in whole millimetres.
struct Spalte {
    Ausrichtung ausrichtung = Ausrichtung::Links;
    int breiteMm = 0;
    bool operator==(const Spalte&) const = default;
};

// One token of a format ("^15", ">20", "<30", "40", ""): the width is the number at the start
// of the rest (digits with an optional "."; anything after it ignored; none counts as 0), rounded
// to whole millimetres with halves to the even number.
Spalte SpalteLesen(QStringView token);

// A column format: tokens separated by "|"; token k describes column k. An empty text has no
// columns. Built from its text, so a caller may pass the text where a format is expected.
class Spaltenformat {
public:
    Spaltenformat() = default;
    Spaltenformat(const QString& text); // NOLINT: the text is the format
    Spaltenformat(const char* text) : Spaltenformat(QString::fromUtf8(text)) {}

    const QString& text() const { return text_; }
    const QStringList& tokens() const { return tokens_; }
    const std::vector<Spalte>& spalten() const { return spalten_; }
    int anzahl() const { return int(spalten_.size()); }
    // Sum of all widths.
    int breiteMm() const;
    // Where column k (from 0) begins when the first column begins at xMm.
    int spaltenAnfangMm(int xMm, int k) const;

private:
    QString text_;
    QStringList tokens_;
    std::vector<Spalte> spalten_;
};

// The printer as the list printing sees it: a print job plus its current position (x, y in
// millimetres) and font. Printing on a line moves x to the end of the text; ending the line
// puts x back to 0 and y one line of the current font further down.
class Listendrucker {
public:
    explicit Listendrucker(platform::PrintJob& job) : job_(job) {}

    platform::PrintJob& job() { return job_; }
    double x() const { return x_; }
    double y() const { return y_; }
    void setX(double xMm) { x_ = xMm; }
    void setY(double yMm) { y_ = yMm; }
    void abwaerts(double mm) { y_ += mm; }

    const platform::PrintFont& schrift() const { return font_; }
    void setSchrift(const platform::PrintFont& font);
    void setGroesse(double punkte);
    void setFett(bool fett);

    // Width of a text in the current font, millimetres.
    double breite(const QString& text);
    // Prints at the current position and stays on the line. A line break inside the text ends
    // the line there. An empty text prints nothing.
    void drucke(const QString& text);
    // Ends the line (x = 0, y one line further down).
    void zeilenende();
    // Prints the text, then ends the line.
    void druckeZeile(const QString& text);
    void neueSeite();

private:
    platform::PrintJob& job_;
    platform::PrintFont font_;
    double x_ = 0;
    double y_ = 0;
};

// The cell text as it is printed in the column of `token`: cut until it fits, padded with
// leading blanks (">") or blanks on both sides ("^") until it is at least as wide as the column,
// trailing blanks removed. Measured with the printer's current font.
QString TextEinpassen(Listendrucker& drucker, const QString& text, QStringView token);
// The same with the column read beforehand.
QString TextEinpassen(Listendrucker& drucker, const QString& text, const Spalte& spalte);

// Prints one row (cells joined by "|"; missing cells are empty, cells beyond the last column are
// left out) along `format` with the first column at xMm, at the printer's current y in its
// current font, each cell fitted by TextEinpassen; a number (common::isNumeric) wider than its
// column is not cut but printed whole in the largest smaller size of the font that keeps it and a
// blank of the row's font inside the column, aligned there. If that y is 280 mm or more, a new
// page follows and y becomes 20 mm;
// then the line ends. An empty format prints nothing but still ends the line.
void ZeileDrucken(Listendrucker& drucker, int xMm, const Spaltenformat& format, const QString& zeile);

// Layout values of the frame.
inline constexpr double kListeSeitenEndeMm = 280;
inline constexpr double kListeSeitenAnfangMm = 20;
inline constexpr double kListeAbstandMm = 5;
inline constexpr double kListeTitelPunkt = 12;

// The printer dialog "Drucken" (copy count preset to 1): the chosen printer and copy count, or
// nothing when the user cancelled (the dialog's cancel error 32755).
std::optional<platform::PrintChoice> Druckerdialog();

// The current date "dd.MM.yyyy" and time "hh:mm" for titles, from the program's clock.
QString Listendatum();
QString Listenzeit();

// A sum for the total row: amounts in German notation added exactly; text() rounds to two
// places (halves to the even digit) and writes the amount with FormatBetrag ("1234,50").
// Texts that are no number count as 0.
class Summe {
public:
    void add(const QString& betrag);
    QString text() const;

private:
    Decimal summe_;
};

// One section of a list: optional heading lines (12 point bold, printed like title lines), the
// header row (bold) and the data rows, both along `format`.
struct Listenabschnitt {
    QStringList ueberschrift;
    Spaltenformat format;
    QString kopfzeile;
    QStringList zeilen;
};

// The total row: "Gesamt:" is its first cell, then `zellen`, along its own format and left edge.
struct Gesamtzeile {
    int xMm = 10;
    Spaltenformat format;
    QStringList zellen;
};

struct Liste {
    // Each title text is printed as a line of its own followed by an empty line; a text that
    // begins with "\n" has an empty line above it as well.
    QStringList titel;
    int titelXMm = 10;      // 20 in the article search result
    int zeilenXMm = 10;     // left edge of header and data rows
    double zeilenPunkt = 8; // 9 in the document-list printouts
    std::vector<Listenabschnitt> abschnitte;
    std::optional<Gesamtzeile> gesamt;
    QString fertigText;   // status text after printing
    QString dokumentName; // name of each print job; empty: the first title line

    // Adds a section without heading and returns it for its rows (valid until the next section
    // is added).
    Listenabschnitt& abschnitt(const Spaltenformat& format, const QString& kopfzeile);
};

struct Listenergebnis {
    enum class Art { Gedruckt, Abgebrochen, Fehlgeschlagen };
    Art art = Art::Abgebrochen;
    // For the window's status panel: the list's fertigText, or "Drucken abgebrochen.".
    QString status;
    // Fehlgeschlagen: what went wrong, in German.
    QString fehler;
    // Copies whose print job was ended.
    int gedruckteKopien = 0;
};

inline const QString kDruckenAbgebrochen = QStringLiteral("Drucken abgebrochen.");
// The reason given when the printing system hands out no print job.
inline const QString kDruckauftragNichtAngelegt =
    QStringLiteral("Der Druckauftrag konnte nicht angelegt werden.");

// The frame of a list printout: printer dialog, then for every copy a print job of its own with
// the hourglass pointer shown while it prints. Nothing is printed when the dialog is cancelled.
// A failure stops the printout where it is; copies already ended stay printed.
Listenergebnis Listendruck(const Liste& liste);

// The same after the printer dialog was shown by the caller.
Listenergebnis Listendruck(const Liste& liste, const platform::PrintChoice& wahl);

// One copy in its print job: begins the job under `name`, lets `inhalt` print into it and ends
// it. False, with the reason in `fehler`, when the printer cannot be opened or the job not ended.
bool JobDrucken(platform::PrintJob& job, const QString& name,
                const std::function<void(platform::PrintJob& job)>& inhalt, QString& fehler);

// The copies of any printout the same way: nothing when the dialog was cancelled, else every copy
// a print job of its own (the printer must not repeat a job by itself) under the hourglass.
// `kopie` prints one copy into its job and may name what went wrong; a failure stops there with
// that reason, or `fehlerText` when it names none. Success gives `fertigText` as the status.
Listenergebnis KopienDrucken(const platform::PrintChoice& wahl,
                             const std::function<bool(platform::PrintJob& job, QString& fehler)>& kopie,
                             const QString& fertigText, const QString& fehlerText);

} // namespace common
