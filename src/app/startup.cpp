/*
 * Decides at start-up whether the document numbers belong to the current year and words the
 * questions and notices that go with it. A number such as "0457/2025" comes from field 2 of a
 * table's first line; its last four characters are compared with today's year. For a new year, a
 * number record is built and put at the top of the table, where the next read finds it as the
 * newest.
 */
#include "app/startup.h"

#include "belege/buchen/belegnachbuchen.h"
#include "belege/buchen/buchungsausgang.h"
#include "belege/buchen/faelligebuchung.h"
#include "common/gdate.h"
#include "common/records.h"
#include "common/schreibsperre.h"
#include "common/toolbase.h"
#include "platform/textfile.h"

namespace startup {

// value(0) gives an empty string should the split yield no line, where an index access would not
// be allowed.
QString ersteNummerAusText(const QString& text) {
    const QString first = platform::splitCrLf(text).value(0);
    return GetField(first, 2);
}

QString ersteNummer(const QString& folder, const QString& file) {
    // Only the first line counts, so only the first line is read.
    const platform::TextRead first = platform::readFirstLine(platform::findFile(folder, file));
    if (!first.ok())
        return QString();
    return GetField(first.text, 2);
}

// The number goes into field 2, the field ersteNummer() reads back once the record is on top. The
// date carries a trailing space as part of the stored format.
QString Nummernsatz(const QString& nummer, const QDate& datum) {
    common::RecordBuilder r;
    r.add(QStringLiteral("short"), QStringLiteral("Satzart"))
        .add(nummer, QStringLiteral("Belegnummer"))
        .add(common::germanDate(datum) + QLatin1Char(' '), QStringLiteral("Datum"))
        .add(QString(), QStringLiteral("Feld 4"))
        .add(QStringLiteral("Datenbank Nummernupdate - Belegwerk-System"), QStringLiteral("Kennung"));
    return r.line();
}

QString neueJahresnummer(const QDate& today) {
    return QStringLiteral("0100/") + jahrText(today);
}

// A number shorter than four characters comes back whole, so an empty number has an empty year.
QString jahrVon(const QString& nummer) {
    return nummer.right(4);
}

QString jahrText(const QDate& today) {
    return common::germanDate(today).right(4);
}

// Text order equals numeric order because both years have four digits: "2026" against "0457/2025"
// is later. An empty number also compares as earlier and answers true, so a caller has to treat a
// missing first number separately.
bool istNeuesJahr(const QString& nummer, const QDate& today) {
    return jahrText(today).compare(jahrVon(nummer)) > 0;
}

// The mirror of istNeuesJahr(): today in 2025 against "0012/2026" is a conflict. Within the same
// year both answer false.
bool istDatumskonflikt(const QString& nummer, const QDate& today) {
    return jahrText(today).compare(jahrVon(nummer)) < 0;
}

QString nummernsatzVoranstellen(const QString& folder, const QString& file, const QString& line,
                                const std::function<bool(const QString& ersteNummer)>& noetig) {
    // Reading, checking and saving share one hold of the lock, so no other holder can change the
    // table between `noetig` and save().
    const auto r = common::gesperrt(folder, [&]() -> QString {
        auto t = common::Table::read(folder, file);
        // Leaving before insertTop() keeps a table whose records could not be read from being
        // saved over.
        if (t.status() == common::Table::Status::Unreadable)
            return t.errorMessage();
        if (noetig && !noetig(GetField(t.firstLine(), 2)))
            return QString();
        t.insertTop(line);
        if (!t.save())
            return t.errorMessage();
        return QString();
    });
    // Two kinds of failure meet here: a table error is the text the step itself returned, while a
    // result without a value brings its own error text.
    return r ? *r.wert : r.fehler;
}

QStringList wartendeBuchungen(const QString& dbPath) {
    const common::Table t = common::Table::read(dbPath, tabellen::FaelligeBuchungen);
    QStringList namen;
    if (t.status() != common::Table::Status::Ok)
        return namen;
    // Lines that do not parse as a due posting are passed over, so the result can be shorter than
    // the table.
    for (const QString& zeile : t.records())
        if (const auto f = belege::faelligeBuchungLesen(zeile))
            namen << belege::belegkennung(f->beleg);
    return namen;
}

QString wartendeBuchungenText(const QStringList& namen) {
    if (namen.isEmpty())
        return QString();
    // Two names give "2 vorgemerkte Buchungen (Belege RG0101/2026, RG0102/2026)". Count and list
    // go into one arg() call, so a percent sign in a name is not taken for a placeholder.
    const QString liste = namen.join(QStringLiteral(", "));
    return QStringLiteral("Beim Start war der Datenordner nicht frei.\n") +
           (namen.size() == 1
                ? QStringLiteral("Eine vorgemerkte Buchung (Beleg %1) wartet noch; sie wird beim nächsten "
                                 "Speichern an diesem oder einem anderen Arbeitsplatz oder beim nächsten "
                                 "Programmstart gebucht.")
                      .arg(liste)
                : QStringLiteral("%1 vorgemerkte Buchungen (Belege %2) warten noch; sie werden beim nächsten "
                                 "Speichern an diesem oder einem anderen Arbeitsplatz oder beim nächsten "
                                 "Programmstart gebucht.")
                      .arg(QString::number(namen.size()), liste));
}

// The text explains three answers, so the question has to offer Ja, Nein and Abbrechen.
QString keineDatenbankenText() {
    return QStringLiteral("Es wurden in dem angegebenen Datenbanken-Pfad keine Datenbanken gefunden!\n\n"
                          "Drücken Sie 'Ja' wenn dies der erste Start der Belegwerk ist, oder Sie neue "
                          "Datenbanken generieren wollen.\n\n"
                          "Drücken Sie 'Nein' wenn Sie einen neuen Datenpfad angeben wollen.\n\n"
                          "'Abbrechen' beendet die Belegwerk!");
}

// Names 0101 although neueJahresnummer() stores 0100: the user is told the first number to be
// issued, not the stored one.
QString neuesJahrText(const QDate& today) {
    return QStringLiteral("Belegwerk hat festgestellt, dass ein neues Jahr begonnen hat und wünscht im\n"
                          "neuen Geschäftsjahr viel Erfolg!\n"
                          "Sollen die Belegnummern auf 0101/") +
           jahrText(today) +
           QStringLiteral(" gesetzt werden?\n\n"
                          "Sobald die Datenbanken auf das Neue Jahr upgedatet wurden\n"
                          "kann kein Beleg mehr für das alte Jahr geschrieben werden!");
}

// Composed from the date alone without reading a table, so it holds true only after the year's
// number records have been written.
QString neueNummernText(const QDate& today) {
    const QString j = jahrText(today);
    const QString tail = j + QStringLiteral(": 0101/") + j;
    return QStringLiteral("Die Belegenummern wurden wie folgt angelegt:\n") +
           QStringLiteral("Erste Angebotsnummer im Jahr ") + tail + QStringLiteral("\n") +
           QStringLiteral("Erste Lieferscheinnummer im Jahr ") + tail + QStringLiteral("\n") +
           QStringLiteral("Erste Rechnungsnummer im Jahr ") + tail + QStringLiteral("\n") +
           QStringLiteral("Erste Gutschriftnummer im Jahr ") + tail + QStringLiteral("\n\n") +
           QStringLiteral("Sollten Sie die Nummern ändern wollen, klicken Sie auf Administration.");
}

QString datumskonfliktText() {
    return QStringLiteral("Belegwerk hat einen Konflickt zwischen dem aktuellen Datum und der "
                          "Rechnungsdatenbank festgestellt!!!\n"
                          "Bitte überprüfen sie das aktuelle Systemdatum! Sollte dies stimmen,\n"
                          "kontaktieren sie umgehend den Systemadministrator!");
}

} // namespace startup
