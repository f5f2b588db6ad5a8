/*
 * Holds the rules and the file work of the article master: checking and suggesting numbers,
 * warning about values used twice, searching, and creating, changing and deleting articles, with
 * the transfer into the stock table. The checks and searches work on a table the caller has read.
 * The writing functions read the table again under the lock, test it as it stands then, and save
 * before the lock is given up. Results come back as values with a message text; no window is
 * touched here.
 */
#include "artikel/artikelstamm.h"

#include "artikel/lagerartikel.h"
#include "common/schreibsperre.h"
#include "common/stammtabelle.h"
#include "common/tabellen.h"
#include "common/toolbase.h"

#include <QRegularExpression>

#include <functional>

namespace artikel {

namespace {

// A negative laenge means any length, and an empty text fails. The comparison with '0' and '9'
// accepts plain digits only, whereas QChar::isDigit would also let digits of other scripts
// through.
bool nurZiffern(const QString& text, int laenge = -1) {
    if (text.isEmpty() || (laenge >= 0 && text.size() != laenge))
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString vorhandenMeldung(const QString& kat, const QString& artikelNr) {
    return QStringLiteral("ArtikelNummer ") + kat + artikelNr + QStringLiteral(" bereits vorhanden!!!\n") +
           QStringLiteral("Bitte neue ArtikelNummer vergeben!");
}

// The notice about an article that uses a value already.
QString verwendetMeldung(const QString& was, const common::Felder& f) {
    QStringList zeilen{QStringLiteral("Achtung: ") + was + QStringLiteral(" wurde bereits bei Artikel ") +
                           f(1) + QStringLiteral(" verwendet!"),
                       QString(),
                       QStringLiteral("Bezeichnung: ") + f(2),
                       QString(),
                       QStringLiteral("Beschreibung:"),
                       f(3),
                       f(4),
                       f(5),
                       f(6)};
    return zeilen.join(QLatin1Char('\n'));
}

std::vector<QString> warnungen(const common::Table& artikel, const QString& wert,
                               std::initializer_list<int> felder, const QString& was) {
    std::vector<QString> out;
    // An empty value would equal every empty field and raise a warning for each article without
    // one.
    if (wert.isEmpty())
        return out;
    for (const QString& zeile : artikel.lines()) {
        if (zeile.isEmpty())
            continue;
        // The flag gives one notice per article, even when the same order number stands in two of
        // its fields.
        bool treffer = false;
        for (int n : felder)
            if (common::feldAnsicht(zeile, n) == wert)
                treffer = true;
        if (treffer)
            out.push_back(verwendetMeldung(was, common::Felder(zeile)));
    }
    return out;
}

} // namespace

// Takes number, designation, maker (field 14, the fifth of the shared run from 10) and net price.
// The views are copied into strings, so a hit stays valid after the table is gone.
Trefferzeile trefferzeile(QStringView zeile) {
    static constexpr int kSpalten[] = {1, 2, 14, 25};
    QStringView f[4];
    common::feldAnsichten(zeile, kSpalten, f);
    return {f[0].toString(), f[1].toString(), f[2].toString(), f[3].toString()};
}

common::Table artikeltabelle(const QString& dbPath) {
    return common::Table::read(dbPath, tabellen::Artikel);
}

common::Table lagertabelle(const QString& dbPath) {
    return common::Table::read(dbPath, tabellen::LagerArtikel);
}

QString artikelSchluessel(const QString& kat, const QString& artikelNr) {
    return kat.toUpper() + artikelNr;
}

// Returns an empty text when the parts are acceptable. "NET" with "5030" fails on length, "NET"
// with "5030a" on the digits; the category is tested for its length only.
QString schluesselPruefen(const QString& kat, const QString& artikelNr) {
    if (kat.size() != 3 || artikelNr.size() != 5)
        return QStringLiteral("Bitte korrekte ArtikelNr vergeben\nBsp. NET  50302\n"
                              "Kategorie muss 3 stellig sein, Art.Nr. muss 5 stellig sein!");
    if (!nurZiffern(artikelNr, 5))
        return QStringLiteral("Bitte numerische ArtikelNr vergeben\nBsp. 50302");
    return QString();
}

Nummerpruefung nummerPruefen(const common::Table& artikel, const QString& kat, const QString& artikelNr,
                             bool bearbeiten) {
    if (artikelNr.isEmpty())
        return {NummerBefund::Leer, QString()};
    // Has to come before the digit test, which would also refuse '#' but with the general message
    // instead of the one about stock numbers.
    if (artikelNr.startsWith(QLatin1Char('#')))
        return {NummerBefund::Raute, QStringLiteral("Artikelnummern dürfen kein '#' enthalten!\n"
                                                    "Dieses Zeichen ist für Lagernummern vorbehalten!")};
    if (!nurZiffern(artikelNr))
        return {NummerBefund::NichtNumerisch,
                QStringLiteral("Artikelnummern dürfen 'nur' im Kategoriefeld 'Text' enthalten!")};
    // Skipped while editing, because the article's own number stands in the table. For a new
    // article a part of a stored number is enough: "NET" and "503" already meet NET50302.
    if (!bearbeiten) {
        const QString gesucht = kat + artikelNr;
        for (const QString& zeile : artikel.lines())
            if (!zeile.isEmpty() && common::feldAnsicht(zeile, 1).contains(gesucht))
                return {NummerBefund::Vorhanden, vorhandenMeldung(kat, artikelNr)};
    }
    return {NummerBefund::Ok, QString()};
}

// Unlike nummerPruefen, compares the whole key, with the category in capitals. An empty text means
// the number is free.
QString schluesselVergeben(const common::Table& artikel, const QString& kat, const QString& artikelNr) {
    const QString key = artikelSchluessel(kat, artikelNr);
    if (artikel.findByField(1, key) >= 0)
        return vorhandenMeldung(kat.toUpper(), artikelNr);
    return QString();
}

// Starts from the last line of the category in table order, not from its highest number, and then
// moves up to a free one. With NET00007 followed by NET00003 it tries 00004 first and goes on as
// long as the candidate is found in the table.
Vorschlag nummerVorschlagen(const common::Table& artikel, const QString& kat) {
    const QString katGross = kat.toUpper();
    QString letzte;
    bool gefunden = false;
    for (const QString& zeile : artikel.lines()) {
        if (zeile.isEmpty())
            continue;
        const QStringView f1 = common::feldAnsicht(zeile, 1);
        if (f1.toString().toUpper().contains(katGross)) {
            letzte = f1.right(5).toString();
            gefunden = true;
        }
    }
    int kandidat = 1;
    if (gefunden) {
        // Without this test, toInt would turn an ending such as "12a45" into 0 and the search
        // would quietly start again at 1.
        if (!nurZiffern(letzte, 5))
            return {QString(),
                    QStringLiteral("Die zuletzt vergebene Artikelnummer der Kategorie %1 endet nicht "
                                   "auf fünf Ziffern.\nBitte Artikelnummer von Hand vergeben!")
                        .arg(katGross)};
        kandidat = letzte.toInt() + 1;
    }
    // The whole text is searched, not just field 1, so a number mentioned elsewhere, for example
    // in another article's notes, is passed over too.
    const QString text = artikel.text();
    const auto nummer = [](int n) { return QString::number(n).rightJustified(5, QLatin1Char('0')); };
    while (kandidat <= 99999 && text.contains(kat + nummer(kandidat)))
        ++kandidat;
    // Reached directly when the last number is 99999: the candidate is then 100000 and the loop
    // does not run. A sixth digit would break the fixed length that schluesselPruefen demands.
    if (kandidat > 99999)
        return {QString(),
                QStringLiteral("In der Kategorie %1 ist keine fünfstellige Artikelnummer mehr frei.\n"
                               "Bitte Artikelnummer von Hand vergeben!")
                    .arg(katGross)};
    return {nummer(kandidat), QString()};
}

std::vector<QString> bestNrWarnungen(const common::Table& artikel, const QString& bestNr) {
    // Fields 18 to 20 are BestNr1 to BestNr3, the places 8 to 10 of the shared run that starts at
    // field 10.
    return warnungen(artikel, bestNr, {18, 19, 20}, QStringLiteral("Bestellnummer"));
}

std::vector<QString> eanWarnungen(const common::Table& artikel, const QString& ean) {
    return warnungen(artikel, ean, {29}, QStringLiteral("EAN-Nummer"));
}

namespace {

// One write of the article table: read under the data folder's lock, planned by `plan` (false,
// with `fehler` set, stops it before anything is written), then saved. False with `fehler` when
// the lock, the read, the plan or the save failed.
bool artikeltabelleSchreiben(const QString& dbPath, QString& fehler,
                             const std::function<bool(common::Table&)>& plan) {
    const auto r = common::gesperrt(dbPath, [&] {
        common::Table t = artikeltabelle(dbPath);
        // Only an unreadable table stops here; planning and saving on top of one could lose its
        // content. A missing file goes on to the plan.
        if (t.status() == common::Table::Status::Unreadable) {
            fehler = t.errorMessage();
            return false;
        }
        if (!plan(t))
            return false;
        if (!t.save()) {
            fehler = t.errorMessage();
            return false;
        }
        return true;
    });
    // r is false when the lock itself failed, and then the message comes from r. If the work
    // inside failed, fehler is already set and must not be overwritten.
    if (!r)
        fehler = r.fehler;
    return r && *r.wert;
}

} // namespace

common::Zahlbefund artikelzahlenPruefen(const Artikel& a) {
    // The captions of the article editor's boxes; the three purchase prices share one caption,
    // so the supplier's row names each.
    return common::zahlenPruefen({
        {QStringLiteral("VK"), QStringLiteral("Verkaufspreis € (Netto)"), a.VK},
        {QStringLiteral("Brutto"), QStringLiteral("Bruttopreis"), a.Brutto},
        {QStringLiteral("EK1"), QStringLiteral("EK (€) bei Lieferant1"), a.EK1},
        {QStringLiteral("EK2"), QStringLiteral("EK (€) bei Lieferant2"), a.EK2},
        {QStringLiteral("EK3"), QStringLiteral("EK (€) bei Lieferant3"), a.EK3},
    });
}

namespace {
// The refusal of a value that is no number: nothing read, nothing written.
std::optional<Speicherergebnis> zahlenVerweigern(const Artikel& a) {
    // An empty optional means that the numbers are acceptable and saving may go on. Otherwise
    // fehlerfeld names the box at fault.
    const common::Zahlbefund b = artikelzahlenPruefen(a);
    if (b.ok())
        return std::nullopt;
    Speicherergebnis e;
    e.fehler = b.meldung + QStringLiteral("\nDer Artikel wurde nicht gespeichert.");
    e.fehlerfeld = b.feld;
    return e;
}
} // namespace

// Refuses bad numbers and unwritable values before the lock is taken, so the table is held only
// for the check of the key and the write. Any Erfassdatum the caller filled in is replaced by
// `heute`.
Speicherergebnis artikelAnlegen(const QString& dbPath, Artikel a, const QDate& heute) {
    if (auto verweigert = zahlenVerweigern(a))
        return *verweigert;
    Speicherergebnis e;
    a.Erfassdatum = heute.toString(QStringLiteral("dd.MM.yyyy"));
    QString fehler;
    const QString zeile = a.toLine(&fehler);
    if (zeile.isEmpty())
        return {false, fehler, QString(), {}, QString()};
    const bool geschrieben = artikeltabelleSchreiben(dbPath, e.fehler, [&](common::Table& t) {
        // The key as the table stands now: another workstation may have taken it.
        if (t.findByField(1, a.ArtNr) >= 0) {
            // Splits the key into its three category characters and the rest: NET50302 gives "NET"
            // and "50302".
            e.fehler = vorhandenMeldung(a.ArtNr.left(3), a.ArtNr.mid(3));
            return false;
        }
        t.appendBottom(zeile);
        return true;
    });
    if (!geschrieben)
        return e;
    e.geschrieben = true;
    // Read back from the written line, so it equals what a later read of that line yields. The
    // comparison in artikelAendern depends on such equality.
    e.gespeichert = Artikel::fromLine(zeile);
    e.status = a.Bezeichnung + QStringLiteral(" / ArtikelNr. ") + a.ArtNr + QStringLiteral(" gespeichert!");
    return e;
}

// `gelesen` is the article as it was when editing began. The change is written only if the stored
// record still equals it, so another workstation's change in the meantime is reported and not
// overwritten.
Speicherergebnis artikelAendern(const QString& dbPath, const Artikel& a, const Artikel& gelesen) {
    if (auto verweigert = zahlenVerweigern(a))
        return *verweigert;
    Speicherergebnis e;
    QString fehler;
    // A trial run for values that cannot be stored. The line itself is dropped, because the
    // creation date comes from the table later.
    if (a.toLine(&fehler).isEmpty())
        return {false, fehler, QString(), {}, QString()};
    QString letzte; // the article's last line as written
    const bool geschrieben = artikeltabelleSchreiben(dbPath, e.fehler, [&](common::Table& t) {
        const std::optional<Artikel> jetzt = artikelFinden(t, a.ArtNr);
        if (!jetzt) {
            e.fehler = common::nichtMehrDa(QStringLiteral("Der Artikel mit der ArtikelNr."), a.ArtNr,
                                           QStringLiteral("Artikeldatenbank"));
            return false;
        }
        // Compares all fields. With several lines of the same number, artikelFinden returns the
        // last one, which is also the one whose new text ends up in `letzte`.
        if (*jetzt != gelesen) {
            e.fehler = common::anderswoGeaendert(QStringLiteral("Der Artikel mit der ArtikelNr. ") + a.ArtNr);
            return false;
        }
        // Rewrites every line with this number, and each keeps its own creation date whatever `a`
        // holds. The search above found at least one such line, so `letzte` is filled afterwards.
        t.umschreiben([&](QStringView zeile) {
            if (zeile.isEmpty() || common::feldAnsicht(zeile, 1) != a.ArtNr)
                return common::Umschrift::behalten();
            Artikel neu = a;
            neu.Erfassdatum = common::feldAnsicht(zeile, 28).toString();
            letzte = neu.toLine();
            return common::Umschrift::ersetzen(letzte);
        });
        t.appendLineBreak();
        return true;
    });
    if (!geschrieben)
        return e;
    e.gespeichert = Artikel::fromLine(letzte);
    e.geschrieben = true;
    e.status = QStringLiteral("Änderungen des Artikels ") + a.Bezeichnung + QStringLiteral(" / ArtikelNr. ") +
               a.ArtNr + QStringLiteral(" gespeichert!");
    return e;
}

// Gives the value for field 35 of the stock lines: "0" for articles stocked as a quantity, "1" for
// single items. Mehrfachartikel is asked first and wins if both are set. No value means the
// article is not stocked or has no kind, and lagerPlanen then rebuilds no line.
std::optional<QString> einzelKennung(const Artikel& a) {
    if (a.CheckLagerartikel != QLatin1String("1"))
        return std::nullopt;
    if (a.Mehrfachartikel)
        return QStringLiteral("0");
    if (a.Einzelartikel)
        return QStringLiteral("1");
    return std::nullopt;
}

// Carries the article's data into one stock line and leaves the position's own fields as they are:
// 1, 4 to 8, 10, 11, 30 (its notes), 31 and those from 36 on.
QString lagerzeileNeu(QStringView zeile, const Artikel& a, const QString& einzel) {
    QStringList f = common::recordFields(zeile.toString());
    // Short lines are filled up to 36 fields, since setze writes by index and 35 is the highest it
    // needs. Longer lines keep their extra fields.
    while (f.size() < 36)
        f.append(QString());
    // Takes the field number counted from 1, as in the record descriptions, while the list counts
    // from 0.
    const auto setze = [&](int n, const QString& wert) { f[n - 1] = wert; };
    setze(2, a.ArtNr);
    setze(3, a.Bezeichnung);
    setze(9, a.EANNr);
    setze(12, a.B1);
    setze(13, a.B2);
    setze(14, a.B3);
    setze(15, a.B4);
    setze(16, a.Mengeneinheit);
    setze(17, a.Verpackungseinheit);
    setze(18, a.Gewicht);
    setze(19, a.Größe);
    setze(20, a.Hersteller);
    setze(21, a.Lieferant1);
    setze(22, a.Lieferant2);
    setze(23, a.Lieferant3);
    setze(24, a.BestNr1);
    setze(25, a.BestNr2);
    setze(26, a.BestNr3);
    setze(27, a.EK1);
    setze(28, a.EK2);
    setze(29, a.EK3);
    setze(32, a.VK);
    setze(33, a.Brutto);
    // Stores a plain "1" or "0", whatever other text the article's field holds; an empty field
    // becomes "0".
    setze(34, a.MWST2_Check == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0"));
    setze(35, einzel);
    common::RecordBuilder r;
    for (int n = 0; n < f.size(); ++n)
        r.add(f[n], LagerArtikel::beschriftung(n + 1));
    return r.line();
}

// Prepares the new stock table in memory and writes nothing. The plan tells whether the key occurs
// at all and how many lines were rebuilt, so a caller can look at these before anything is saved.
Lagerplan lagerPlanen(const QString& dbPath, const Artikel& a, const std::optional<QString>& einzel) {
    Lagerplan plan;
    plan.tabelle = lagertabelle(dbPath);
    switch (plan.tabelle.status()) {
    // No stock table is not an error: the plan comes back without a message and with nothing
    // replaced.
    case common::Table::Status::Missing:
        return plan;
    case common::Table::Status::Unreadable:
        plan.lesbar = false;
        plan.fehler = plan.tabelle.errorMessage();
        return plan;
    case common::Table::Status::Ok:
        break;
    }
    const QString& key = a.ArtNr;
    plan.tabelle.umschreiben([&](QStringView zeile) {
        // Looks for the key anywhere in the line, which also spares other lines the search for
        // field 2. schluesselKommtVor is therefore set by a mention in another field as well, and
        // also when `einzel` is empty; replacing needs the exact key in field 2.
        if (zeile.isEmpty() || !zeile.contains(key))
            return common::Umschrift::behalten();
        plan.schluesselKommtVor = true;
        if (!einzel || common::feldAnsicht(zeile, 2) != key)
            return common::Umschrift::behalten();
        ++plan.ersetzt;
        return common::Umschrift::ersetzen(lagerzeileNeu(zeile, a, *einzel));
    });
    return plan;
}

// A plan whose table could not be read is refused, as saving it would put an incomplete table over
// the file.
bool lagerSchreiben(Lagerplan& plan) {
    if (!plan.lesbar)
        return false;
    if (!plan.tabelle.save()) {
        plan.fehler = plan.tabelle.errorMessage();
        return false;
    }
    return true;
}

Lagerplan lagerUebertragen(const QString& dbPath, const Artikel& a, const QString& einzel) {
    Lagerplan plan;
    const auto r = common::gesperrt(dbPath, [&] {
        // Planned anew inside the lock, so the rewrite rests on the table as it is at the moment
        // of writing and not on an earlier plan.
        plan = lagerPlanen(dbPath, a, einzel);
        if (!plan.lesbar)
            return false;
        // Nothing of the article left to rebuild: nothing to write.
        if (plan.ersetzt == 0)
            return true;
        return lagerSchreiben(plan);
    });
    // Here lesbar turns false for a failed save too, so the caller has one flag to test. The
    // message is taken from r only when the lock failed; otherwise the plan already carries it.
    if (!r || !*r.wert) {
        plan.lesbar = false;
        if (!r)
            plan.fehler = r.fehler;
    }
    return plan;
}

// No value means that nothing was asked for; an empty list means that nothing was found. As soon
// as a category or number is given, `bezeichnung` is ignored.
std::optional<std::vector<Trefferzeile>> artikelSuchen(const common::Table& artikel, const QString& kat,
                                                       const QString& artikelNr, const QString& bezeichnung) {
    if (kat.isEmpty() && artikelNr.isEmpty() && bezeichnung.isEmpty())
        return std::nullopt;
    std::vector<Trefferzeile> out;
    const QString katGross = kat.toUpper();
    const QString nrGross = artikelNr.toUpper();
    // Used only when one of the two is filled, and then equals that one.
    const QString beides = katGross + artikelNr;
    const QString suchtext = bezeichnung.toLower();
    const bool beideNummern = !kat.isEmpty() && !artikelNr.isEmpty();
    const bool eineNummer = !beideNummern && (!kat.isEmpty() || !artikelNr.isEmpty());
    for (const QString& zeile : artikel.lines()) {
        if (zeile.isEmpty())
            continue;
        bool treffer;
        if (beideNummern || eineNummer) {
            const QString f1 = common::feldAnsicht(zeile, 1).toString().toUpper();
            // With both given, each may stand anywhere in the key: "NET" and "302" find NET50302,
            // which the joined "NET302" would miss.
            treffer = beideNummern ? f1.contains(katGross) && f1.contains(nrGross) : f1.contains(beides);
        } else {
            // The whole line in any letter case (as lower-casing both sides compares).
            treffer = zeile.contains(suchtext, Qt::CaseInsensitive);
        }
        if (treffer)
            out.push_back(trefferzeile(zeile));
    }
    return out;
}

std::optional<Artikel> artikelFinden(const common::Table& artikel, const QString& artNr) {
    std::optional<Artikel> gefunden;
    // An empty number would match lines whose first field is empty.
    if (artNr.isEmpty())
        return gefunden;
    // Runs to the end without stopping, so the last of several lines with the same number is
    // returned.
    for (const QString& zeile : artikel.lines())
        if (!zeile.isEmpty() && common::feldAnsicht(zeile, 1) == artNr)
            gefunden = Artikel::fromLine(zeile);
    return gefunden;
}

Loeschergebnis artikelLoeschen(const QString& dbPath, const QString& artNr) {
    const auto r = common::gesperrt(dbPath, [&] {
        // The table is read inside the lock, so lines added elsewhere shortly before are kept. The
        // number has to match exactly, and a number that stands on several lines matches each of
        // them.
        return zeilenLoeschen<Loeschergebnis>(
            artikeltabelle(dbPath),
            [&](QStringView zeile) { return !zeile.isEmpty() && common::feldAnsicht(zeile, 1) == artNr; },
            trefferzeile);
    });
    if (r)
        return *r.wert;
    // The lock was not obtained: nothing was read or deleted, and the result carries only the
    // message.
    Loeschergebnis e;
    e.fehler = r.fehler;
    return e;
}

} // namespace artikel
