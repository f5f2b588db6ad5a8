/*
 * Plans the letters and e-mail addresses of a group from the customer table, then prints the
 * letters one at a time through Word. The plans do no output: they collect values and addresses
 * and set aside the numbers that have no table line. A print run holds the chosen target and the
 * count of whole letters; for a PDF file it collects parts that must be joined by abschliessen
 * after the last letter, before the status is asked. Failures come back as German texts, and an
 * empty text means success.
 */
#include "gruppen/serienbrief.h"

#include "common/gdate.h"
#include "common/toolbase.h"
#include "gruppen/gruppe.h"
#include "platform/mail.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace gruppen {

using kunden::Briefeintrag;
using Ort = kunden::Briefeintrag::Ort;

// The customer values come from the fuerPapier form of the record, while the number is taken as
// the caller passes it. The order of the entries is the order in which briefDrucken fills them.
std::vector<Briefeintrag> serienbriefFelder(const QString& kdnr, const kunden::Kunde& kunde,
                                            const QDate& heute) {
    const kunden::Kunde k = kunde.fuerPapier();
    std::vector<Briefeintrag> f{{Ort::Text, QStringLiteral("KDNr"), kdnr},
                                {Ort::Text, QStringLiteral("KDName"), k.KDName},
                                {Ort::Text, QStringLiteral("Straße"), k.Straße},
                                {Ort::Text, QStringLiteral("PLZ"), k.PLZ},
                                {Ort::Text, QStringLiteral("Wohnort"), k.Wohnort}};
    const std::vector<Briefeintrag> absender = kunden::absenderFelder();
    f.insert(f.end(), absender.begin(), absender.end());
    // The surname is whatever follows the first word: "Anna von Berg" gives "von Berg". Blanks
    // still in front are removed so that they do not end up in the letter.
    QString nachname = GetWordsFrom(k.KDName, 2);
    while (nachname.startsWith(QLatin1Char(' ')))
        nachname.remove(0, 1);
    f.push_back({Ort::Text, QStringLiteral("Datum"), common::germanDate(heute)});
    f.push_back({Ort::Text, QStringLiteral("Nachname"), nachname});
    f.push_back({Ort::Text, QStringLiteral("Anrede"), k.Anrede});
    return f;
}

Serienbriefplan serienbriefPlanen(const QList<QStringView>& tabelle, const QStringList& nummern,
                                  const QDate& heute) {
    // The last line of each wanted number, found in one walk over the table.
    QHash<QString, qsizetype> letzte;
    for (const QString& nr : nummern)
        if (!nr.isEmpty())
            letzte.insert(nr, -1);
    for (qsizetype i = 0; i < tabelle.size(); ++i) {
        if (tabelle[i].isEmpty())
            continue;
        const auto it = letzte.find(common::feldAnsicht(tabelle[i], 1).toString());
        if (it != letzte.end())
            *it = i;
    }
    Serienbriefplan plan;
    for (const QString& nr : nummern) {
        // An empty number was never entered and also yields -1, so it is reported as missing.
        const qsizetype i = letzte.value(nr, -1);
        if (i < 0) {
            plan.fehlend << nr;
            continue;
        }
        const kunden::Kunde k = kunden::Kunde::fromLine(tabelle[i].toString());
        plan.briefe.push_back({nr, k.KDName, serienbriefFelder(nr, k, heute)});
    }
    return plan;
}

QString vorlagePruefen(platform::WordXChange& word, const QString& vorlage) {
    const bool ok = word.OpenDocument(vorlage);
    // The reason is fetched before the document is closed, so that closing cannot replace it. Word
    // itself is not ended here, unlike in briefDrucken.
    const QString grund = word.lastError();
    word.CloseDocument();
    if (ok)
        return QString();
    return QStringLiteral("Die Vorlage %1 kann nicht geöffnet werden.").arg(vorlage) +
           (grund.isEmpty() ? QString() : QStringLiteral("\n") + grund);
}

QString briefDrucken(platform::WordXChange& word, const QString& vorlage, const Brief& brief,
                     const platform::PrintChoice& wahl) {
    QString fehler;
    if (!word.OpenDocument(vorlage)) {
        fehler = word.lastError();
        // An empty result means success, so a failure without a reason from Word needs a text of
        // its own; otherwise the letter would be counted as printed.
        if (fehler.isEmpty())
            fehler = QStringLiteral("Die Vorlage kann nicht geöffnet werden.");
    } else {
        for (const Briefeintrag& e : brief.felder) {
            switch (e.ort) {
            case Ort::Text:
                word.SetField(e.feld, e.wert);
                break;
            case Ort::Kopfzeile:
                word.SetHeaderField(e.feld, e.wert);
                break;
            case Ort::Fusszeile:
                word.SetFooterField(e.feld, e.wert);
                break;
            }
        }
        // A copy count of 0 or less still prints once. The first failure ends the loop; copies
        // already sent stay printed, but the letter is reported as failed.
        for (int kopie = 0; kopie < std::max(1, wahl.copies); ++kopie)
            if (!word.PrintDocument(wahl)) {
                fehler = word.lastError();
                if (fehler.isEmpty())
                    fehler = QStringLiteral("Drucken fehlgeschlagen.");
                break;
            }
    }
    // Both calls are reached after a failed opening or printing too, so each letter leaves Word
    // ended and the next one starts afresh.
    word.CloseDocument();
    word.QuitWord();
    return fehler;
}

