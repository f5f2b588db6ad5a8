/*
 * Counts records of the data tables and words the captions that show the numbers. Some counts take
 * decoded lines that the caller already holds, others take a folder and work on the table's stored
 * bytes, so the text need not be decoded first. Both ways skip empty lines and are meant to give
 * the same number for the same table. Nothing is kept between calls: a result depends on the
 * arguments and the files alone, and an empty folder name is handled like an empty table.
 */
#include "app/zaehler.h"

#include "belege/offenebelege.h"
#include "common/records.h"
#include "common/toolbase.h"
#include "mindestbestand/unterschreitung.h"
#include "platform/textfile.h"

#include <QStringView>

namespace zaehler {

QStringList tabellenZeilen(const QString& folder, const QString& file) {
    if (folder.isEmpty()) // no data folder yet (first start): no tables
        return {};
    const auto t = common::Table::read(folder, file);
    // The status is dropped here, so a caller cannot tell an unreadable table from one without
    // records.
    if (t.status() != common::Table::Status::Ok)
        return {};
    return t.lines();
}

int nichtLeere(const QStringList& lines) {
    int n = 0;
    for (const auto& l : lines)
        if (!l.isEmpty())
            ++n;
    return n;
}

int nichtLeereIn(const QString& folder, const QString& file) {
    // The views in the loop point into this array, so it has to live until the loop has ended.
    const QByteArray bytes = folder.isEmpty() ? QByteArray() : platform::readFileBytesOrEmpty(folder, file);
    int n = 0;
    for (const QByteArrayView l : platform::splitCrLfViews(QByteArrayView(bytes)))
        if (!l.isEmpty())
            ++n;
    return n;
}

Auftraege zaehleAuftraege(const QStringList& lines) {
    Auftraege a;
    for (const auto& l : lines) {
        if (l.isEmpty())
            continue;
        ++a.alle;
        // Any other text counts as not done, an empty status included: "erledigt", "" and
        // "Erledigt" give alle 3 and nichtErledigt 2.
        const QString status = GetField(l, 24);
        if (status != QLatin1String("erledigt") && status != QLatin1String("abgebrochen"))
            ++a.nichtErledigt;
    }
    return a;
}

Entwuerfe zaehleEntwuerfe(const QStringList& lines) {
    Entwuerfe e;
    for (const auto& l : lines) {
        if (l.isEmpty())
            continue;
        // A line with neither prefix counts here only, so ab + ef can be smaller than alle.
        ++e.alle;
        if (l.startsWith(QLatin1String("AB")))
            ++e.ab;
        else if (l.startsWith(QLatin1String("EF")))
            ++e.ef;
    }
    return e;
}

namespace {
// The table's stored bytes; empty while there is no data folder or when the table is missing or
// cannot be read (then it has no records, as with tabellenZeilen).
QByteArray tabellenBytes(const QString& folder, const QString& file) {
    return folder.isEmpty() ? QByteArray() : platform::readFileBytesOrEmpty(folder, file);
}

// The views own no text; the lines passed in must outlive the returned list.
QList<QStringView> ansichten(const QStringList& lines) {
    QList<QStringView> v;
    v.reserve(lines.size());
    for (const auto& l : lines)
        v.append(l);
    return v;
}

OffeneBelege offeneBelege(const QList<QStringView>& lines, const QDate& today) {
    OffeneBelege o;
    for (const QStringView l : lines) {
        if (l.isEmpty())
            continue;
        ++o.offen;
        if (belege::zeileUeberfaellig(l, today))
            ++o.ueberfaellig;
    }
    return o;
}
} // namespace

OffeneBelege zaehleOffeneBelege(const QStringList& lines, const QDate& today) {
    return offeneBelege(ansichten(lines), today);
}

// Repeats the loop of offeneBelege for bytes; a change to the rule in one belongs in the other
// too.
OffeneBelege zaehleOffeneBelegeIn(const QString& folder, const QDate& today) {
    // Line by line on the stored bytes; only the reference date of a line is decoded.
    const QByteArray bytes = tabellenBytes(folder, tabellen::OffeneBelege);
    OffeneBelege o;
    for (const QByteArrayView l : platform::splitCrLfViews(QByteArrayView(bytes))) {
        if (l.isEmpty())
            continue;
        ++o.offen;
        if (belege::zeileUeberfaellig(l, today))
            ++o.ueberfaellig;
    }
    return o;
}

int zaehleUnterMindestbestand(const QStringList& lines) {
    return int(mindestbestand::unterschreitungen(ansichten(lines)).size());
}

int zaehleUnterMindestbestandIn(const QString& folder) {
    return mindestbestand::unterMindestbestandAnzahl(folder);
}

Startzahlen zaehleStartzahlen(const QString& folder, const QDate& today) {
    Startzahlen z;
    z.unterMindestbestand = zaehleUnterMindestbestandIn(folder);
    z.offeneBelege = zaehleOffeneBelegeIn(folder, today);
    return z;
}

QString offeneBelegeText(int n) {
    return QString::number(n) + QStringLiteral(" offene Belege");
}

// The singular has its own sentence because noun, adjective and verb all change. Every other n
// takes the plural, 0 included, so the caller decides whether a warning is due.
QString ueberfaelligText(int n) {
    if (n == 1)
        return QStringLiteral("1 offenen Beleg gefunden, der älter als 30 Tage ist!");
    return QString::number(n) + QStringLiteral(" offene Belege gefunden, die älter als 30 Tage sind!");
}

} // namespace zaehler
