/*
 * Turns group files into settings and customer numbers and back, and matches those numbers against
 * field 1 of the customer table. A load parses the file first and then looks the members up in the
 * raw table bytes; it also hands back the text it read, which a later save can compare with the
 * file. Saving and deleting run inside the write lock of the data folder and report through a
 * German message that is empty on success. The lookup and the member search each exist for decoded
 * lines and for stored bytes, and the search drops customers already chosen by asking a prepared
 * substring test.
 */
#include "gruppen/gruppe.h"

#include "common/records.h"
#include "common/schreibsperre.h"
#include "common/tabellen.h"
#include "common/toolbase.h"
#include "kunden/kundendb.h"
#include "platform/datentraeger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <array>

namespace gruppen {

namespace {

// Texts up to this length are cut into all their pieces once; longer ones are searched directly.
constexpr int kKurz = 32;

QString ohneFuehrendeBlanks(QString s) {
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == QLatin1Char(' '))
        ++i;
    return s.mid(i);
}

// The field numbers stand in the order of the members of Mitglied, because the result is filled by
// position; field 3 is left out. The strings are copied out of the views, so the row does not
// depend on the line afterwards.
Mitglied zeileAlsMitglied(QStringView zeile) {
    static constexpr std::array<int, 4> nummern{1, 2, 4, 5};
    std::array<QStringView, 4> f;
    common::feldAnsichten(zeile, nummern, f);
    return {f[0].toString(), f[1].toString(), f[2].toString(), f[3].toString()};
}

QString dekodiert(QByteArrayView bytes) {
    QString s;
    platform::decode1252Into(bytes, s);
    return s;
}

Mitglied zeileAlsMitglied(QByteArrayView zeile) {
    QString text;
    platform::decode1252Into(zeile, text);
    return zeileAlsMitglied(QStringView(text));
}

// A number as the table stores it; nothing when the code page cannot hold it (then no line
// carries it).
std::optional<QByteArray> gespeichert(const QString& text) {
    // The round trip through the code page shows whether the number survives storing. Without it,
    // a changed number would be searched under other bytes and could match a different customer.
    QByteArray b = platform::encode1252(text);
    if (platform::decode1252(b) != text)
        return std::nullopt;
    return b;
}

} // namespace

// A line "KdNr=1001" becomes "KdNr 1001", so word 1 is the key and word 2 the value. The key of a
// number line is not checked: whatever is not one of the three settings counts as a number if it
// has a value. A setting is kept even when its value is empty, while a number line without a value
// is dropped.
Gruppendatei gruppeLesen(const QString& text) {
    Gruppendatei g;
    for (QString zeile : platform::splitCrLf(text)) {
        zeile.replace(QLatin1Char('='), QLatin1Char(' '));
        const QString schluessel = GetWord(zeile, 1);
        const QString wert = GetWord(zeile, 2);
        using Art = Einstellung::Art;
        if (schluessel == QLatin1String("Serienbrief"))
            g.einstellungen.push_back({Art::Serienbrief, wert});
        else if (schluessel == QLatin1String("SerienEmail"))
            g.einstellungen.push_back({Art::SerienEmail, wert});
        else if (schluessel == QLatin1String("Vorlage"))
            g.einstellungen.push_back({Art::Vorlage, ohneFuehrendeBlanks(GetWordsFrom(zeile, 2))});
        else if (!wert.isEmpty())
            g.nummern << wert;
    }
    return g;
}

// The three settings keys must match the spelling that gruppeLesen compares, case included; a key
// written differently would be read back as a customer number.
QString gruppeText(bool serienbrief, bool serienEmail, const QString& vorlage, const QStringList& nummern) {
    QString t;
    t += QStringLiteral("Serienbrief=") + (serienbrief ? QLatin1Char('1') : QLatin1Char('0')) +
         QStringLiteral("\r\n");
    t += QStringLiteral("SerienEmail=") + (serienEmail ? QLatin1Char('1') : QLatin1Char('0')) +
         QStringLiteral("\r\n");
    t += QStringLiteral("Vorlage=") + vorlage + QStringLiteral("\r\n");
    for (const QString& nr : nummern)
        t += QStringLiteral("KdNr=") + nr + QStringLiteral("\r\n");
    return t;
}

