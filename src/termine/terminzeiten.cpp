/*
 * Converts appointment times between "hh:mm" text, minutes since midnight and the number hhmm. The
 * two lists supply the selectable texts, endeBerechnen adds a duration to a begin, dauerEintrag
 * puts the result into a list entry, and dauerText goes back from a stored begin and end to the
 * duration. No state is kept between calls.
 */
#include "termine/terminzeiten.h"

#include "common/gdate.h"

#include <optional>

namespace termine {

QStringList beginnListe() {
    QStringList l;
    l.reserve(96);
    // `q` counts quarter hours, so it is also the list index: 30 gives 30 / 4 = 7 and 30 % 4 * 15
    // = 30, "07:30".
    for (int q = 0; q < 96; ++q)
        l.append(zeitText(q / 4, q % 4 * 15));
    return l;
}

QStringList dauerListe() {
    QStringList l;
    l.reserve(95);
    // Starts at 1 because a duration of zero is not offered; the index is therefore one below the
    // number of quarter hours, "00:30" standing at 1.
    for (int q = 1; q < 96; ++q)
        l.append(zeitText(q / 4, q % 4 * 15));
    return l;
}

int dauerIndex(const QString& dauer) {
    return dauerListe().indexOf(dauer.left(5));
}

QString zeitText(int stunden, int minuten) {
    return QStringLiteral("%1:%2")
        .arg(stunden, 2, 10, QLatin1Char('0'))
        .arg(minuten, 2, 10, QLatin1Char('0'));
}

namespace {
int zahl(const QString& s) {
    return s.trimmed().toInt();
}
} // namespace

Endzeit endeBerechnen(const QString& beginn, const QString& dauer) {
    const QString d = dauer.left(5);
    // 07:30 with 01:45 gives 8 and 75, carried to 09:15. Two minute parts up to 59 add up to at
    // most 118, so one carry is enough.
    Endzeit e{zahl(beginn.left(2)) + zahl(d.left(2)), zahl(beginn.right(2)) + zahl(d.mid(3, 2))};
    if (e.M >= 60) {
        e.H += 1;
        e.M -= 60;
    }
    return e;
}

QString dauerEintrag(const QString& beginn, const QString& eintrag) {
    const Endzeit e = endeBerechnen(beginn, eintrag);
    // Only the first five characters are used, so an entry that already carries an end time can be
    // passed in again.
    const QString dauer = eintrag.left(5);
    if (e.H < 24)
        return dauer + QStringLiteral(" Std.   -    (bis ") + e.text() + QStringLiteral(" Uhr)");
    return dauer + QStringLiteral(" Std.   -    ungültig!");
}

int zeitNummer(const QString& zeit) {
    QString s = zeit;
    // The result keeps the order of times but not their distance: 800 - 730 is 70, not 30 minutes.
    return s.remove(QLatin1Char(':')).trimmed().toInt();
}

std::optional<int> minutenAus(const QString& zeit) {
    if (zeit.size() != 5 || zeit[2] != QLatin1Char(':'))
        return std::nullopt;
    bool okH = false, okM = false;
    const int h = zeit.left(2).toInt(&okH);
    const int m = zeit.right(2).toInt(&okM);
    // The lower bounds matter because toInt accepts a sign, as in "-1:30".
    if (!okH || !okM || h < 0 || h > 47 || m < 0 || m > 59)
        return std::nullopt;
    return h * 60 + m;
}

QString dauerText(const QString& beginn, const QString& ende) {
    const auto b = minutenAus(beginn);
    const auto e = minutenAus(ende);
    if (!b || !e)
        return {};
    const int d = *e - *b;
    if (d < 60)
        return QStringLiteral("00:") + QString::number(d);
    const QString stunden = QStringLiteral("%1").arg(d / 60, 2, 10, QLatin1Char('0'));
    // 90 minutes give "01:30". Off the grid only the hour remains, 100 minutes giving "01", which
    // cannot equal the first five characters of a list entry.
    switch (d % 60) {
    case 0:
        return stunden + QStringLiteral(":00");
    case 15:
        return stunden + QStringLiteral(":15");
    case 30:
        return stunden + QStringLiteral(":30");
    case 45:
        return stunden + QStringLiteral(":45");
    default:
        return stunden;
    }
}

QString wochentagName(const QDate& tag) {
    // QDate counts Monday as 1 and Sunday as 7.
    static const char* const namen[] = {"Montag",  "Dienstag", "Mittwoch", "Donnerstag",
                                        "Freitag", "Samstag",  "Sonntag"};
    // An invalid date has day number 0 and gets an empty name.
    const int w = tag.dayOfWeek();
    return w >= 1 && w <= 7 ? QString::fromLatin1(namen[w - 1]) : QString();
}

QString tagMitDatum(const QDate& tag) {
    return wochentagName(tag) + QStringLiteral(", ") + common::germanDate(tag);
}

} // namespace termine
