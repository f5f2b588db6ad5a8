#include "belege/buchen/faelligebuchung.h"

#include "belege/buchen/druckbescheid.h"
#include "common/gdate.h"
#include "common/schreibsperre.h"
#include "common/tabellen.h"
#include "common/tabellenlauf.h"
#include "platform/clock.h"
#include "platform/datentraeger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

namespace belege {

namespace {

const QString kTrenner = QStringLiteral("','");
constexpr int kKopffelder = 22; // the fields before the stock rows

QString wahr(bool v) {
    return v ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

QString lebenszeichenName(const QString& kennung) {
    return QStringLiteral("Buchung-%1.sperre").arg(kennung);
}

std::shared_ptr<Vormerkung> vormerkungAnlegen() {
    auto v = std::make_shared<Vormerkung>();
    v->kennung = QUuid::createUuid().toString(QUuid::Id128);
    return v;
}

bool lebenszeichenSetzen(const QString& dbPath, Vormerkung& v) {
    v.leben = std::make_unique<common::Lebenszeichen>(dbPath, lebenszeichenName(v.kennung));
    return v.leben->gehalten();
}

QString faelligeZeile(const FaelligeBuchung& f, QString* fehler) {
    const Buchungsbeleg& b = f.beleg;
    common::RecordBuilder r;
    r.add(f.kennung, QStringLiteral("Kennung"))
        .add(f.datum, QStringLiteral("Datum der Vormerkung"))
        .add(QString::number(b.art), QStringLiteral("Belegart"))
        .add(QString::number(b.startListIndex), QStringLiteral("Belegart beim Speichern"))
        .add(b.ABRGNR, QStringLiteral("Belegnummer"))
        .add(b.LieferscheinNr, QStringLiteral("Lieferscheinnummer"))
        .add(b.Datum, QStringLiteral("Datum"))
        .add(b.KDNr, QStringLiteral("Kundennummer"))
        .add(b.KDName, QStringLiteral("Name"))
        .add(b.Ansprechpartner, QStringLiteral("Ansprechpartner"))
        .add(b.Straße, QStringLiteral("Straße"))
        .add(b.PLZ, QStringLiteral("PLZ"))
        .add(b.Wohnort, QStringLiteral("Wohnort"))
        .add(b.UnsereZeichen, QStringLiteral("Unsere Zeichen"))
        .add(b.IhreZeichen, QStringLiteral("Ihre Zeichen"))
        .add(wahr(b.Brutto), QStringLiteral("Brutto"))
        .add(wahr(b.Netto), QStringLiteral("Netto"))
        .add(b.Gesamt, QStringLiteral("Gesamt"))
        .add(b.MWST, QStringLiteral("MwSt."))
        .add(b.MWST2, QStringLiteral("MwSt. 2"))
        .add(b.Betrag, QStringLiteral("Betrag"))
        .add(b.OBkill, QStringLiteral("Ausgangsbelege"));
    // Only the rows that issue stock, by their place: the posting reads nothing else of the rows.
    QList<int> lagerzeilen;
    for (size_t i = 0; i < b.Zeilen.size(); ++i)
        if (!b.Zeilen[i].LGNr.isEmpty())
            lagerzeilen << int(i);
    r.add(QString::number(lagerzeilen.size()), QStringLiteral("Lagerzeilen"));
    for (int i : lagerzeilen)
        r.add(QString::number(i), QStringLiteral("Zeile"))
            .add(b.Zeilen[size_t(i)].LGNr, QStringLiteral("LagerNr"))
            .add(b.Zeilen[size_t(i)].S, QStringLiteral("Stck."));
    // The gathered offer rows hold the separator themselves: their pieces between it.
    const QStringList stuecke =
        b.OBAngebotsartikel.isEmpty() ? QStringList() : b.OBAngebotsartikel.split(kTrenner);
    r.add(QString::number(stuecke.size()), QStringLiteral("Angebotsartikel"));
    for (const QString& s : stuecke)
        r.add(s, QStringLiteral("Angebotsartikel"));
    // The record line the save stored, last and in its pieces the same way (each with a quote in
    // front, which the reader takes off again: a piece may begin with one itself), so that
    // whoever books the posting checks the table still holds it.
    if (b.gespeichert) {
        const QStringList satz = b.gespeichert->zeile.split(kTrenner);
        common::RecordBuilder probe;
        probe.add(QString(), QString());
        for (const QString& s : satz)
            probe.add(QLatin1Char('\'') + s, QString());
        // A stored value that begins with ",'" cannot be carried so: that posting is booked
        // unchecked, as one of an older version, rather than the save refused.
        if (probe.ok()) {
            r.add(typdaten(b.gespeichert->typ).kuerzel, QStringLiteral("Gespeichert als"))
                .add(QString::number(satz.size()), QStringLiteral("Gespeicherte Zeile"));
            for (const QString& s : satz)
                r.add(QLatin1Char('\'') + s, QStringLiteral("Gespeicherte Zeile"));
        }
    }
    if (!r.ok()) {
        if (fehler)
            *fehler = r.error();
        return QString();
    }
    return r.line();
}

std::optional<FaelligeBuchung> faelligeBuchungLesen(const QString& zeile) {
    const common::Felder f(zeile);
    if (f.size() < kKopffelder + 2)
        return std::nullopt;
    bool ok = false;
    FaelligeBuchung r;
    r.kennung = f(1);
    r.datum = f(2);
    Buchungsbeleg& b = r.beleg;
    b.art = f(3).toInt(&ok);
    if (!ok || r.kennung.isEmpty())
        return std::nullopt;
    b.startListIndex = f(4).toInt(&ok);
    if (!ok)
        return std::nullopt;
    b.ABRGNR = f(5);
    b.LieferscheinNr = f(6);
    b.Datum = f(7);
    b.KDNr = f(8);
    b.KDName = f(9);
    b.Ansprechpartner = f(10);
    b.Straße = f(11);
    b.PLZ = f(12);
    b.Wohnort = f(13);
    b.UnsereZeichen = f(14);
    b.IhreZeichen = f(15);
    b.Brutto = f(16) == QLatin1String("1");
    b.Netto = f(17) == QLatin1String("1");
    b.Gesamt = f(18);
    b.MWST = f(19);
    b.MWST2 = f(20);
    b.Betrag = f(21);
    b.OBkill = f(22);
    int n = kKopffelder + 1;
    const int zeilen = f(n++).toInt(&ok);
    if (!ok || zeilen < 0 || f.size() < n + 3 * zeilen)
        return std::nullopt;
    for (int k = 0; k < zeilen; ++k) {
        const int i = f(n++).toInt(&ok);
        if (!ok || i < 0 || i > 10000)
            return std::nullopt;
        if (b.Zeilen.size() <= size_t(i))
            b.Zeilen.resize(size_t(i) + 1);
        b.Zeilen[size_t(i)].LGNr = f(n++);
        b.Zeilen[size_t(i)].S = f(n++);
    }
    const int stuecke = f(n++).toInt(&ok);
    if (!ok || stuecke < 0 || f.size() < n - 1 + stuecke)
        return std::nullopt;
    QStringList a;
    for (int k = 0; k < stuecke; ++k)
        a << f(n++);
    b.OBAngebotsartikel = a.join(kTrenner);
    // A line of an older version ends here: its posting has no stored line to compare with.
    if (f.size() == n - 1)
        return r;
    const auto typ = typAusKuerzel(f(n++));
    const int satzstuecke = f(n++).toInt(&ok);
    if (!typ || !ok || satzstuecke < 1 || f.size() != n - 1 + satzstuecke)
        return std::nullopt;
    QStringList satz;
    for (int k = 0; k < satzstuecke; ++k)
        satz << f(n++);
    b.gespeichert = GelesenerSatz{*typ, satz.join(kTrenner)};
    return r;
}

bool vormerken(common::Table& tabelle, const FaelligeBuchung& f, QString* fehler) {
    const QString zeile = faelligeZeile(f, fehler);
    if (zeile.isEmpty())
        return false;
    tabelle.appendBottom(zeile);
    return true;
}

bool austragen(common::Table& tabelle, const QString& kennung) {
    const int i = tabelle.findByField(1, kennung);
    if (i < 0)
        return false;
    tabelle.removeAt(i);
    return true;
}

bool vormerkungVerwerfen(const QString& dbPath, Vormerkung& v, QString* fehler) {
    const auto r = common::gesperrt(
        dbPath,
        [&]() -> QString {
            common::Table t = common::Table::read(dbPath, tabellen::FaelligeBuchungen);
            if (t.status() == common::Table::Status::Unreadable)
                return t.errorMessage();
            if (austragen(t, v.kennung)) {
                // The note of the print goes with the line, in its run.
                common::Tabellenlauf lauf(dbPath);
                lauf.aufnehmen(t);
                lauf.entfernen(druckvermerkPfad(dbPath, v.kennung));
                if (!lauf.schreiben())
                    return lauf.errorMessage();
            }
            // The sign of life goes with the line it guarded.
            v.freigeben();
            return QString();
        },
        common::Sperrwarten::OhneGrenze);
    const QString grund = r ? *r.wert : r.fehler;
    if (fehler)
        *fehler = grund;
    return grund.isEmpty();
}

QString ohneNichtsGespeichert(QString sperrfehler) {
    sperrfehler.remove(QRegularExpression(QStringLiteral("Es wurde nichts gespeichert\\. ?")));
    return sperrfehler.trimmed();
}

QString druckStoppName(const QString& kennung) {
    return QStringLiteral("Buchung-%1.gestoppt").arg(kennung);
}

bool druckStoppMarkieren(const QString& dbPath, const QString& kennung) {
    const QString pfad = QDir(dbPath).filePath(druckStoppName(kennung));
    QFile mark(pfad);
    if (!mark.open(QIODevice::WriteOnly))
        return false;
    const bool geschrieben = mark.write("Druck abgebrochen\r\n") > 0 && mark.flush();
    mark.close();
    // Forced to the disk, its name in the folder too: the sign of life is let go only after it,
    // and a posting booked from the line in between would book a print that stopped.
    return geschrieben && platform::dateiSichern(pfad) && platform::ordnerSichern(dbPath);
}

bool druckGestoppt(const QString& dbPath, const QString& kennung) {
    return QFileInfo::exists(QDir(dbPath).filePath(druckStoppName(kennung)));
}

} // namespace belege
