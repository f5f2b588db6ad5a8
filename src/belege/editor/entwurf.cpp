/*
 * Turns an editor draft into the text of its file and back, builds and searches the lines of the
 * drafts index, works out next numbers and deletes a saved draft. entwurfText and entwurfLesen
 * share no table of fields, only the order of lines, so a field added, moved or dropped in one
 * must change in the other too. The index ties a key to its draft, and entwurfDatei derives the
 * file's path from the same key. EntwurfLoeschen brings these together: it reads the index under
 * the lock, compares the draft if asked to, and then changes index, file and offers table in that
 * order.
 */
#include "belege/editor/entwurf.h"
#include "common/tabellen.h"

#include "common/belegwerk_ctrl.h"
#include "common/records.h"
#include "common/schreibsperre.h"
#include "common/toolbase.h"
#include "platform/datentraeger.h"
#include "platform/dialogs.h"
#include "platform/textfile.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>

namespace belege {

namespace {

// The CR LF pair is replaced first so that it gives one blank; taken singly, its two characters
// would give two.
QString einzeilig(QString v) {
    v.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar c :
         {QChar(u'\r'), QChar(u'\n'), QChar(QChar::ParagraphSeparator), QChar(QChar::LineSeparator)})
        v.replace(c, QLatin1Char(' '));
    return v;
}

QString wahrText(bool b) {
    return b ? QStringLiteral("Wahr") : QStringLiteral("Falsch");
}

// Blanks around the number are allowed. Empty text, trailing letters and a value too large for int
// all give none, so callers choose their own default with value_or.
std::optional<int> ganzzahl(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

// Pads with zeros to four digits (7 gives "0007") but does not cut a longer number, so the caller
// has to stop at 9999.
QString vierstellig(int n) {
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

} // namespace

// The pattern is anchored at both ends, so a match is exactly 11 characters long. entwurfDatei
// relies on this when it cuts the key by position.
bool istEntwurfSchluessel(const QString& key) {
    static const QRegularExpression re(
        QRegularExpression::anchoredPattern(QStringLiteral("(EF|AB)[0-9]{4}/[0-9]{4}")));
    return re.match(key).hasMatch();
}

QString entwurfDatei(const QString& dbPath, const QString& key) {
    if (!istEntwurfSchluessel(key) || dbPath.isEmpty())
        return QString();
    // The "/" of the key becomes "-" because it would otherwise separate folders in the path. For
    // EF0150/2007, left(6) is "EF0150" and right(4) is "2007".
    const QString pfad =
        platform::findFile(dbPath, key.left(6) + QLatin1Char('-') + key.right(4) + QStringLiteral(".tmp"));
    return platform::pathIsInside(pfad, dbPath) ? pfad : QString();
}

QString entwurfText(const Entwurf& e) {
    QStringList z;
    z << QString::number(e.Zeilen.size()) << e.KDNr << e.KDName << e.Ansprechpartner << e.Straße << e.PLZ
      << e.Wohnort << e.ABRGNR << e.Datum << e.UnsereZeichen << e.IhreZeichen << QString::number(e.art)
      << wahrText(e.Brutto) << wahrText(e.Netto);
    for (const Zeileninhalt& r : e.Zeilen)
        z << r.LGNr << r.ArtNr << r.S << r.B << r.E << r.G
          << (r.mwst2 ? QStringLiteral("1") : QStringLiteral("0"));
    z << e.Gesamt << e.MWST << e.MWST2 << e.Betrag << e.Zahlungsweise << e.Text1 << e.Text2 << e.Anrede;
    for (QString& v : z)
        v = einzeilig(v);
    return platform::joinCrLf(z);
}

QString entwurfNichtSpeicherbar(const Entwurf& e) {
    namespace T = beschriftung;
    // The list holds pointers into `e`, not copies, and its order decides which value is reported
    // when several cannot be stored: head first, then the rows, then totals and texts.
    QList<std::pair<const QString*, QString>> werte{{&e.KDNr, T::KDNr},
                                                    {&e.KDName, T::KDName},
                                                    {&e.Ansprechpartner, T::Ansprechpartner},
                                                    {&e.Straße, T::Straße},
                                                    {&e.PLZ, T::PLZ},
                                                    {&e.Wohnort, T::Wohnort},
                                                    {&e.ABRGNR, T::Belegnummer},
                                                    {&e.Datum, T::Datum},
                                                    {&e.UnsereZeichen, T::UnsereZeichen},
                                                    {&e.IhreZeichen, T::IhreZeichen}};
    for (size_t i = 0; i < e.Zeilen.size(); ++i) {
        const Zeileninhalt& z = e.Zeilen[i];
        werte << std::pair(&z.LGNr, T::position(T::LGNr, i)) << std::pair(&z.ArtNr, T::position(T::ArtNr, i))
              << std::pair(&z.S, T::position(T::S, i)) << std::pair(&z.B, T::position(T::B, i))
              << std::pair(&z.E, T::position(T::E, i)) << std::pair(&z.G, T::position(T::G, i));
    }
    werte << std::pair(&e.Gesamt, QStringLiteral("Gesamt")) << std::pair(&e.MWST, QStringLiteral("MWST"))
          << std::pair(&e.MWST2, QStringLiteral("MWST2")) << std::pair(&e.Betrag, QStringLiteral("Betrag"))
          << std::pair(&e.Zahlungsweise, T::Zahlungsweise) << std::pair(&e.Text1, T::Text1)
          << std::pair(&e.Text2, T::Text2) << std::pair(&e.Anrede, T::Anrede);
    for (const auto& [wert, name] : werte)
        if (const QString f = common::nichtSpeicherbar(*wert, name); !f.isEmpty())
            return f;
    return QString();
}

Entwurf entwurfLesen(const QString& text) {
    const QStringList zeilen = platform::splitCrLf(text);
    // Counts lines from 1, as the layouts do, and gives an empty text outside the range, so a file
    // cut short needs no checks further down.
    const auto zeile = [&](int n) { return n >= 1 && n <= zeilen.size() ? zeilen[n - 1] : QString(); };

    Entwurf e;
    const QString eins = zeile(1);
    int d = 1;
    int alteZeilen = 0;
    if (eins == QLatin1String("short")) {
        e.aufbau = Entwurf::Aufbau::AltKurz;
        alteZeilen = 12;
    } else if (eins == QLatin1String("large")) {
        e.aufbau = Entwurf::Aufbau::AltLang;
        alteZeilen = 17;
    } else {
        d = 0;
        e.zeilenzahl = ganzzahl(eins);
        e.KDNr = zeile(2);
    }
    e.KDName = zeile(3 - d);
    e.Ansprechpartner = zeile(4 - d);
    e.Straße = zeile(5 - d);
    e.PLZ = zeile(6 - d);
    e.Wohnort = zeile(7 - d);
    e.ABRGNR = zeile(8 - d);
    e.Datum = zeile(9 - d);
    e.UnsereZeichen = zeile(10 - d);
    e.IhreZeichen = zeile(11 - d);
    e.art = ganzzahl(zeile(12 - d)).value_or(-1);
    e.Brutto = wahrheitswert(zeile(13 - d)).value_or(false);
    e.Netto = wahrheitswert(zeile(14 - d)).value_or(false);

    if (e.aufbau == Entwurf::Aufbau::Aktuell) {
        int p = 15;
        // The count comes from the file, so it is bounded before it drives the loop; a negative or
        // missing one gives no rows. `zeilenzahl` itself keeps the number as read.
        const int n = std::clamp(e.zeilenzahl.value_or(0), 0, 32767);
        for (int i = 0; i < n; ++i, p += 7) {
            Zeileninhalt r;
            r.LGNr = zeile(p);
            r.ArtNr = zeile(p + 1);
            r.S = zeile(p + 2);
            r.B = zeile(p + 3);
            r.E = zeile(p + 4);
            r.G = zeile(p + 5);
            // Only the number 1 sets the flag; an empty line, text or another number leaves the
            // row at the first rate.
            r.mwst2 = ganzzahl(zeile(p + 6)).value_or(0) == 1;
            e.Zeilen.push_back(r);
        }
        e.Gesamt = zeile(p);
        e.MWST = zeile(p + 1);
        e.MWST2 = zeile(p + 2);
        e.Betrag = zeile(p + 3);
        e.Zahlungsweise = zeile(p + 4);
        e.Text1 = zeile(p + 5);
        e.Text2 = zeile(p + 6);
        e.Anrede = zeile(p + 7);
    } else {
        int p = 14;
        for (int i = 0; i < alteZeilen; ++i, p += 4) {
            Zeileninhalt r;
            r.S = zeile(p);
            r.B = zeile(p + 1);
            r.E = zeile(p + 2);
            r.G = zeile(p + 3);
            e.Zeilen.push_back(r);
        }
        e.Gesamt = zeile(p);
        e.MWST = zeile(p + 1);
        e.MWST2 = QStringLiteral("0,00");
        e.Betrag = zeile(p + 2);
        // In the older layouts the customer number follows the totals instead of standing in the
        // head.
        e.KDNr = zeile(p + 3);
        e.Zahlungsweise = zeile(p + 4);
        e.Text1 = zeile(p + 5);
        e.Text2 = zeile(p + 6);
        e.Anrede = zeile(p + 7);
    }
    return e;
}

std::optional<int> entwurfZeilenzahl(const QString& text) {
    const QString eins = platform::splitCrLf(text).value(0);
    if (eins == QLatin1String("short") || eins == QLatin1String("large"))
        return 17;
    const auto n = ganzzahl(eins);
    // Stricter than entwurfLesen, which clamps the count: 0, a negative number or one above 32767
    // gives none here.
    if (!n || *n < 1 || *n > 32767)
        return std::nullopt;
    return n;
}

std::optional<bool> wahrheitswert(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
        t.compare(QLatin1String("wahr"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 ||
        t.compare(QLatin1String("falsch"), Qt::CaseInsensitive) == 0)
        return false;
    // Numbers are tried after the words; any number but 0 is true, so "-1" is true as well. Empty
    // text is neither and gives none.
    if (const auto n = ganzzahl(t))
        return *n != 0;
    return std::nullopt;
}

QString entwurfEintrag(const QString& key, const QString& datum, const QString& kdName, const QString& plz,
                       const QString& wohnort) {
    // A line break in the name or town would split the entry into two index lines, the second
    // without the draft's key, so the whole line is flattened.
    return einzeilig(key + QStringLiteral("=vom ") + datum + QLatin1Char(' ') + kdName +
                     QStringLiteral(", ") + plz + QLatin1Char(' ') + wohnort);
}

QString eintragSchluessel(const QString& line) {
    return common::parseKeyValueLine(line).key;
}

QString eintragAnzeige(const QString& line) {
    QString t = line;
    return t.replace(QLatin1Char('='), QLatin1Char(' '));
}

// More than one line can carry the key, so all positions are returned, in ascending order. They
// hold only until the table's lines change. An empty key matches nothing.
QList<int> eintraegeMitSchluessel(const common::Table& index, const QString& key) {
    QList<int> treffer;
    if (key.isEmpty())
        return treffer;
    const QStringList& zeilen = index.lines();
    for (int i = 0; i < zeilen.size(); ++i)
        if (!zeilen[i].isEmpty() && eintragSchluessel(zeilen[i]) == key)
            treffer << i;
    return treffer;
}

GespeicherterEntwurf gespeicherterEntwurf(const QString& dbPath, const common::Table& index,
                                          const QString& key) {
    GespeicherterEntwurf s;
    for (int i : eintraegeMitSchluessel(index, key))
        s.eintraege << index.lines()[i];
    if (const QString pfad = entwurfDatei(dbPath, key); !pfad.isEmpty()) {
        QFile datei(pfad);
        // An empty file gives an empty byte array, a file that cannot be opened gives none. The
        // comparison of two drafts tells these apart.
        if (datei.open(QIODevice::ReadOnly))
            s.datei = datei.readAll();
    }
    return s;
}

GespeicherterEntwurf gespeicherterEntwurf(const QString& dbPath, const QString& key) {
    return gespeicherterEntwurf(dbPath, common::Table::read(dbPath, tabellen::Entwuerfe), key);
}

// An empty table passes an empty first line on to naechsteNummer, and every outcome other than Ok
// becomes none.
std::optional<QString> naechsteBelegnummer(const common::Table& tabelle, Belegtyp typ, const QString& datum) {
    const NaechsteNummer n = naechsteNummer(typ, tabelle.lines().value(0), datum);
    if (n.lage != Nummernlage::Ok)
        return std::nullopt;
    return n.nummer;
}

// Takes the last matching line by position, not the highest number, and does not look at that
// line's year. If the last "EF" line begins "EF0150/2007" and `jahr` is "2008", the result is
// "0151/2008".
std::optional<QString> naechsteIndexnummer(const common::Table& index, const QString& prefix,
                                           const QString& jahr) {
    QString letzte;
    for (const QString& l : index.lines())
        if (l.startsWith(prefix))
            letzte = l;
    // Read as far as there are digits; no digits count as 0.
    int n = 0;
    // Skips two characters, so the prefix has to be two long. Reading stops at the first character
    // that is no digit: "15a0" counts as 15.
    for (QChar c : letzte.mid(2, 4)) {
        if (!c.isDigit())
            break;
        n = n * 10 + c.digitValue();
    }
    ++n;
    if (n > 9999)
        return std::nullopt;
    return vierstellig(n) + QLatin1Char('/') + jahr;
}

} // namespace belege

QStringList EntwurfLoeschen(const QString& key, const belege::GespeicherterEntwurf* nurWie, bool* behalten) {
    using namespace belege;
    if (!istEntwurfSchluessel(key))
        return {};
    const QString db = Belegwerk_Ctrl::DBPath;
    QStringList rest;
    // The notices are shown once the lock is let go: nobody waits on a box held open here.
    QStringList meldungen;
    // Reading, comparing and writing share one lock, so the draft compared is the draft deleted. A
    // `return` inside leaves only this block; the notices below are still shown.
    const auto gelaufen = common::gesperrt(db, [&] {
        common::Table index = common::Table::read(db, tabellen::Entwuerfe);
        const bool lesbar = index.status() != common::Table::Status::Unreadable;
        if (!lesbar)
            meldungen << index.errorMessage();
        if (nurWie) {
            // Only the draft the person was asked about goes: one saved anew under the key stays.
            if (!lesbar)
                return;
            const GespeicherterEntwurf jetzt = gespeicherterEntwurf(db, index, key);
            if (jetzt != *nurWie) {
                // Gone meanwhile: nothing is left to keep or to tell.
                if (!jetzt.eintraege.isEmpty() || jetzt.datei) {
                    meldungen << QStringLiteral("Der Entwurf ") + key +
                                     QStringLiteral(" ist inzwischen anders gespeichert als bei der Frage "
                                                    "nach dem Löschen.\nEr wurde nicht gelöscht.");
                    // Only ever set to true, so the caller has to start it at false. It stays
                    // untouched when the draft had already gone.
                    if (behalten)
                        *behalten = true;
                }
                return;
            }
        }
        if (lesbar && !eintraegeMitSchluessel(index, key).isEmpty()) {
            // The index is written anew without the draft's line and without empty lines.
            QStringList bleiben;
            for (const QString& l : index.lines())
                if (!l.isEmpty() && eintragSchluessel(l) != key)
                    bleiben << l;
            index.setText(platform::joinCrLf(bleiben));
            // The file is removed only after the index has been saved, so a failed save does not
            // leave an index line pointing to a deleted file. The remaining lines are returned
            // only in this case; the list is also empty when the last draft was deleted.
            if (index.save()) {
                const QString datei = entwurfDatei(db, key);
                if (!datei.isEmpty())
                    platform::entfernen(datei);
                for (const QString& l : bleiben)
                    rest << eintragAnzeige(l);
            } else {
                meldungen << index.errorMessage();
            }
        }

        // Does not depend on the key having had an index line. The offers table holds the bare
        // number, so the "AB" is cut off: AB0150/2007 is looked up as 0150/2007.
        if (key.startsWith(QLatin1String("AB"))) {
            const QString nummer = key.mid(2);
            common::Table angebote = common::Table::read(db, tabellen::Angebote);
            if (angebote.status() == common::Table::Status::Unreadable) {
                meldungen << angebote.errorMessage();
            } else if (angebote.findByField(2, nummer) >= 0) {
                // Rewritten from its pieces without the draft's reservations, every piece with a line
                // end, the empty one after the last line break too: the table gains one empty line.
                QStringList bleiben;
                // A line is dropped only if its number matches and its status is that of a draft;
                // other lines of the same number stay, as do empty lines.
                for (const QString& l : angebote.lines())
                    if (l.isEmpty() || GetField(l, 2) != nummer || GetField(l, 3) != reservierung::Entwurf)
                        bleiben << l;
                angebote.setText(platform::joinCrLf(bleiben));
                if (!angebote.save())
                    meldungen << angebote.errorMessage();
            }
        }
    });
    if (!gelaufen)
        meldungen << gelaufen.fehler;
    for (const QString& m : meldungen)
        platform::MsgBox(m);
    return rest;
}