// The test looks at one position only: "Stamm.txt" becomes "Stamm.grp" and "Stamm.grp" stays as it
// is, but "Stamm.html" has its dot one place further left and becomes "Stamm.html.grp".
QString mitGruppenendung(const QString& pfad) {
    if (pfad.size() >= 4 && pfad.at(pfad.size() - 4) == QLatin1Char('.'))
        return pfad.left(pfad.size() - 4) + QStringLiteral(".grp");
    return pfad + QStringLiteral(".grp");
}

QStringList gruppenDateien(const QString& ordner) {
    QStringList namen;
    const QFileInfoList eintraege =
        QDir(ordner).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    // No dot is asked for, so a file named just "grp" is listed as well.
    for (const QFileInfo& fi : eintraege)
        if (fi.fileName().right(3).toLower() == QLatin1String("grp"))
            namen << fi.fileName();
    return namen;
}

QHash<QString, QList<qsizetype>> zeilenJeNummer(const QList<QStringView>& tabelle,
                                                const QStringList& nummern) {
    QHash<QString, QList<qsizetype>> zeilen;
    // The wanted numbers go in before the walk, so a line only needs one hash lookup and unwanted
    // customers are never stored. A number listed twice shares one entry.
    for (const QString& nr : nummern)
        if (!nr.isEmpty())
            zeilen.insert(nr, {});
    // The indexes count the empty lines too, since callers use them directly on the same table.
    for (qsizetype i = 0; i < tabelle.size(); ++i) {
        if (tabelle[i].isEmpty())
            continue;
        const auto it = zeilen.find(common::feldAnsicht(tabelle[i], 1).toString());
        if (it != zeilen.end())
            it->append(i);
    }
    return zeilen;
}

std::vector<Mitglied> mitgliederSuchen(const QList<QStringView>& tabelle, const QStringList& nummern) {
    const QHash<QString, QList<qsizetype>> zeilen = zeilenJeNummer(tabelle, nummern);
    std::vector<Mitglied> out;
    // The walk over the list, not over the hash, gives the rows their order and repeats a number
    // that is listed twice. Only an empty number is absent from the hash; one without a line has
    // an empty list and adds nothing.
    for (const QString& nr : nummern) {
        const auto it = zeilen.constFind(nr);
        if (it == zeilen.constEnd())
            continue;
        for (qsizetype i : *it)
            out.push_back(zeileAlsMitglied(tabelle[i]));
    }
    return out;
}

// Numbers are encoded once and compared as bytes with field 1 of each line, which spares decoding
// the lines that belong to nobody in the list. The views point into the table, so its bytes must
// stay alive and unchanged during the call.
std::vector<Mitglied> mitgliederSuchen(QByteArrayView tabelle, const QStringList& nummern) {
    QHash<QByteArray, QList<qsizetype>> zeilen;
    for (const QString& nr : nummern)
        if (!nr.isEmpty())
            if (const auto b = gespeichert(nr))
                zeilen.insert(*b, {});
    const QList<QByteArrayView> alle = platform::splitCrLfViews(tabelle);
    static constexpr std::array<int, 1> eins{1};
    std::array<QByteArrayView, 1> feld;
    for (qsizetype i = 0; i < alle.size(); ++i) {
        if (alle[i].isEmpty())
            continue;
        common::feldAnsichten(alle[i], eins, feld);
        // The key wraps the field's bytes without copying them. That is enough for a lookup; the
        // keys kept in the hash are the encoded numbers, which own their data.
        const auto it = zeilen.find(QByteArray::fromRawData(feld[0].data(), feld[0].size()));
        if (it != zeilen.end())
            it->append(i);
    }
    std::vector<Mitglied> out;
    for (const QString& nr : nummern) {
        const auto b = nr.isEmpty() ? std::nullopt : gespeichert(nr);
        if (!b)
            continue;
        for (qsizetype i : zeilen.value(*b))
            out.push_back(zeileAlsMitglied(alle[i]));
    }
    return out;
}