// Whether pdf_ is set decides the target for the whole run; the other methods test it and not the
// file name.
Serienbriefdruck::Serienbriefdruck(const platform::PrintChoice& wahl) : wahl_(wahl) {
    if (!wahl.pdfFile.isEmpty())
        pdf_.emplace(wahl.pdfFile, wahl.copies);
}

QString Serienbriefdruck::hindernis(int briefe) const {
    // Joining matters only from two parts on: one letter in one copy passes without the check, one
    // letter in two copies does not.
    if (pdf_ && briefe * std::max(1, wahl_.copies) > 1)
        return platform::PdfSammlung::hindernis();
    return QString();
}

QString Serienbriefdruck::drucken(platform::WordXChange& word, const QString& vorlage, const Brief& brief) {
    // Each letter works on its own copy of the choice, so that what is set for one PDF part does
    // not carry over to the next.
    platform::PrintChoice wahl = wahl_;
    if (pdf_ && !pdf_->naechsterTeil(wahl))
        return pdf_->fehler();
    const QString fehler = briefDrucken(word, vorlage, brief, wahl);
    if (fehler.isEmpty())
        ++gedruckt_;
    return fehler;
}

QString Serienbriefdruck::abschliessen() {
    if (!pdf_)
        return QString();
    // Set anew at every call, so a successful join after a failed one makes the status count the
    // letters again.
    pdfFehlgeschlagen_ = !pdf_->zusammenfuegen();
    if (!pdfFehlgeschlagen_)
        return QString();
    return QStringLiteral("Die Serienbriefe konnten nicht in die Datei %1 geschrieben werden.\n")
               .arg(wahl_.pdfFile) +
           pdf_->fehler();
}

QString Serienbriefdruck::status(bool abgebrochen) const {
    if (abgebrochen && gedruckt_ == 0)
        return QStringLiteral("Seriendruck wurde abgebrochen.");
    // After a failed join the file does not hold the letters, so the status says "kein
    // Serienbrief" even though parts were made. Two letters on a printer followed by a cancel give
    // "Seriendruck wurde abgebrochen: 2 Serienbriefe gedruckt."
    const int anzahl = pdfFehlgeschlagen_ ? 0 : gedruckt_;
    QString menge = anzahl == 0   ? QStringLiteral("kein Serienbrief")
                    : anzahl == 1 ? QStringLiteral("1 Serienbrief")
                                  : QStringLiteral("%1 Serienbriefe").arg(anzahl);
    menge += pdf_ ? QStringLiteral(" in die Datei %1 geschrieben.").arg(QFileInfo(wahl_.pdfFile).fileName())
                  : QStringLiteral(" gedruckt.");
    return (abgebrochen ? QStringLiteral("Seriendruck wurde abgebrochen: ")
                        : QStringLiteral("Seriendruck abgeschlossen: ")) +
           menge;
}

// Unlike the letters, which use the last line of a number, this takes the addresses from all its
// lines. An address found twice is kept twice, and a member whose e-mail field is empty appears in
// none of the three lists.
Serienmail serienmailPlanen(const QList<QStringView>& tabelle, const QStringList& nummern) {
    const QHash<QString, QList<qsizetype>> zeilen = zeilenJeNummer(tabelle, nummern);
    // A run of separators counts as one, so "a; b" gives two pieces; separators at either end
    // leave empty parts, which the split skips.
    static const QRegularExpression trenner(QStringLiteral("[ ;,]+"));
    Serienmail m;
    for (const QString& nr : nummern) {
        const auto it = zeilen.constFind(nr);
        // A number without a line has an empty list in the hash, and an empty number has no entry
        // at all; both count as missing.
        if (it == zeilen.constEnd() || it->isEmpty()) {
            m.fehlend << nr;
            continue;
        }
        for (qsizetype i : *it) {
            const QString feld = common::feldAnsicht(tabelle[i], 12).toString();
            for (const QString& teil : feld.split(trenner, Qt::SkipEmptyParts)) {
                if (platform::isValidMailAddress(teil))
                    m.bcc << teil;
                else
                    m.ungueltig << teil;
            }
        }
    }
    return m;
}

QString laufbericht(const QStringList& fehlend, const QStringList& fehlgeschlagen,
                    const QStringList& ungueltig) {
    QStringList teile;
    if (!fehlend.isEmpty())
        teile << QStringLiteral(
                     "Diese Kunden stehen nicht mehr in der Kundendatenbank und wurden ausgelassen:\n") +
                     fehlend.join(QStringLiteral(", "));
    if (!fehlgeschlagen.isEmpty())
        teile << QStringLiteral("Diese Serienbriefe wurden nicht gedruckt:\n") +
                     fehlgeschlagen.join(QStringLiteral("\n"));
    if (!ungueltig.isEmpty())
        teile << QStringLiteral(
                     "Diese Angaben sind keine gültigen E-Mail-Adressen und wurden nicht übernommen:\n") +
                     ungueltig.join(QStringLiteral(", "));
    // Only sections with content were added, so the blank line stands between sections and three
    // empty lists give an empty text.
    return teile.join(QStringLiteral("\n\n"));
}

} // namespace gruppen
