/*
 * Finds the saved Word files of one document key, checks that they still belong to the stored
 * document, and prints them through the Word control. belegNachdrucken drives the steps in a fixed
 * order: search the folder, compare with the register and the table, ask for the printer, then
 * print. Each step can end the run with its own result, and nothing is opened before the check and
 * the printer choice have both passed. Keys arrive here in the file form with "-", while the
 * register, the table and the print bookkeeping get the form with "/".
 */
#include "belege/suche/nachdruck.h"

#include "belege/buchen/druckbescheid.h"
#include "belege/speichern/belegdruck.h"
#include "common/belegwerk_ctrl.h"
#include "common/records.h"
#include "platform/textfile.h"
#include "platform/wordxchange.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <optional>

namespace B = Belegwerk_Ctrl;

namespace belege::suche {

namespace {

// A name without a page suffix gives 0, which sorts it first. The limit of six digits keeps the
// value well inside an int; a name with seven digits does not match and counts as 0 too.
int seitennummer(const QString& name) {
    static const QRegularExpression re(QStringLiteral("_Seite([0-9]{1,6})\\.doc$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(name);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace

// A key that already has "-" passes unchanged, so callers may convert the same key more than once.
QString dateikennung(const QString& belegKennung) {
    QString k = belegKennung;
    k.replace(QLatin1Char('/'), QLatin1Char('-'));
    return k;
}

// The comparison is case sensitive, so only a key beginning with capital "AB" leads to the offers
// folder.
QString nachdruckOrdner(const QString& kennung) {
    return kennung.startsWith(QLatin1String("AB")) ? B::ABPath : B::RGPath;
}

QStringList belegdateien(const QString& ordner, const QString& kennung) {
    // A full key has 11 characters, as RG0150-2007 does. The empty folder must be refused because
    // QDir would take it as the current directory.
    if (kennung.size() != 11 || ordner.isEmpty())
        return {};
    const QDir dir(ordner);
    QStringList namen;
    // Hidden files are listed as well. The least length of 15 is the 11 characters of the key plus
    // the 4 of ".doc", so the two comparisons never look at the same characters.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        if (name.size() >= 15 && name.left(11).compare(kennung, Qt::CaseInsensitive) == 0 &&
            name.right(4).compare(QLatin1String(".doc"), Qt::CaseInsensitive) == 0)
            namen << name;
    // Pages compare as numbers, since as text "_Seite10" would come before "_Seite2". Equal page
    // numbers fall back to the name, which keeps the order the same from run to run.
    std::sort(namen.begin(), namen.end(), [](const QString& a, const QString& b) {
        const int sa = seitennummer(a), sb = seitennummer(b);
        return sa != sb ? sa < sb : a < b;
    });
    QStringList out;
    for (const QString& n : namen)
        out << dir.absoluteFilePath(n);
    return out;
}

// Files A and B with 3 copies give A B A B A B with one print each when sorted, and otherwise A
// three times, then B three times. A single file is always one step carrying the full count. A
// count below 1 is raised to 1.
std::vector<Druckschritt> druckfolge(const QStringList& dateien, int kopien, bool sortieren) {
    kopien = std::max(1, kopien);
    std::vector<Druckschritt> out;
    const bool saetze = sortieren && dateien.size() > 1;
    for (int c = 0; c < (saetze ? kopien : 1); ++c)
        for (const QString& d : dateien)
            out.push_back({d, saetze ? 1 : kopien});
    return out;
}

namespace {

// Why the program's files among `dateien` (of the key) are not printed as the stored document's,
// else nothing. A key printed before the program kept registers has nothing to tell by.
std::optional<QString> nichtDesGespeicherten(const QString& kennung, const QStringList& dateien) {
    const auto typ = typAusKuerzel(kennung.left(2));
    if (!typ)
        return std::nullopt;
    // The register and the table know the number without its prefix and with "/": RG0150-2007
    // becomes 0150/2007.
    QString nummer = kennung.mid(2);
    nummer.replace(QLatin1Char('-'), QLatin1Char('/'));
    bool unlesbar = false;
    const auto r = RegisterLesen(*typ, nummer, &unlesbar);
    QStringList eigene;
    // With an unreadable register every file counts as possibly the program's own, so doubt stops
    // the print. Otherwise only files the register names count, compared by file name without the
    // folder.
    for (const QString& d : dateien)
        if (unlesbar || (r && r->dateien.contains(QFileInfo(d).fileName())))
            eigene << QDir::toNativeSeparators(d);
    if (eigene.isEmpty())
        return std::nullopt;
    const QString liste = QStringLiteral(":\n") + eigene.join(QLatin1Char('\n')) + QLatin1Char('\n');
    if (unlesbar)
        return QStringLiteral("Das Verzeichnis der Belegdateien %1 kann nicht gelesen werden; ob die "
                              "Belegdateien zu dem gespeicherten Beleg %2 gehören, lässt sich nicht "
                              "feststellen")
                   .arg(QDir::toNativeSeparators(Registerpfad(*typ, nummer)), kennung) +
               liste + QStringLiteral("Es wurde nichts gedruckt.");
    const common::Table t = common::Table::read(B::DBPath, typdaten(*typ).tabelle);
    if (t.status() == common::Table::Status::Unreadable)
        return t.errorMessage() +
               QStringLiteral("\nOb die Belegdateien zu dem gespeicherten Beleg %1 "
                              "gehören, lässt sich nicht feststellen")
                   .arg(kennung) +
               liste + QStringLiteral("Es wurde nichts gedruckt.");
    // r can be used without a check here: the register was readable, and a file got into eigene
    // only through an existing r. An empty record imprint never counts as a match, and a missing
    // table line leads to the refusal below.
    const auto zeile = neuesterSatz(t, nummer);
    if (zeile && !r->satz.isEmpty() && r->satz == Satzabdruck(*zeile))
        return std::nullopt;
    return QStringLiteral("Die Belegdateien gehören nicht zu dem Beleg %1, wie er jetzt gespeichert ist "
                          "(etwa weil inzwischen eine Datensicherung zurückgespielt wurde oder ein Druck "
                          "nicht zu Ende kam)")
               .arg(kennung) +
           liste + QStringLiteral("Es wurde nichts gedruckt.");
}

} // namespace

Nachdrucklage belegNachdrucken(const QString& kennung, bool sortieren,
                               const std::function<platform::PrintChoice()>& drucker,
                               const std::function<void(const QString&)>& status, QString* grund) {
    status(QStringLiteral("Durchsuche Dokumentenordner...."));
    const QStringList dateien = belegdateien(nachdruckOrdner(kennung), kennung);
    if (dateien.isEmpty())
        return Nachdrucklage::KeineDatei;
    // The check comes before the printer dialog, so nobody chooses a printer for files that will
    // be refused. grund is written only in this case.
    if (const auto warum = nichtDesGespeicherten(kennung, dateien)) {
        if (grund)
            *grund = *warum;
        return Nachdrucklage::Ungueltig;
    }
    status(QStringLiteral("Druckerauswahl..."));
    const platform::PrintChoice wahl = drucker();
    if (!wahl.accepted)
        return Nachdrucklage::Abgebrochen;
    // The document as the person knows it: a request for its print waits while it prints, and is
    // settled once it is printed.
    QString beleg = kennung;
    // Position 6 is the "-" after the two letters and four digits. The index is valid because
    // belegdateien returns files only for a key of 11 characters.
    beleg[6] = QLatin1Char('/');
    // The object needs its name: as a local it lasts until the function returns, on the error
    // paths too, and so spans all pages and the call of belegeGedruckt.
    const BelegeImDruck imDruck(B::DBPath, {beleg});
    auto& word = platform::word();
    int pdf = 0;
    for (const Druckschritt& s : druckfolge(dateien, wahl.copies, sortieren)) {
        status(QStringLiteral("Dokument öffnen..."));
        if (!word.OpenDocument(s.datei))
            return Nachdrucklage::Fehler;
        // Copies go out one at a time with copies set to 1, so each PDF print can have its own
        // number. The counter runs on across files: two files with two copies each use the numbers
        // 1 to 4.
        for (int i = 0; i < s.drucke; ++i) {
            status(dateien.size() > 1 ? QStringLiteral("Dokumente werden gedruckt...")
                                      : QStringLiteral("Dokument wird gedruckt..."));
            platform::PrintChoice ziel = wahl;
            ziel.copies = 1;
            if (!wahl.pdfFile.isEmpty())
                ziel.pdfFile = pdfDateiNummer(wahl.pdfFile, ++pdf);
            // The document is closed before leaving, as no later line would do it. Prints already
            // sent stay sent.
            if (!word.PrintDocument(ziel)) {
                word.CloseDocument();
                return Nachdrucklage::Fehler;
            }
        }
        word.CloseDocument();
    }
    // Reached only when every step has printed; a failure part way leaves the document unmarked.
    belegeGedruckt(B::DBPath, {beleg});
    status(QStringLiteral("Druckvorgang abgeschlossen."));
    return Nachdrucklage::Gedruckt;
}

} // namespace belege::suche
