#include "admin/datenbankpflege.h"

#include "app/startup.h"
#include "belege/editor/entwurf.h"
#include "common/records.h"
#include "common/schreibsperre.h"
#include "common/tabellen.h"
#include "common/toolbase.h"
#include "platform/textfile.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace admin {

const std::array<Nummernzeile, 3>& nummernzeilen() {
    using belege::Belegtyp;
    static const std::array<Nummernzeile, 3> z{{
        {Belegtyp::Lieferschein, tabellen::Lieferscheine, QStringLiteral("Lieferscheinnummer"),
         QStringLiteral("Lieferscheinnummer weist falsches Format auf!!"),
         QStringLiteral("Lieferscheindatenbank updaten?"),
         QStringLiteral("Sind Sie sicher, dass Sie die Lieferscheindatenbank updaten wollen?"),
         QStringLiteral("Lieferscheindatenbank wurde geändert!"), QString()},
        {Belegtyp::Rechnung, tabellen::Rechnungen, QStringLiteral("Rechnungsnummer"),
         QStringLiteral("Rechnungsnummer weist falsches Format auf!!"),
         QStringLiteral("Rechnungendatenbank updaten?"),
         QStringLiteral("Sind Sie sicher, dass Sie die Rechnungendatenbank updaten wollen?"),
         QStringLiteral("Rechnungsdatenbank wurde geändert!"), QStringLiteral("EF")},
        {Belegtyp::Angebot, tabellen::Angebote, QStringLiteral("Angebotsnummer"),
         QStringLiteral("Angebotsnummer weist falsches Format auf!!"),
         QStringLiteral("Angebotedatenbank updaten?"),
         QStringLiteral("Sind Sie sicher, dass Sie die Angebotedatenbank updaten wollen?"),
         QStringLiteral("Angebotsdatenbank wurde geändert!"), QStringLiteral("AB")},
    }};
    return z;
}

QString naechsteNummerAnzeige(const QString& datenordner, const Nummernzeile& zeile) {
    // Only the first line counts, read as the start-up reads it.
    const auto erste = platform::readFirstLine(platform::findFile(datenordner, zeile.tabelle));
    if (!erste.ok() || erste.text.isEmpty())
        return kKeineNummer;
    const QString feld2 = GetField(erste.text, 2);
    const auto n = belege::naechsteNummer(zeile.typ, erste.text, feld2);
    switch (n.lage) {
    case belege::Nummernlage::Ok:
        return n.nummer;
    case belege::Nummernlage::Erschoepft:
        return QStringLiteral("9999 vergeben");
    case belege::Nummernlage::Ungueltig:
        return QStringLiteral("ungültig: ") + feld2;
    case belege::Nummernlage::KeineNummer:
        break;
    }
    return kKeineNummer;
}