Ladeergebnis gruppeLaden(const QString& pfad, const QString& dbPath) {
    Ladeergebnis r;
    const platform::TextRead datei = platform::readTextFile(pfad);
    if (!datei.ok()) {
        r.fehler =
            QStringLiteral("Die Gruppendatei %1 kann nicht gelesen werden.").arg(QFileInfo(pfad).fileName());
        return r;
    }
    // Kept exactly as read, because gruppeSpeichern compares the whole text and not the parsed
    // settings.
    r.text = datei.text;
    r.datei = gruppeLesen(datei.text);
    // A group without members is a complete result, so the customer table is not opened and cannot
    // make the load fail.
    if (r.datei.nummern.isEmpty())
        return r;
    QByteArray kunden;
    const platform::ReadStatus status =
        platform::readFileBytes(platform::findFile(dbPath, tabellen::Kunden), kunden);
    // Only this status stops the load. With any other one the lookup runs on the bytes received,
    // and an empty buffer gives no members and no message.
    if (status == platform::ReadStatus::Unreadable) {
        r.fehler = QStringLiteral("Die Kundendatenbank %1 kann nicht gelesen werden. Die Gruppe wurde nicht "
                                  "geladen.")
                       .arg(tabellen::Kunden);
        return r;
    }
    r.mitglieder = mitgliederSuchen(QByteArrayView(kunden), r.datei.nummern);
    return r;
}

QString gruppeSpeichern(const QString& dbPath, const QString& pfad, bool serienbrief, bool serienEmail,
                        const QString& vorlage, const QStringList& nummern,
                        const std::optional<QString>& gelesen) {
    const QString name = QFileInfo(pfad).fileName();
    // A path the code page cannot hold would come back as another path; the notice names the box
    // of the group window that shows it.
    if (const QString f = common::nichtSpeicherbar(vorlage, QStringLiteral("Serienbrief verwenden"));
        !f.isEmpty())
        return f;
    // The comparison and the write share one lock, so another program that takes the same lock
    // cannot change the file between them. Without `gelesen` the comparison is skipped and an
    // existing file is replaced.
    const auto r = common::gesperrt(dbPath, [&]() -> QString {
        if (gelesen) {
            const platform::TextRead jetzt = platform::readTextFile(pfad);
            // A file that can no longer be read, for instance because it was deleted meanwhile,
            // counts as changed too.
            if (!jetzt.ok() || jetzt.text != *gelesen)
                return common::anderswoGeaendert(QStringLiteral("Die Gruppe %1").arg(name));
        }
        if (!platform::writeTextFile(pfad, gruppeText(serienbrief, serienEmail, vorlage, nummern)))
            return QStringLiteral("Die Gruppe %1 konnte nicht gespeichert werden.").arg(name);
        return QString();
    });
    // With the lock held, the result is the message of the block, empty on success; otherwise it
    // is the reason the lock was not obtained.
    return r ? *r.wert : r.fehler;
}

QString gruppeLoeschen(const QString& dbPath, const QString& pfad) {
    const auto r = common::gesperrt(dbPath, [&]() -> QString {
        if (!QFile::exists(pfad) || !platform::entfernen(pfad))
            return QStringLiteral("Konnte gewählte Gruppe nicht löschen!");
        return QString();
    });
    return r ? *r.wert : r.fehler;
}

// Short and long texts are kept apart because the number of pieces grows with the length of a
// text; cutting is limited to texts of at most kKurz characters.
Enthaltentest::Enthaltentest(const QStringList& texte) {
    for (const QString& t : texte) {
        if (t.isEmpty())
            continue;
        nichtLeer_ = true;
        (t.size() > kKurz ? lange_ : kurze_) << t;
    }
}

