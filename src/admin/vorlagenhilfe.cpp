/*
 * Supplies the fixed German help and the file names behind the list of Word templates. One flag
 * selects the list form: separate templates for each document kind, or one uniform set. A position
 * picks an entry text from that form, and the text is the key into a hash of descriptions and
 * placeholder lines which is built once, on first use. The file name takes a shorter path: the
 * same position indexes a second list that runs parallel to the entries. Order and length of each
 * entry list and its file list therefore have to change together.
 */
#include "admin/vorlagenhilfe.h"

#include <QHash>

namespace admin {

namespace {

// Each text here serves twice, as the shown entry and as the key looked up in hilfen(), so a
// renamed entry without the same change there has no help. The order must match kDateienEinzeln:
// index 9 is "Rechnung" here and "Rechnungsvorlage.dot" there.
const QStringList kEintraegeEinzeln{QStringLiteral("Auftragsbestätigung"),
                                    QStringLiteral("Angebot"),
                                    QStringLiteral("Angebot_long1"),
                                    QStringLiteral("Angebot_long2"),
                                    QStringLiteral("Angebot_long3"),
                                    QStringLiteral("Lieferschein"),
                                    QStringLiteral("Lieferschein_long1"),
                                    QStringLiteral("Lieferschein_long2"),
                                    QStringLiteral("Lieferschein_long3"),
                                    QStringLiteral("Rechnung"),
                                    QStringLiteral("Rechnung_long1"),
                                    QStringLiteral("Rechnung_long2"),
                                    QStringLiteral("Rechnung_long3"),
                                    QStringLiteral("Gutschrift"),
                                    QStringLiteral("Gutschrift_long1"),
                                    QStringLiteral("Gutschrift_long2"),
                                    QStringLiteral("Gutschrift_long3"),
                                    QStringLiteral("Leistungsnachweis"),
                                    QStringLiteral("Mahnung1"),
                                    QStringLiteral("Mahnung2"),
                                    QStringLiteral("Mahnung3"),
                                    QStringLiteral("Briefvorlage")};

// The uniform form replaces the sixteen entries of the four document kinds by four "Belegvorlage"
// entries. Later positions shift because of that: "Leistungsnachweis" is index 17 in the separate
// form and index 5 here, so a position means nothing without its flag.
const QStringList kEintraegeEinheit{QStringLiteral("Auftragsbestätigung"),
                                    QStringLiteral("Belegvorlage"),
                                    QStringLiteral("Belegvorlage_long1"),
                                    QStringLiteral("Belegvorlage_long2"),
                                    QStringLiteral("Belegvorlage_long3"),
                                    QStringLiteral("Leistungsnachweis"),
                                    QStringLiteral("Mahnung1"),
                                    QStringLiteral("Mahnung2"),
                                    QStringLiteral("Mahnung3"),
                                    QStringLiteral("Briefvorlage")};

using Zeilen = std::array<QString, 28>;

// Placeholder lines shared by the order confirmation and the proof of work. The 20 texts go to
// indexes 0 to 19, which are TXT1 to TXT20; the remaining eight stay empty strings because
// QString's default constructor has already set up every element of the array.
Zeilen auftragsSatz() {
    Zeilen z;
    const QStringList t{"[KDNr]",
                        "[Auftragsnummer]",
                        "[KDName]",
                        "[Ansprechpartner]",
                        "[Straße]",
                        "[PLZ]",
                        "[Wohnort]",
                        "[Anrede]",
                        "[Nachname]",
                        "[Auftragsart]",
                        "[Kurzbeschreibung]",
                        "[ErfasstVon]",
                        "[ErfasstAm]",
                        "[ZuletztVon]",
                        "[ZuletztAm]",
                        "[Termin1]",
                        "[Termin2]",
                        "[Termin3]",
                        "[Auftragstatus]",
                        "[Datum]"};
    // The loop is bounded by the list, not by the array, so a list of more than 28 texts would
    // write past the end of `z`.
    for (int i = 0; i < t.size(); ++i)
        z[size_t(i)] = t[i];
    return z;
}

// Placeholder lines shared by the three reminders. The rows are set by index because they are not
// contiguous: 0 to 19 are filled, 20 to 25 stay empty, and the two totals sit in the last two
// rows.
Zeilen mahnSatz() {
    Zeilen z;
    z[0] = QStringLiteral("[KDNr]");
    z[1] = QStringLiteral("[RechnungsNr]");
    z[2] = QStringLiteral("[KDName]");
    z[3] = QStringLiteral("[Ansprechpartner]");
    z[4] = QStringLiteral("[Straße]");
    z[5] = QStringLiteral("[PLZ]");
    z[6] = QStringLiteral("[Wohnort]");
    z[7] = QStringLiteral("[Datum] - aktuell");
    z[8] = QStringLiteral("[Rechnungsdatum]");
    z[9] = QStringLiteral("[Anrede]");
    // One row stands for a whole range of placeholders, here [D1] to [D12]. The rows for dates,
    // descriptions and amounts received all run to 12, so a change of that count touches three
    // texts.
    z[10] = QStringLiteral("[D1] - [D12] - Datum Geldeingänge");
    z[11] = QStringLiteral("[B1] - [B12] - Beschreibungen");
    z[12] = QStringLiteral("[G1] - [G12] - eingeg. Beträge");
    z[13] = QStringLiteral("[Summebezahlt] - bezahlte Beträge");
    z[14] = QStringLiteral("[Nachname]");
    z[15] = QStringLiteral("[Rechnungsbetrag]");
    z[16] = QStringLiteral("[Mahngebühr] ");
    z[17] = QStringLiteral("[Mahndatum1] - Datum 1. Mahnung");
    z[18] = QStringLiteral("[Mahndatum2] - Datum 2. Mahnung");
    z[19] = QStringLiteral("[Mahndatum3] - Datum 3. Mahnung");
    // Index 26 is TXT27. The gap before it keeps the totals at the bottom: with a claim of 105 and
    // 40 already paid, the two rows describe 105 and 65.
    z[26] = QStringLiteral("[Gesamtforderung] - Rechnungsbetrag + Mahngebühr");
    z[27] = QStringLiteral("[Restbetrag] - Gesamtforderung abzgl. bezahlter Beträge");
    return z;
}

// Placeholder lines of the letter: eight texts at indexes 0 to 7, the other twenty rows empty.
// They cover address, salutation and date, with no number or amount among them.
Zeilen briefSatz() {
    Zeilen z;
    const QStringList t{"[KDName]",  "[Ansprechpartner]", "[Straße]", "[PLZ]",
                        "[Wohnort]", "[Anrede]",          "[Datum]",  "[Nachname]"};
    // Copies by position, so the order of the list is the order of the shown rows.
    for (int i = 0; i < t.size(); ++i)
        z[size_t(i)] = t[i];
    return z;
}

// Which page of a document a template prints. `Eine` is a document that fits on one page; the
// other three are the pages of a longer one and correspond to the suffixes _long1, _long2 and
// _long3 in hilfen().
enum class Seite { Eine, Erste, Mitte, Letzte };

// The document set of one kind and page. `nummer` is line 2, `zeile27` line 27.
Zeilen belegSatz(const QString& nummer, const QString& zeile27, Seite seite, bool einheitLetzte) {
    // Starts with 28 empty rows. The rows common to every page are set before and after the
    // switch, and a row that a page kind does not assign there stays blank, which is how the help
    // shows that the placeholder is not offered on that page.
    Zeilen z;
    z[0] = QStringLiteral("[KDNr]");
    z[1] = nummer;
    z[2] = QStringLiteral("[KDName]");
    z[3] = QStringLiteral("[Ansprechpartner]");
    z[4] = QStringLiteral("[Straße]");
    z[5] = QStringLiteral("[PLZ]");
    z[6] = QStringLiteral("[Wohnort]");
    z[7] = QStringLiteral("[UnsereZeichen]");
    z[8] = QStringLiteral("[IhreZeichen]");
    z[9] = QStringLiteral("[Datum]");
    // The six ranges from here to index 15 end at 17, the number of lines the one-page description
    // names and StartForm::Form_Load sets as ZeilenProSeite. These texts are literals and do not
    // follow that setting, so a changed page length has to be carried over by hand.
    z[10] = QStringLiteral("[L1] - [L17] - Lagernummern");
    z[11] = QStringLiteral("[A1] - [A17] - Artikelnummern");
    z[12] = QStringLiteral("[S1] - [S17] - Stückzahlen");
    z[13] = QStringLiteral("[B1] - [B17] - Beschreibungen");
    z[14] = QStringLiteral("[E1] - [E17] - Einzelpreise");
    z[15] = QStringLiteral("[G1] - [G17] - Gesamtpreise");
    const QString gesamtpreis = QStringLiteral("[Gesamt] - Gesamtpreis");
    const QString mwst = QStringLiteral("[MWST] - Mehrwertsteuer (Betrag)");
    const QString mwst2 = QStringLiteral("[MWST2] - Mehrwertsteuer2 (Betrag)");
    const QString satz = QStringLiteral("[Mehrwertsteuer] - trägt Mehrwertsteuersatz ein");
    const QString satz2 = QStringLiteral("[Mehrwertsteuer2] - trägt Mehrwertsteuersatz2 ein");
    const QString uebertrag = QStringLiteral("[Übertrag] - Übertrag der vorherigen Seite");
    const QString seitenangabe = QStringLiteral("[Seitenangabe] - Seite x von y");
    // The totals depend on the page. A first page has just a subtotal, a middle page a carry-over
    // and a subtotal, and the last page the full block of total, tax and amount plus the
    // carry-over. Page numbering in TXT28 appears on the three multi-page kinds and is left blank
    // for a single page.
    switch (seite) {
    case Seite::Eine:
        z[16] = gesamtpreis;
        z[17] = mwst;
        z[18] = mwst2;
        z[19] = QStringLiteral("[Betrag] - Rechnungsbetrag");
        z[23] = satz;
        z[24] = satz2;
        break;
    case Seite::Erste:
        z[16] = QStringLiteral("[Gesamt] - Zwischensumme");
        z[27] = seitenangabe;
        break;
    case Seite::Mitte:
        // On a middle page the carry-over takes TXT17 and pushes [Gesamt] down to TXT18, whereas a
        // first page shows [Gesamt] in TXT17.
        z[16] = uebertrag;
        z[17] = QStringLiteral("[Gesamt] - Zwischensumme");
        z[27] = seitenangabe;
        break;
    case Seite::Letzte:
        z[16] = gesamtpreis;
        z[17] = mwst;
        z[18] = mwst2;
        // `einheitLetzte` has an effect here and nowhere else: the last page of the uniform set
        // may belong to other kinds than an invoice, so its amount is described neutrally.
        z[19] = einheitLetzte ? QStringLiteral("[Betrag] - Betrag")
                              : QStringLiteral("[Betrag] - Rechnungsbetrag");
        z[23] = satz;
        z[24] = satz2;
        // TXT17 is taken by the total on the last page, so the carry-over moves to TXT26, a row
        // the other page kinds leave empty.
        z[25] = uebertrag;
        z[27] = seitenangabe;
        break;
    }
    z[20] = QStringLiteral("[Zahlungsweise]");
    z[21] = QStringLiteral("[Text1]");
    z[22] = QStringLiteral("[Text2]");
    // An empty `zeile27` leaves TXT27 blank, as for offers, delivery notes and credit notes.
    z[26] = zeile27;
    return z;
}

// The second pieces of the descriptions of a kind's pages.
const QString kEineSeite = QStringLiteral("aus einer Seite (17 Zeilen) besteht.");
const QString kErsteSeite =
    QStringLiteral("aus mehren Seiten besteht. Dies ist die erste Seite (Startseite).");
const QString kMittlereSeite =
    QStringLiteral("aus mehren Seiten besteht. Dies ist die 'mittlere' Seite, welche"
                   "je nach Länge auch mehrfach aufgerufen wird.");
const QString kLetzteSeite =
    QStringLiteral("aus mehren Seiten besteht. Dies ist die letzte Seite (Endseite).");

// The help of both list forms in one table of 26 keys: six entries common to both forms and four
// pages for each of five kinds. The static is filled by the first call and then lives until the
// program ends, so the returned reference stays valid. That first call must not come from another
// file's static initialisation, as the text constants used here might not be constructed yet.
const QHash<QString, Vorlagenhilfe>& hilfen() {
    static const QHash<QString, Vorlagenhilfe> h = [] {
        QHash<QString, Vorlagenhilfe> m;
        m.insert(QStringLiteral("Auftragsbestätigung"),
                 {QStringLiteral(
                      "Das Auftragsbestätigungsformular wird aufgerufen, wenn ein Auftrag erfasst wurde "
                      "und man dem Kunden eine Bestätigung zukommen lassen möchte."),
                  auftragsSatz()});
        m.insert(QStringLiteral("Leistungsnachweis"),
                 {QStringLiteral(
                      "Das Leistungsnachweisformular wird aufgerufen, wenn ein Auftrag erfasst wurde und "
                      "man beim Kunden bestimmte Tätigkeiten ausführt. Auf diesem Formular kann man sich "
                      "diese Tätigkeiten bestätigen lassen."),
                  auftragsSatz()});
        // Middle piece shared by the three reminders; each puts its own name in front and its own
        // condition behind, so a change here alters three descriptions.
        const QString mahnAnfang =
            QStringLiteral("-Formular wird aufgerufen, wenn ein Eine Rechnung in den Offenen "
                           "Belegen angemahnt wird.");
        m.insert(QStringLiteral("Mahnung1"),
                 {QStringLiteral("Das Mahnung1") + mahnAnfang +
                      QStringLiteral(
                          "Sofern bisher noch keine Mahnung gedruckt wurde, wird dieses Formular genutzt. "
                          "(Zahlungserinnerung)"),
                  mahnSatz()});
        m.insert(QStringLiteral("Mahnung2"),
                 {QStringLiteral("Das Mahnung2") + mahnAnfang +
                      QStringLiteral(
                          "Sofern bisher nur eine Mahnung gedruckt wurde, wird dieses Formular genutzt. "
                          "(Mahnung)"),
                  mahnSatz()});
        m.insert(
            QStringLiteral("Mahnung3"),
            {QStringLiteral("Das Mahnung3") + mahnAnfang +
                 QStringLiteral("Sofern bisher zwei Mahnungen gedruckt wurde, wird dieses Formular genutzt. "
                                "(letzte Mahnung!)"),
             mahnSatz()});
        m.insert(
            QStringLiteral("Briefvorlage"),
            {QStringLiteral("Das Brief-Formular wird aufgerufen, wenn Sie einen Kunden / Lieferanten aus der "
                            "'Suchmaske'ausgewählt haben und dann 'Brief drucken ausgewählt haben."),
             briefSatz()});

        // What distinguishes one document kind from the next: the entry text that forms the keys,
        // the texts for TXT2 and TXT27, and the opening of the description for the one-page and
        // the multi-page templates.
        struct Art {
            QString eintrag, nummer, zeile27, eine, mehrere;
        };
        const QString lsNr =
            QStringLiteral("[LieferscheinNr] -> Lieferschein-Nr: xxxx/xxxx (sofern vorhanden)");
        // The initialisers are positional, so they have to follow the member order of Art. A
        // further kind needs a row here, a larger array size, and matching entries in the entry
        // and file lists.
        const std::array<Art, 5> arten{{
            {QStringLiteral("Angebot"), QStringLiteral("[Angebotsnummer]"), QString(),
             QStringLiteral("Das Angebotsformular wird dann aufgerufen, wenn das Angebot nur"),
             QStringLiteral("Das Angebotsformular wird dann aufgerufen, wenn das Angebot")},
            {QStringLiteral("Lieferschein"), QStringLiteral("[Lieferscheinnummer]"), QString(),
             QStringLiteral("Das Lieferscheinformular wird dann aufgerufen, wenn ein Lieferschein nur"),
             QStringLiteral("Das Lieferscheinformular wird dann aufgerufen, wenn ein Lieferschein")},
            {QStringLiteral("Rechnung"), QStringLiteral("[Rechnungsnummer]"), lsNr,
             QStringLiteral("Das Rechnungsformular wird dann aufgerufen, wenn die Rechnungs nur"),
             QStringLiteral("Das Rechnungsformular wird dann aufgerufen, wenn die Rechnung")},
            {QStringLiteral("Gutschrift"), QStringLiteral("[Gutschriftnummer]"), QString(),
             QStringLiteral("Das Gutschriftenformular wird dann aufgerufen, wenn eine Gutschrift nur"),
             QStringLiteral("Das Gutschriftenformular wird dann aufgerufen, wenn eine Gutschrift")},
            {QStringLiteral("Belegvorlage"), QStringLiteral("[Belegnummer]"),
             QStringLiteral("[Belegart] und [LieferscheinNr] (je nach Beleg"),
             QStringLiteral("Das Belegformular wird dann aufgerufen, wenn ein Beleg nur"),
             QStringLiteral("Das Belegformular wird dann aufgerufen, wenn der Beleg")},
        }};
        // Each kind yields four keys. "Rechnung", for example, gives "Rechnung", "Rechnung_long1",
        // "Rechnung_long2" and "Rechnung_long3", the exact spellings in kEintraegeEinzeln. A
        // suffix changed on one side alone would make the lookup come back empty.
        for (const Art& a : arten) {
            const bool einheit = a.eintrag == QLatin1String("Belegvorlage");
            m.insert(a.eintrag, {a.eine + kEineSeite, belegSatz(a.nummer, a.zeile27, Seite::Eine, false)});
            m.insert(a.eintrag + QStringLiteral("_long1"),
                     {a.mehrere + kErsteSeite, belegSatz(a.nummer, a.zeile27, Seite::Erste, false)});
            m.insert(a.eintrag + QStringLiteral("_long2"),
                     {a.mehrere + kMittlereSeite, belegSatz(a.nummer, a.zeile27, Seite::Mitte, false)});
            m.insert(a.eintrag + QStringLiteral("_long3"),
                     {a.mehrere + kLetzteSeite, belegSatz(a.nummer, a.zeile27, Seite::Letzte, einheit)});
        }
        return m;
    }();
    return h;
}

// File names are listed rather than derived because they follow no single pattern: "Angebot"
// becomes "Angebotsvorlage.dot", "Gutschrift" becomes "Gutschriftvorlage.dot", and "Briefvorlage"
// just gains its extension.
const QStringList kDateienEinzeln{QStringLiteral("Auftragsbestätigungvorlage.dot"),
                                  QStringLiteral("Angebotsvorlage.dot"),
                                  QStringLiteral("Angebotsvorlage_long1.dot"),
                                  QStringLiteral("Angebotsvorlage_long2.dot"),
                                  QStringLiteral("Angebotsvorlage_long3.dot"),
                                  QStringLiteral("Lieferscheinvorlage.dot"),
                                  QStringLiteral("Lieferscheinvorlage_long1.dot"),
                                  QStringLiteral("Lieferscheinvorlage_long2.dot"),
                                  QStringLiteral("Lieferscheinvorlage_long3.dot"),
                                  QStringLiteral("Rechnungsvorlage.dot"),
                                  QStringLiteral("Rechnungsvorlage_long1.dot"),
                                  QStringLiteral("Rechnungsvorlage_long2.dot"),
                                  QStringLiteral("Rechnungsvorlage_long3.dot"),
                                  QStringLiteral("Gutschriftvorlage.dot"),
                                  QStringLiteral("Gutschriftvorlage_long1.dot"),
                                  QStringLiteral("Gutschriftvorlage_long2.dot"),
                                  QStringLiteral("Gutschriftvorlage_long3.dot"),
                                  QStringLiteral("Leistungsnachweisvorlage.dot"),
                                  QStringLiteral("Mahnung1vorlage.dot"),
                                  QStringLiteral("Mahnung2vorlage.dot"),
                                  QStringLiteral("Mahnung3vorlage.dot"),
                                  QStringLiteral("Briefvorlage.dot")};

// Runs parallel to kEintraegeEinheit, index by index. Six of the names also occur in
// kDateienEinzeln, so both forms open the same file for those entries.
const QStringList kDateienEinheit{QStringLiteral("Auftragsbestätigungvorlage.dot"),
                                  QStringLiteral("Belegvorlage.dot"),
                                  QStringLiteral("Belegvorlage_long1.dot"),
                                  QStringLiteral("Belegvorlage_long2.dot"),
                                  QStringLiteral("Belegvorlage_long3.dot"),
                                  QStringLiteral("Leistungsnachweisvorlage.dot"),
                                  QStringLiteral("Mahnung1vorlage.dot"),
                                  QStringLiteral("Mahnung2vorlage.dot"),
                                  QStringLiteral("Mahnung3vorlage.dot"),
                                  QStringLiteral("Briefvorlage.dot")};

} // namespace

// Returns a reference to a constant of this file, so nothing is copied and the caller must not
// expect to alter it.
const QStringList& vorlagenEintraege(bool einheitsbelege) {
    return einheitsbelege ? kEintraegeEinheit : kEintraegeEinzeln;
}

// Looks the text up exactly, including case and umlauts, and independently of the list form:
// "Belegvorlage" is found even when the separate form is in use.
std::optional<Vorlagenhilfe> vorlagenhilfe(const QString& eintrag) {
    const auto it = hilfen().constFind(eintrag);
    // The end check has to come before the iterator is dereferenced. What is returned afterwards
    // is a copy, so the caller may keep or change it.
    if (it == hilfen().constEnd())
        return std::nullopt;
    return *it;
}

// Turns the zero-based position into an entry text and hands over to the lookup by text. Position
// 1 gives the help of "Angebot" in the separate form and of "Belegvorlage" in the uniform one.
std::optional<Vorlagenhilfe> vorlagenhilfe(int position, bool einheitsbelege) {
    const QStringList& e = vorlagenEintraege(einheitsbelege);
    // at() requires a valid index, so a negative position, such as a list without a selection
    // reports, is caught here. Position 10 is also refused in the uniform form but is
    // "Rechnung_long1" in the other.
    if (position < 0 || position >= e.size())
        return std::nullopt;
    return vorlagenhilfe(e.at(position));
}

// Gives the bare file name without a folder and does not look whether the file exists. Position 9
// is "Rechnungsvorlage.dot" in the separate form and "Briefvorlage.dot" in the uniform one.
QString vorlagendatei(int position, bool einheitsbelege) {
    const QStringList& d = einheitsbelege ? kDateienEinheit : kDateienEinzeln;
    return position >= 0 && position < d.size() ? d.at(position) : QString();
}

} // namespace admin
