/*
 * Fills Word templates with a document page by page, saves the pages under names made of kind,
 * number and customer, and prints them on request. A register file per number records which files
 * belong to it and which stored line they show. DruckPruefen tests folders, names and templates
 * for all sections ahead; AbschnittDrucken and AbschnittAblegen then handle one section each
 * through seitenMachen. That clears the number's earlier files, makes the pages and completes the
 * register last. Fields go into the document open in the shared Word object, so each page is
 * opened, filled, saved, printed and closed in that order.
 */
#include "belege/speichern/belegdruck.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include "common/amount.h"
#include "common/belegwerk_ctrl.h"
#include "common/toolbase.h"
#include "platform/datentraeger.h"
#include "platform/textfile.h"
#include "platform/wordxchange.h"

#include <QFileInfo>
#include <algorithm>

namespace belege {

namespace B = Belegwerk_Ctrl;

namespace {

// Must agree with the 17 rows per page in Seitenzahl and with the numbered row fields of the
// templates (L1 to L17); a change in one place alone would lose rows or leave fields unfilled.
constexpr int kZeilenJeSeite = 17;

// True for the choices that include a delivery note.
bool einsOderDrei(const QString& wahl) {
    return wahl == druckwahl::LieferscheinUndRechnung || wahl == druckwahl::NurLieferschein;
}
// True for the choices that include an invoice.
bool einsOderZwei(const QString& wahl) {
    return wahl == druckwahl::LieferscheinUndRechnung || wahl == druckwahl::NurRechnung;
}

// Works on the body of the document Word has open at the moment, so OpenDocument has to come
// first.
void feld(const QString& name, const QString& wert) {
    platform::word().SetField(name, wert);
}

// A customer name that cannot be part of a file name (nor of the register, one name a line).
bool nameUngeeignet(const QString& name) {
    // Separators would lead into another folder and line ends would split a register entry. An
    // empty name passes here; registerName and alteSeiten test for it themselves.
    return name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
           name.contains(QLatin1Char('\r')) || name.contains(QLatin1Char('\n')) ||
           name == QLatin1String(".") || name == QLatin1String("..");
}

// The firm's fields; `ort` 0 body, 1 headers, 2 footers.
void absenderFuellen(int ort) {
    // Body, headers and footers have separate setters, so the same field names are filled once for
    // each place.
    auto setzen = [ort](const QString& name, const QString& wert) {
        if (ort == 0)
            platform::word().SetField(name, wert);
        else if (ort == 1)
            platform::word().SetHeaderField(name, wert);
        else
            platform::word().SetFooterField(name, wert);
    };
    if (ort == 0)
        setzen(QStringLiteral("Absenderadresse"), B::FirmenAbsender);
    const QString* adresse[] = {&B::FirmenAdresse1, &B::FirmenAdresse2, &B::FirmenAdresse3,
                                &B::FirmenAdresse4, &B::FirmenAdresse5, &B::FirmenAdresse6};
    // Gives FA1 to FA6 here and FB1 to FB3 below; the field name is the array index plus one.
    for (int i = 0; i < 6; ++i)
        setzen(QStringLiteral("FA%1").arg(i + 1), *adresse[i]);
    const QString* bank[] = {&B::Bankdaten1, &B::Bankdaten2, &B::Bankdaten3};
    for (int i = 0; i < 3; ++i)
        setzen(QStringLiteral("FB%1").arg(i + 1), *bank[i]);
    // An empty tax number leaves a blank in headers and footers, nothing in the body.
    setzen(QStringLiteral("Steuernummer"), !B::Steuernummer.isEmpty()
                                               ? QStringLiteral("Steuernummer: ") + B::Steuernummer
                                               : (ort == 0 ? QString() : QStringLiteral(" ")));
    setzen(QStringLiteral("USTIDNR"), !B::UmsatzsteuerIdentNr.isEmpty()
                                          ? QStringLiteral("UStIdNr: ") + B::UmsatzsteuerIdentNr
                                          : QStringLiteral(" "));
}

// Chooses the number placeholder by template: the uniform one has "Belegnummer" for all kinds, the
// kind's own template its own name.
void nummernFuellen(Belegtyp typ, const Beleg& z, bool einheit) {
    const QString nummernfeld = einheit ? QStringLiteral("Belegnummer") : typdaten(typ).nummernfeld;
    switch (typ) {
    case Belegtyp::Rechnung:
        if (z.artText == QLatin1String("Rechnung")) {
            feld(nummernfeld, z.ABRGNR);
            // An invoice without a delivery note number states instead that the time of delivery
            // is the invoice date.
            feld(QStringLiteral("LieferscheinNr"),
                 z.LieferscheinNr.isEmpty()
                     ? QStringLiteral("Liefer-/Leistungszeitpunkt entspricht dem Rechnungsdatum (wenn nicht "
                                      "gesondert angegeben)")
                     : QStringLiteral("Lieferschein-Nr.: ") + z.LieferscheinNr);
        }
        break;
    default:
        // A delivery note gets its own number through Drucknummer here, not the one in ABRGNR.
        feld(nummernfeld, Drucknummer(typ, z));
        // The uniform template serves invoices too, so the other kinds have to empty the delivery
        // note field.
        if (einheit)
            feld(QStringLiteral("LieferscheinNr"), QString());
        break;
    }
}

// The beginning of every file name of a number: code, number with "-" for "/", "_".
QString dateikopf(Belegtyp typ, const QString& nummer) {
    // "0501/2026" as an invoice becomes "RG0501-2026_". Both ends are simply cut out, so the
    // result is meaningful only for a number that istBelegnummer accepts.
    return typdaten(typ).kuerzel + nummer.left(4) + QLatin1Char('-') + nummer.right(4) + QLatin1Char('_');
}

// The test for empty is needed because chopped(1) is undefined on an empty string.
QString ohneLetztesZeichen(const QString& text) {
    return text.isEmpty() ? QString() : text.chopped(1);
}

} // namespace

// Lists the sections of one run, delivery note before invoice. startArt only decides whether these
// two are considered at all; the offer and the credit note follow from the editor's present state.
// The choice LieferscheinUndRechnung started from a delivery note gives both. The list can be
// empty.
std::vector<Belegtyp> Druckabschnitte(const Editorstand& z, int startArt) {
    std::vector<Belegtyp> out;
    if (startArt == kLieferscheinRechnung || startArt == kLieferschein || startArt == kRechnung) {
        // Three ways lead to a delivery note: the choice made, the document being one, or an
        // invoice started with its delivery note alongside.
        if (einsOderDrei(z.LFRGNr) || z.artText == QLatin1String("Lieferschein") ||
            (startArt == kRechnung && z.mitLieferschein))
            out.push_back(Belegtyp::Lieferschein);
        if (einsOderZwei(z.LFRGNr) || z.art == kRechnung)
            out.push_back(Belegtyp::Rechnung);
    }
    if (z.art == kAngebot)
        out.push_back(Belegtyp::Angebot);
    if (z.artText == QLatin1String("Gutschrift"))
        out.push_back(Belegtyp::Gutschrift);
    return out;
}

// Gives for example "Lieferschein LS0395/2026 und Rechnung RG0501/2026", each section with the
// number it is printed under.
QString Abschnittsnamen(const Beleg& z, const std::vector<Belegtyp>& abschnitte) {
    QStringList namen;
    for (Belegtyp typ : abschnitte)
        namen << typdaten(typ).name + QLatin1Char(' ') + typdaten(typ).kuerzel + Drucknummer(typ, z);
    return namen.join(QStringLiteral(" und "));
}

// A single page uses the plain template. Of four pages the first takes _long1, the second and
// third _long2 and the last _long3; of two pages only _long1 and _long3 are used.
QString Seitenvorlage(Belegtyp typ, int seite, int seiten) {
    const QString basis = B::Einheitsbelege ? QStringLiteral("Belegvorlage") : typdaten(typ).vorlage;
    if (seiten <= 1)
        return basis + QStringLiteral(".dot");
    if (seite == 1)
        return basis + QStringLiteral("_long1.dot");
    if (seite < seiten)
        return basis + QStringLiteral("_long2.dot");
    return basis + QStringLiteral("_long3.dot");
}

// Delivery notes, invoices and credit notes share one folder; the code at the start of the file
// name keeps equal numbers of different kinds apart.
QString Belegordner(Belegtyp typ) {
    return typ == Belegtyp::Angebot ? B::ABPath : B::RGPath;
}

// One document state can be printed as delivery note and as invoice in the same run, so it carries
// both numbers and the kind selects one.
QString Drucknummer(Belegtyp typ, const Beleg& z) {
    return typ == Belegtyp::Lieferschein ? z.LieferscheinNr : z.ABRGNR;
}

// Page 2 of 3 for the customer Kunde is "RG0501-2026_Kunde_Seite2.doc"; a one-page document has no
// page suffix. The name is not checked here: callers test number, customer and folder before they
// write to it.
QString Belegdatei(Belegtyp typ, const Beleg& z, int seite, int seiten) {
    QString name = dateikopf(typ, Drucknummer(typ, z)) + z.KDName;
    if (seiten > 1)
        name += QStringLiteral("_Seite") + QString::number(seite);
    return platform::joinPath(Belegordner(typ), name + QStringLiteral(".doc"));
}

namespace {

// What a register file begins with; a file that does not is none.
const QByteArray kRegisterkopf = QByteArrayLiteral("Belegwerk-Belegdateien 1");

// A name the printing could give a page: no folder in it, no line end.
bool registerName(const QString& name) {
    // Applied to names read from a register as well as to new ones, so a line with a path in it
    // cannot point outside the document folder.
    return !name.isEmpty() && !nameUngeeignet(name);
}

// The names the printing gives the pages of a customer's document of the number, where they are:
// the one-page name, then "_Seite1", "_Seite2" ... as long as one follows the other.
QStringList alteSeiten(Belegtyp typ, const QString& nummer, const QString& kunde) {
    // Without a usable name no file name can be formed, so nothing is looked for.
    if (kunde.isEmpty() || nameUngeeignet(kunde))
        return {};
    const QString ordner = Belegordner(typ);
    const QString basis = dateikopf(typ, nummer) + kunde;
    QStringList out;
    if (QFileInfo(platform::joinPath(ordner, basis + QStringLiteral(".doc"))).isFile())
        out << basis + QStringLiteral(".doc");
    // Stops at the first gap: with _Seite1, _Seite2 and _Seite4 present, only the first two are
    // found.
    for (int k = 1;; ++k) {
        const QString name = basis + QStringLiteral("_Seite%1.doc").arg(k);
        if (!QFileInfo(platform::joinPath(ordner, name)).isFile())
            break;
        out << name;
    }
    return out;
}

} // namespace

// One register per kind and number, beside the pages, such as ".RG0501-2026.belegwerk". chopped(1)
// takes off the underscore that dateikopf ends with.
QString Registerpfad(Belegtyp typ, const QString& nummer) {
    return platform::joinPath(Belegordner(typ), QLatin1Char('.') + dateikopf(typ, nummer).chopped(1) +
                                                    QStringLiteral(".belegwerk"));
}

// Separates two kinds of "nothing": no register gives none with unlesbar false, a register that
// exists but cannot be read or has another first line gives none with unlesbar true. Callers must
// not treat the second as the first, or they would guess at files by name.
std::optional<Dateiregister> RegisterLesen(Belegtyp typ, const QString& nummer, bool* unlesbar) {
    if (unlesbar)
        *unlesbar = false;
    if (!istBelegnummer(nummer) || Belegordner(typ).isEmpty())
        return std::nullopt;
    QByteArray bytes;
    const platform::ReadStatus status = platform::readFileBytes(Registerpfad(typ, nummer), bytes);
    // A missing file is the normal case for a number not yet printed, so it returns before the
    // error branch.
    if (status == platform::ReadStatus::Missing)
        return std::nullopt;
    const QStringList zeilen = platform::splitCrLf(QString::fromUtf8(bytes));
    // At least the header and the line for the record's hash have to be there; that second line
    // may be empty.
    if (status != platform::ReadStatus::Ok || zeilen.size() < 2 || zeilen[0].toUtf8() != kRegisterkopf) {
        if (unlesbar)
            *unlesbar = true;
        return std::nullopt;
    }
    Dateiregister r;
    r.satz = zeilen[1];
    // File names start at the third line. Unfit, empty and repeated entries are dropped without
    // making the register unreadable.
    for (qsizetype i = 2; i < zeilen.size(); ++i)
        if (registerName(zeilen[i]) && !r.dateien.contains(zeilen[i]))
            r.dateien << zeilen[i];
    return r;
}

// Writes the header, the hash line and one file name per line, the order RegisterLesen expects.
// The whole file is replaced, so r must hold every name that is to stay known.
bool RegisterSchreiben(Belegtyp typ, const QString& nummer, const Dateiregister& r) {
    if (!istBelegnummer(nummer) || Belegordner(typ).isEmpty())
        return false;
    const QString pfad = Registerpfad(typ, nummer);
    // A register without files is removed, not written empty; it counts as success when there was
    // none.
    if (r.dateien.isEmpty())
        return !QFileInfo::exists(pfad) || platform::entfernen(pfad);
    QByteArray text = kRegisterkopf + '\n' + r.satz.toUtf8() + '\n';
    for (const QString& name : r.dateien)
        text += name.toUtf8() + '\n';
    return platform::writeBinaryFile(pfad, text);
}

// SHA-256 of the record line as 64 hex characters. Changing a single character of the line gives
// another value, which is how the register ties files to one stored state.
QString Satzabdruck(const QString& zeile) {
    return QString::fromLatin1(QCryptographicHash::hash(zeile.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// The names a document will get, without folder, whether or not the files exist. 18 rows give two
// names ending in _Seite1.doc and _Seite2.doc.
QStringList Seitennamen(Belegtyp typ, const Beleg& z) {
    const int seiten = Seitenzahl(Zeilenzahl(z.Zeilen));
    QStringList out;
    for (int k = 1; k <= seiten; ++k)
        out << QFileInfo(Belegdatei(typ, z, k, seiten)).fileName();
    return out;
}

// Finds the files of a number that are really there, as absolute paths. The register decides where
// there is one, and the customer names in kunden are then ignored. It does not say whether the
// files match the record stored now: a register with an empty hash line lists its files all the
// same.
QStringList Belegdateien(Belegtyp typ, const QString& nummer, const QStringList& kunden) {
    if (!istBelegnummer(nummer) || Belegordner(typ).isEmpty())
        return {};
    QStringList namen;
    bool unlesbar = false;
    if (const auto r = RegisterLesen(typ, nummer, &unlesbar)) {
        namen = r->dateien;
    } else if (!unlesbar) {
        // Only without a register are files looked for by name; an unreadable one leaves the list
        // empty. Two customers can lead to the same name, hence the test for duplicates.
        for (const QString& kunde : kunden)
            for (const QString& name : alteSeiten(typ, nummer, kunde))
                if (!namen.contains(name))
                    namen << name;
    }
    QStringList out;
    for (const QString& name : namen) {
        const QString pfad = platform::joinPath(Belegordner(typ), name);
        // Registered names may belong to pages never written or removed since, so each is checked
        // on disk.
        if (QFileInfo(pfad).isFile())
            out << QFileInfo(pfad).absoluteFilePath();
    }
    return out;
}

// Clears the way for new pages of a number. The register is first rewritten with old and new names
// and an empty hash line, then the old files are removed. The result is a list of messages, empty
// on success; after a failure the caller should not go on to save pages.
QStringList BelegdateienEntfernen(Belegtyp typ, const QString& nummer, const QStringList& neu,
                                  const QStringList& kunden) {
    if (!istBelegnummer(nummer) || Belegordner(typ).isEmpty())
        return {};
    bool unlesbar = false;
    const auto alt = RegisterLesen(typ, nummer, &unlesbar);
    // Stops before anything is deleted, since overwriting the unreadable register would lose the
    // names it holds.
    if (unlesbar)
        return {QStringLiteral("Das Verzeichnis der Belegdateien %1 konnte nicht gelesen werden.")
                    .arg(QDir::toNativeSeparators(Registerpfad(typ, nummer)))};
    const QStringList dateien = Belegdateien(typ, nummer, kunden);
    // Named first: a program stopped from here on leaves every one of its files in the register.
    Dateiregister r;
    // When two pages shrink to one, the register names all three files for now: _Seite1, _Seite2
    // and the new single page. seitenMachen reduces it to the new one at the end.
    for (const QString& datei : dateien)
        r.dateien << QFileInfo(datei).fileName();
    for (const QString& name : neu)
        if (registerName(name) && !r.dateien.contains(name))
            r.dateien << name;
    // Saves a needless write when the register already holds these names with an empty hash line,
    // as after an interrupted run.
    const bool gleich = alt && alt->satz.isEmpty() && alt->dateien == r.dateien;
    // With no names left, an existing register is removed by this call; with neither register nor
    // names there is nothing to do.
    if (!gleich && (alt || !r.dateien.isEmpty()) && !RegisterSchreiben(typ, nummer, r))
        return {QStringLiteral("Das Verzeichnis der Belegdateien %1 konnte nicht geschrieben werden.")
                    .arg(QDir::toNativeSeparators(Registerpfad(typ, nummer)))};
    QStringList fehler;
    // One file that cannot be removed does not stop the others. Its name is still in the register,
    // so a later call tries it again.
    for (const QString& datei : dateien)
        if (!platform::entfernen(datei))
            fehler << QStringLiteral("Die Belegdatei %1 konnte nicht entfernt werden.")
                          .arg(QDir::toNativeSeparators(datei));
    return fehler;
}

QString Speicherfehlertext(Belegtyp typ) {
    const bool wurde = typ == Belegtyp::Rechnung || typ == Belegtyp::Angebot;
    return QStringLiteral("Fehler beim Versuch zu speichern!\n"
                          "Bitte überprüfen Sie die Pfade für Angebote / Rechnungen unter Einstellungen!\n"
                          "Eventuell können auch Sonderzeichen beim Kundenname diesen Fehler verursachen!\n"
                          "Weitere Fehlerquelle könnte eine zu alte / neue Microsoft-Word Version sein.\n") +
           (wurde ? QStringLiteral("Druckvorgang wurde abgebrochen!")
                  : QStringLiteral("Druckvorgang abgebrochen!"));
}

QString Speicherfehlerstatus(Belegtyp typ) {
    switch (typ) {
    case Belegtyp::Lieferschein:
        return QStringLiteral("Probleme beim Speichern des Lieferscheins! - Druckvorgang abgebrochen!");
    case Belegtyp::Gutschrift:
        return QStringLiteral("Probleme beim Speichern der Gutschrift! - Druckvorgang abgebrochen!");
    // Covers invoice and offer, which share one wording.
    default:
        return QStringLiteral("Druckvorgang abgebrochen - Probleme beim Speichern!");
    }
}

// Goes through all sections before the caller stores anything, so a missing folder or template of
// the second section is noticed before the first is saved. Gives none when all can be made;
// otherwise the message has been shown through fragen and the status text is returned.
std::optional<QString> DruckPruefen(const Beleg& z, const std::vector<Belegtyp>& abschnitte,
                                    common::Rueckfragen& fragen) {
    const int seiten = Seitenzahl(Zeilenzahl(z.Zeilen));
    for (Belegtyp typ : abschnitte) {
        const QString ordner = Belegordner(typ);
        // The number is tested first and the rest only if it passes; the loop below builds file
        // names only when all of this holds.
        bool ok = istBelegnummer(Drucknummer(typ, z)) && !nameUngeeignet(z.KDName) && !ordner.isEmpty() &&
                  QFileInfo(ordner).isDir() && QFileInfo(ordner).isWritable();
        // Tests the complete path of each page, since the customer's name is part of it.
        for (int k = 1; ok && k <= seiten; ++k)
            ok = platform::pathIsInside(Belegdatei(typ, z, k, seiten), ordner);
        if (!ok) {
            fragen.melden(Speicherfehlertext(typ));
            return Speicherfehlerstatus(typ);
        }
        // Each page can need another template, so a three-page document has all of _long1, _long2
        // and _long3 checked.
        for (int k = 1; k <= seiten; ++k) {
            const QString vorlage = Seitenvorlage(typ, k, seiten);
            const QString pfad = platform::findFile(B::DBPath, vorlage);
            // The template has to be a file within the data folder; an empty data folder setting
            // is refused outright.
            if (!B::DBPath.isEmpty() && QFileInfo(pfad).isFile() && platform::pathIsInside(pfad, B::DBPath))
                continue;
            fragen.melden(QStringLiteral("Die Vorlage ") + vorlage +
                          QStringLiteral(" wurde nicht gefunden!\nBitte überprüfen Sie den Pfad für "
                                         "Datenbanken und Vorlagen unter Einstellungen!\n"
                                         "Es wurde nichts gespeichert und nichts gedruckt."));
            return Speicherfehlerstatus(typ);
        }
    }
    return std::nullopt;
}

// A blank reason is left out, so the message has no empty line in the middle.
QString Druckfehlertext(const QString& grund) {
    QString text = QStringLiteral("Der Beleg konnte nicht gedruckt werden!");
    if (!grund.trimmed().isEmpty())
        text += QLatin1Char('\n') + grund.trimmed();
    return text + QStringLiteral("\nDruckvorgang abgebrochen!");
}

// Numbers the PDF files of one run: the first keeps the chosen name, the third of "Beleg.pdf" is
// "Beleg_3.pdf". completeBaseName keeps inner dots, so "a.b.pdf" becomes "a.b_2.pdf".
QString pdfDateiNummer(const QString& datei, int n) {
    if (n <= 1)
        return datei;
    const QFileInfo fi(datei);
    const QString suffix = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix();
    return fi.dir().filePath(fi.completeBaseName() + QStringLiteral("_%1").arg(n) + suffix);
}

namespace {

// The pages of one section, filled from `z` and saved under their names; with `wahl` each is
// printed too (`vorDemDruck` runs before each page goes to the printer), else one pass is made,
// nothing is printed, and a page that cannot be saved gives its notice in `fehler` instead of a
// message.
bool seitenMachen(Editorstand& z, Belegtyp typ, const platform::PrintChoice* wahl, int* pdfZaehler,
                  const std::function<void()>& vorDemDruck, QString* fehler) {
    // Callers printing several sections pass one counter, so the second section goes on numbering
    // and does not overwrite the first one's PDF. Without one the count starts here.
    int eigenerZaehler = 0;
    if (!pdfZaehler)
        pdfZaehler = &eigenerZaehler;
    auto& word = platform::word();
    const Belegtypdaten& daten = typdaten(typ);
    const bool einheit = B::Einheitsbelege;
    const int n = Zeilenzahl(z.Zeilen);
    const int seiten = Seitenzahl(n);
    const int kopien = wahl ? std::max(1, wahl->copies) : 1;
    // Complete sets: the whole sequence once per copy; else each page as often as there are copies.
    const bool saetze = B::Sortieren && n > kZeilenJeSeite;
    // Two pages with three copies are sent as 1 2 1 2 1 2 in complete sets, otherwise as 1 1 1 2 2
    // 2. Each set fills and saves the pages again under the same names.
    const int durchlaeufe = saetze ? kopien : 1;
    const int druckeJeSeite = saetze ? 1 : kopien;
    const bool preise = !(typ == Belegtyp::Lieferschein && z.ohnePreise);
    // Sums need prices, and an offer can also have its total switched off while its row prices
    // stay.
    const bool summen = preise && !(typ == Belegtyp::Angebot && !z.GesamtbetragDrucken);

    // No file the program wrote for the number stays from a document stored under it before (a
    // backup played back voided that one); a person's file beside them stays.
    const QString nummer = Drucknummer(typ, z);
    const QStringList seitennamen = Seitennamen(typ, z);
    // Has to run before the first page is saved: the new names can equal old ones, and a later
    // removal would delete the fresh pages.
    if (const QStringList alt = BelegdateienEntfernen(typ, nummer, seitennamen, {z.KDName}); !alt.isEmpty()) {
        if (!wahl) {
            *fehler = alt.join(QLatin1Char('\n'));
            return false;
        }
        platform::MsgBox(alt.join(QLatin1Char('\n')) + kFruehereDatei +
                         QStringLiteral("\nDruckvorgang abgebrochen!"));
        z.setStatus(Speicherfehlerstatus(typ));
        return false;
    }
    // The stored line the pages are made from, as the run wrote it; else the one the state gives.
    QString satz;
    // There is no break, so the last matching line wins. The number is compared too, as the list
    // can hold lines of several documents.
    for (const GelesenerSatz& s : z.druckSaetze)
        if (s.typ == typ && GetField(s.zeile, 2) == nummer)
            satz = s.zeile;
    // The hash in the register is taken from this line, so it must be built the way the table's
    // record is.
    if (satz.isEmpty())
        satz = belegdatensatzSchreiben(z.satz(typ, nummer), typ).zeile;

    for (int c = 0; c < durchlaeufe; ++c) {
        // Starts at zero for each set; kept outside, the second copy would carry the first one's
        // total.
        common::Decimal uebertrag;
        for (int k = 1; k <= seiten; ++k) {
            // Each page starts from a fresh template, so nothing of the page before remains in its
            // fields.
            word.OpenDocument(platform::findFile(B::DBPath, Seitenvorlage(typ, k, seiten)));
            z.setStatus(QStringLiteral("Daten übernehmen"));

            if (einheit)
                feld(QStringLiteral("Belegart"), daten.name);
            feld(QStringLiteral("KDNr"), z.KDNr);
            feld(QStringLiteral("Anrede"), z.Anrede);
            const bool ohneAnsprechpartner = z.Ansprechpartner.isEmpty();
            // Without a contact person the customer's name moves into the contact field and the
            // name field stays empty, so the name appears once.
            feld(QStringLiteral("KDName"), ohneAnsprechpartner ? QString() : z.KDName);
            feld(QStringLiteral("Ansprechpartner"), ohneAnsprechpartner ? z.KDName : z.Ansprechpartner);
            feld(QStringLiteral("Straße"), z.Straße);
            feld(QStringLiteral("PLZ"), z.PLZ);
            feld(QStringLiteral("Wohnort"), z.Wohnort);
            nummernFuellen(typ, z, einheit);
            feld(QStringLiteral("UnsereZeichen"), z.UnsereZeichen);
            feld(QStringLiteral("IhreZeichen"), z.IhreZeichen);
            feld(QStringLiteral("Datum"), z.Datum);
            feld(QStringLiteral("Seitenangabe"), QStringLiteral("Seite %1 von %2").arg(k).arg(seiten));
            // Read before this page's rows are added: page 2 shows the sum of rows 1 to 17. Page 1
            // has nothing to carry.
            const QString vortrag = k > 1 && summen ? common::betragText(uebertrag) : QString();
            feld(QStringLiteral("Übertrag"), vortrag);
            feld(QStringLiteral("Übertragtext"), vortrag.isEmpty() ? QString() : QStringLiteral("Übertrag:"));
            for (int ort = 0; ort < 3; ++ort)
                absenderFuellen(ort);

            for (int i = 1; i <= kZeilenJeSeite; ++i) {
                const int r = kZeilenJeSeite * (k - 1) + i - 1;
                // Lines past the last row are filled with empty text, so no placeholder remains on
                // a partly filled page.
                const Zeileninhalt zeile = r < int(z.Zeilen.size()) ? z.Zeilen[r] : Zeileninhalt{};
                const QString nr = QString::number(i);
                feld(QStringLiteral("L") + nr, zeile.LGNr);
                feld(QStringLiteral("A") + nr, zeile.ArtNr);
                feld(QStringLiteral("S") + nr, zeile.S);
                feld(QStringLiteral("B") + nr, zeile.B);
                feld(QStringLiteral("E") + nr, preise ? zeile.E : QString());
                // The star marks rows with the second VAT rate; it goes with the price and is left
                // out when prices are.
                feld(QStringLiteral("G") + nr,
                     preise ? (zeile.mwst2 ? QStringLiteral("*") : QString()) + zeile.G : QString());
                // Amounts that are no number, such as an empty field or a text row, add nothing to
                // the carried sum.
                if (const auto g = common::zahlLesen(zeile.G))
                    uebertrag += *g;
                // Rounded after every row, so the sum never carries more than two decimals; an
                // exact half goes to the even cent, 0.125 to 0.12.
                uebertrag = uebertrag.roundHalfEven(2);
            }

            const bool letzte = k == seiten;
            // Pages before the last show the running sum including their own rows, which the next
            // page repeats as its carry. The last page shows the document's own total, not the one
            // added up here.
            feld(QStringLiteral("Gesamt"), !summen  ? QString()
                                           : letzte ? z.Gesamt
                                                    : common::betragText(uebertrag));
            feld(QStringLiteral("Mehrwertsteuer"), ohneLetztesZeichen(z.Label28));
            feld(QStringLiteral("Mehrwertsteuer2"), ohneLetztesZeichen(z.Label29));
            feld(QStringLiteral("MWST"), summen ? z.MWST : QString());
            feld(QStringLiteral("MWST2"), summen ? z.MWST2 : QString());
            feld(QStringLiteral("Betrag"), summen ? z.Betrag : QString());
            const bool ls = typ == Belegtyp::Lieferschein;
            // A delivery note takes its payment line and closing texts from the settings; the
            // document's own ones belong to the other kinds.
            feld(QStringLiteral("Zahlungsweise"), ls ? B::LFZahlungsweise : z.Zahlungsweise);
            feld(QStringLiteral("Text1"), ls ? B::LFText1 : z.Text1);
            feld(QStringLiteral("Text2"), ls ? B::LFText2 : z.Text2);

            z.setStatus(daten.name + QStringLiteral(" Seite %1 speichern...").arg(k));
            // Checked before the first store already; a page is never written outside its folder.
            const QString pfad = Belegdatei(typ, z, k, seiten);
            const bool erlaubt = istBelegnummer(Drucknummer(typ, z)) && !nameUngeeignet(z.KDName) &&
                                 platform::pathIsInside(pfad, Belegordner(typ));
            if (!erlaubt || !word.SaveDocumentAs(pfad)) {
                // Both ways out close the document and quit Word; they differ only in how the
                // failure is told. Pages saved before stay on disk, but the register names them
                // with an empty hash line, so the next run finds and removes them.
                if (!wahl) {
                    *fehler = QStringLiteral("Die Belegdatei %1 konnte nicht geschrieben werden.")
                                  .arg(QDir::toNativeSeparators(pfad));
                    if (!word.lastError().trimmed().isEmpty())
                        *fehler += QLatin1Char('\n') + word.lastError().trimmed();
                    word.CloseDocument();
                    word.QuitWord();
                    return false;
                }
                platform::MsgBox(Speicherfehlertext(typ));
                z.setStatus(Speicherfehlerstatus(typ));
                word.CloseDocument();
                word.QuitWord();
                return false;
            }
            if (wahl)
                z.setStatus(daten.name + QStringLiteral(" Seite %1 drucken...").arg(k));
            // Does not run at all when only saving, as wahl is null then.
            for (int d = 0; wahl && d < druckeJeSeite; ++d) {
                // A copy, because the PDF name changes with each print while the caller's choice
                // has to stay as it is.
                platform::PrintChoice ziel = *wahl;
                // Each print gets a file of its own, copies included; the counter is raised first,
                // so the first one is number 1 and keeps the plain name.
                if (!wahl->pdfFile.isEmpty())
                    ziel.pdfFile = pdfDateiNummer(wahl->pdfFile, ++*pdfZaehler);
                // Called once per print, not once per page of the document.
                if (vorDemDruck)
                    vorDemDruck();
                if (!word.PrintDocument(ziel)) {
                    // A page that did not print stops the run as a page that was not saved.
                    platform::MsgBox(Druckfehlertext(word.lastError()));
                    z.setStatus(kDruckfehlerstatus);
                    word.CloseDocument();
                    word.QuitWord();
                    return false;
                }
            }
            word.CloseDocument();
            word.QuitWord();
        }
    }
    // Only now the files stand for the stored document; a register that cannot say so leaves
    // them standing for none (the preview does not print them, the next print removes them).
    if (!RegisterSchreiben(typ, nummer, {Satzabdruck(satz), seitennamen}))
        qWarning("Das Verzeichnis der Belegdateien %s kann nicht geschrieben werden.",
                 qUtf8Printable(QDir::toNativeSeparators(Registerpfad(typ, nummer))));
    // Reached even when the register could not be written: the pages exist, and that failure only
    // goes to the log.
    z.setStatus(daten.name + (wahl ? QStringLiteral(" drucken - fertig!") : QStringLiteral(" gespeichert")));
    return true;
}

} // namespace

// Passing a choice is what makes seitenMachen print and report failures in message boxes, so it
// needs no text for errors. False means the run stopped and the status says why.
bool AbschnittDrucken(Editorstand& z, Belegtyp typ, const platform::PrintChoice& wahl, int* pdfZaehler,
                      const std::function<void()>& vorDemDruck) {
    return seitenMachen(z, typ, &wahl, pdfZaehler, vorDemDruck, nullptr);
}

// Makes the same pages and register entry without printing and without message boxes; the notice
// is returned for the caller to show, none on success.
std::optional<QString> AbschnittAblegen(Editorstand& z, Belegtyp typ) {
    QString fehler;
    if (seitenMachen(z, typ, nullptr, nullptr, {}, &fehler))
        return std::nullopt;
    return fehler;
}

} // namespace belege
