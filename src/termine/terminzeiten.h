#pragma once
// Times of the appointment dialog: the begin and duration lists on the quarter-hour grid, the
// end computed from begin and duration, the duration of a stored appointment, weekday names.
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace termine {

// "00:00", "00:15", ... "23:45": 96 entries.
QStringList beginnListe();
// "00:15", "00:30", ... "23:45": 95 entries (the bare durations; see dauerEintrag).
QStringList dauerListe();
// The position of a duration "hh:mm" in that list; -1 when it is none of its entries.
int dauerIndex(const QString& dauer);

// hh:mm with both parts padded to two digits; the hour may pass 23.
QString zeitText(int stunden, int minuten);

// End of an appointment from begin "hh:mm" and duration "hh:mm" (their first five characters),
// the minutes carried once: begin 23:00 with 02:30 ends 25:30.
struct Endzeit {
    int H = 0;
    int M = 0;
    QString text() const { return zeitText(H, M); }
    // Runs past midnight (24:00 itself included).
    bool naechsterTag() const { return H >= 24; }
    // Ends later than 24:00.
    bool nachMitternacht() const { return H > 24 || (H == 24 && M > 0); }
};
Endzeit endeBerechnen(const QString& beginn, const QString& dauer);

// A duration entry rebuilt for the selected begin: "01:45 Std.   -    (bis 09:15 Uhr)", or
// "... Std.   -    ungültig!" when the end is 24:00 or later.
QString dauerEintrag(const QString& beginn, const QString& eintrag);

// "hh:mm" without its colon as a number (07:30 gives 730); 0 for what is not a number.
int zeitNummer(const QString& zeit);

// Minutes since midnight of "hh:mm" read by position, the hour up to 47; nothing otherwise.
std::optional<int> minutenAus(const QString& zeit);

// The duration text of a stored appointment from its begin and end: "01:30" for 90 minutes,
// "00:0" for none; a duration off the quarter-hour grid gives a text no list entry starts with.
QString dauerText(const QString& beginn, const QString& ende);

// "Sonntag" ... "Samstag"
QString wochentagName(const QDate& tag);
// "Montag, 15.06.2026"
QString tagMitDatum(const QDate& tag);

} // namespace termine