bool Enthaltentest::enthalten(QStringView nummer) const {
    if (nummer.isEmpty())
        return nichtLeer_;
    if (nummer.size() <= kKurz) {
        // The pieces are made once per number length and then reused. For length 2 the text "1234"
        // gives "12", "23" and "34", so the number "23" is found by one hash lookup. The cache
        // changes inside a const method, so one object must not be queried from several threads at
        // once.
        auto it = teile_.find(nummer.size());
        if (it == teile_.end()) {
            QSet<QString> teile;
            for (const QString& t : kurze_)
                for (qsizetype a = 0; a + nummer.size() <= t.size(); ++a)
                    teile.insert(t.mid(a, nummer.size()));
            it = teile_.insert(nummer.size(), std::move(teile));
        }
        if (it->contains(nummer.toString()))
            return true;
    }
    // Reached by every number not found among the pieces. A number longer than kKurz comes
    // straight here, as it cannot fit into a short text.
    for (const QString& t : lange_)
        if (t.contains(nummer))
            return true;
    return false;
}

Teiltexttest::Teiltexttest(const QStringList& texte) {
    for (const QString& t : texte) {
        if (t.isEmpty()) {
            leer_ = true;
            continue;
        }
        texte_.insert(t);
        laengster_ = std::max(laengster_, int(t.size()));
    }
}

bool Teiltexttest::enthaeltEinen(QStringView text) const {
    // This must come before the test for an empty list text, which counts as contained in
    // non-empty texts only.
    if (text.isEmpty())
        return false;
    if (leer_)
        return true;
    if (text.size() > kKurz) {
        for (const QString& t : texte_)
            if (text.contains(t))
                return true;
        return false;
    }
    // Tries each piece of the text that is no longer than the longest list text. With five
    // characters and a longest text of three that makes 3 + 3 + 3 + 2 + 1 = 12 lookups, however
    // many texts the list holds.
    for (qsizetype a = 0; a < text.size(); ++a)
        for (qsizetype n = 1; n <= laengster_ && a + n <= text.size(); ++n)
            if (texte_.contains(text.mid(a, n).toString()))
                return true;
    return false;
}

std::vector<Mitglied> sucheMitglieder(QStringView tabelle, const QString& suchtext,
                                      const QStringList& ausgewaehlt) {
    const Enthaltentest schonGewaehlt(ausgewaehlt);
    std::vector<Mitglied> out;
    // The lines are searched whole, but only field 1 decides whether a customer is already chosen.
    // Since that is a substring test, a chosen "1234" also keeps the customer "23" out.
    for (const QString& z : kunden::sucheKunden(platform::splitCrLf(tabelle.toString()), suchtext))
        if (!schonGewaehlt.enthalten(common::feldAnsicht(z, 1)))
            out.push_back(zeileAlsMitglied(z));
    return out;
}

std::vector<Mitglied> sucheMitglieder(QByteArrayView tabelle, const QString& suchtext,
                                      const QStringList& ausgewaehlt) {
    const Enthaltentest schonGewaehlt(ausgewaehlt);
    std::vector<Mitglied> out;
    static constexpr std::array<int, 4> spalten{1, 2, 4, 5};
    std::array<QByteArrayView, 4> f;
    QString nummer;
    for (const QByteArrayView z : kunden::sucheKunden(tabelle, suchtext)) {
        common::feldAnsichten(z, spalten, f);
        platform::decode1252Into(f[0], nummer);
        // The number is decoded first because the test needs it; name, postcode and place are
        // decoded only for rows that are kept.
        if (!schonGewaehlt.enthalten(nummer))
            out.push_back({nummer, dekodiert(f[1]), dekodiert(f[2]), dekodiert(f[3])});
    }
    return out;
}

} // namespace gruppen