bool nummerGueltig(const QString& eingabe) {
    // The whole number as the documents of every kind carry it: counter, "/" and year.
    static const QRegularExpression form(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{4}/[0-9]{4}")));
    return form.match(eingabe).hasMatch() && !eingabe.startsWith(QLatin1String("0000"));
}

QString eingabeVorgabe(const QDate& heute) {
    return QLatin1Char('/') + startup::jahrText(heute);
}

QString nummernsatzFuer(const QString& eingabe, const QDate& heute) {
    const int zaehler = eingabe.left(4).toInt() - 1;
    const QString nummer =
        QStringLiteral("%1").arg(zaehler, 4, 10, QLatin1Char('0')) + QLatin1Char('/') + eingabe.right(4);
    return startup::Nummernsatz(nummer, heute);
}

namespace {

// The refusal of a number that a draft of the row's prefix holds in its key; empty when none does.
QString entwurfHaeltNummer(const QString& datenordner, const Nummernzeile& zeile, const QString& nummer) {
    if (zeile.entwurfPraefix.isEmpty())
        return QString();
    const common::Table index = common::Table::read(datenordner, tabellen::Entwuerfe);
    if (index.status() == common::Table::Status::Unreadable)
        return index.errorMessage();
    const QList<int> treffer = belege::eintraegeMitSchluessel(index, zeile.entwurfPraefix + nummer);
    if (treffer.isEmpty())
        return QString();
    // The highest number of the year that a draft of the prefix holds, to choose one above it.
    const QString jahr = nummer.right(4);
    QString hoechste;
    for (const QString& l : index.lines()) {
        const QString key = belege::eintragSchluessel(l);
        if (!key.startsWith(zeile.entwurfPraefix) || !belege::istEntwurfSchluessel(key) ||
            !key.endsWith(jahr))
            continue;
        if (hoechste.isEmpty() || key.mid(2, 4) > hoechste.left(4))
            hoechste = key.mid(2);
    }
    return QStringLiteral("Die %1 %2 ist bereits vergeben!\nDer Entwurf %3 trägt sie.\n"
                          "Die höchste %1 eines Entwurfs ist %4.\n"
                          "Bitte geben Sie eine Nummer an, die noch nicht vergeben ist. Es wurde nichts "
                          "geändert.")
        .arg(zeile.nummername, nummer, belege::eintragAnzeige(index.lines()[treffer.first()]), hoechste);
}

} // namespace

QString nummerVergebenPruefen(const QString& datenordner, const Nummernzeile& zeile, const QString& eingabe) {
    const common::Table t = common::Table::read(datenordner, zeile.tabelle);
    if (t.status() == common::Table::Status::Unreadable)
        return QString();
    // Only a number a document, reservation or draft holds is refused: a lower free one may be set
    // (a counter set too high by mistake is set back), and the save refuses the next number it
    // would give twice.
    const QString nummer = eingabe.left(4) + QLatin1Char('/') + eingabe.right(4);
    if (t.status() == common::Table::Status::Ok && belege::nummerVergeben(t, nummer))
        return QStringLiteral("Die %1 %2 ist bereits vergeben!\nDie höchste gespeicherte %1 ist %3.\n"
                              "Bitte geben Sie eine Nummer an, die noch nicht vergeben ist. Es wurde nichts "
                              "geändert.")
            .arg(zeile.nummername, nummer, belege::hoechsteNummer(t, eingabe.right(4)));
    return entwurfHaeltNummer(datenordner, zeile, nummer);
}

QString zuLangMeldung(const Nummernzeile& zeile, const QString& imFeld) {
    return QStringLiteral("Die %1 hat neun Zeichen: vier Ziffern, „/“ und das Jahr (Bsp: 0150/2007).\n"
                          "Weitere Zeichen werden nicht übernommen. Im Feld steht „%2“.")
        .arg(zeile.nummername, imFeld);
}

QString nummerFrage(const Nummernzeile& zeile, const QString& eingabe) {
    return zeile.frage + QStringLiteral("\nNächste %1: %2").arg(zeile.nummername, eingabe);
}

QString nummerAendern(const QString& datenordner, const Nummernzeile& zeile, const QString& eingabe,
                      const QDate& heute) {
    if (!nummerGueltig(eingabe))
        return zeile.formatMeldung;
    const QString satz = nummernsatzFuer(eingabe, heute);
    if (satz.isEmpty())
        return zeile.formatMeldung;
    // Checked on the table as it stands while the lock is held, then written before another
    // workstation can give a number of the kind.
    const auto r = common::gesperrt(datenordner, [&] {
        const QString meldung = nummerVergebenPruefen(datenordner, zeile, eingabe);
        return meldung.isEmpty() ? startup::nummernsatzVoranstellen(datenordner, zeile.tabelle, satz)
                                 : meldung;
    });
    return r ? *r.wert : r.fehler;
}

const std::array<Reorgtabelle, 7>& reorgtabellen() {
    static const std::array<Reorgtabelle, 7> t{{
        {tabellen::Kunden, QStringLiteral("ProgressBar_KD"), QStringLiteral("Kundendatenbank")},
        {tabellen::Lieferanten, QStringLiteral("ProgressBar_LF"), QStringLiteral("Lieferantendatenbank")},
        {tabellen::Angebote, QStringLiteral("ProgressBar_AB"), QStringLiteral("Angebotedatenbank")},
        {tabellen::Lieferscheine, QStringLiteral("ProgressBar_LS"), QStringLiteral("Lieferscheinedatenbank")},
        {tabellen::Rechnungen, QStringLiteral("ProgressBar_RG"), QStringLiteral("Rechnungendatenbank")},
        {tabellen::Artikel, QStringLiteral("ProgressBar_ART"), QStringLiteral("Artikeldatenbank")},
        {tabellen::LagerArtikel, QStringLiteral("ProgressBar_LG"), QStringLiteral("Lagerdatenbank")},
    }};
    return t;
}

namespace {
Reorgergebnis gesperrtReorganisieren(const QString& datenordner, const QString& tabelle);
} // namespace

Reorgergebnis tabelleReorganisieren(const QString& datenordner, const QString& tabelle) {
    const auto r =
        common::gesperrt(datenordner, [&] { return gesperrtReorganisieren(datenordner, tabelle); });
    if (r)
        return *r.wert;
    Reorgergebnis abgelehnt;
    abgelehnt.ok = false;
    abgelehnt.meldung = r.fehler;
    return abgelehnt;
}

namespace {

// The reorganisation itself, read and written while the lock is held.
Reorgergebnis gesperrtReorganisieren(const QString& datenordner, const QString& tabelle) {
    Reorgergebnis r;
    const QString pfad = platform::findFile(datenordner, tabelle);
    QByteArray alt;
    const platform::ReadStatus status = platform::readFileBytes(pfad, alt);
    if (status == platform::ReadStatus::Unreadable) {
        r.ok = false;
        r.meldung = QStringLiteral("Die Datei %1 konnte nicht gelesen werden. Es wurde nichts geändert.")
                        .arg(QFileInfo(pfad).fileName());
        return r;
    }
    // The lines as the tables are split (CR LF, a lone CR or LF), looked at as their stored bytes:
    // the separators are single bytes in the code page, so field 1 is found without decoding,
    // and every kept line is written back byte for byte, followed by CR LF.
    const QList<QByteArrayView> zeilen = platform::splitCrLfViews(QByteArrayView(alt));
    const int feld1[] = {1};
    QByteArrayView wert[1];
    std::vector<bool> behalten(size_t(zeilen.size()));
    // A table that already ends every line with CR LF and has nothing to drop but the empty piece
    // after its last line end is written back as it was read.
    bool unveraendert = true;
    const char* const anfang = alt.constData();
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        const QByteArrayView zeile = zeilen[i];
        common::feldAnsichten(zeile, feld1, wert);
        behalten[size_t(i)] = !wert[0].isEmpty();
        if (behalten[size_t(i)]) {
            const qsizetype ende = zeile.data() - anfang + zeile.size();
            if (ende + 1 >= alt.size() || anfang[ende] != '\r' || anfang[ende + 1] != '\n')
                unveraendert = false;
        } else {
            ++r.entfernt;
            if (i + 1 < zeilen.size())
                unveraendert = false;
        }
    }
    r.zeilen = zeilen.size();
    QByteArray neu;
    if (unveraendert) {
        neu = alt;
    } else {
        neu.reserve(alt.size() + 2);
        for (qsizetype i = 0; i < zeilen.size(); ++i)
            if (behalten[size_t(i)]) {
                neu.append(zeilen[i]);
                neu.append("\r\n", 2);
            }
    }
    // A missing table is created as an empty file.
    if (!platform::writeBinaryFile(pfad, neu)) {
        r.ok = false;
        r.meldung =
            QStringLiteral("Die Datei %1 konnte nicht geschrieben werden.").arg(QFileInfo(pfad).fileName());
    }
    return r;
}

} // namespace

} // namespace admin
