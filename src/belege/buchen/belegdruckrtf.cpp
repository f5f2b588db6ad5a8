/*
 * Turns a document into page-wise lists of placeholders and values and prints them through a
 * rich-text template. belegRtfSeiten does the layout without touching template or printer: it
 * counts the used rows, derives the pages and carries a running sum from page to page.
 * BelegDruckenRTF then loads, fills and prints page after page, and stops at the first one that
 * fails. Both the row placeholders and the page count rest on the same 17 rows a page, so the
 * template has to match that number.
 */
#include "belege/buchen/belegdruckrtf.h"

#include "common/amount.h"
#include "common/belegwerk_ctrl.h"
#include "common/rtfdrucken.h"
#include "platform/dialogs.h"
#include "platform/richtext.h"

namespace B = Belegwerk_Ctrl;

namespace belege {

namespace {

constexpr int kZeilenJeSeite = 17;

// Takes the percent sign off a rate as shown: "19%" becomes "19". An empty text stays empty.
QString ohneLetztesZeichen(const QString& text) {
    return text.left(std::max<qsizetype>(0, text.size() - 1));
}

} // namespace

// Searches from the end, so empty rows between used ones keep their place: with only rows 1 and 3
// used the result is 3.
int rtfZeilenzahl(const std::vector<Zeileninhalt>& zeilen) {
    for (int i = int(zeilen.size()) - 1; i >= 0; --i)
        if (zeilen[i].belegt())
            return i + 1;
    return 0;
}

int rtfSeitenzahl(int zeilenzahl) {
    // Integer division rounded up: 17 rows give 33 / 17 = 1 page, 18 give 34 / 17 = 2, and 0 give
    // 16 / 17 = 0. A negative count is taken as 0.
    return (std::max(0, zeilenzahl) + kZeilenJeSeite - 1) / kZeilenJeSeite;
}

std::vector<Platzhalterwerte> belegRtfSeiten(const Beleg& b) {
    const int n = rtfZeilenzahl(b.Zeilen);
    const int seiten = rtfSeitenzahl(n);
    const bool mehrseitig = n > kZeilenJeSeite;
    // Goes by the kind's text, not by its number. An invoice fills exactly one of two placeholders
    // below: the delivery note's number if it names one, else the sentence on the time of supply.
    // Other kinds leave both empty.
    const bool rechnung = b.artText == QLatin1String("Rechnung");

    // Sum and carry-over live outside the page loop, as each page continues from the one before.
    common::Decimal summe = 0;
    QString uebertrag = QStringLiteral("0");
    std::vector<Platzhalterwerte> out;
    for (int k = 1; k <= seiten; ++k) {
        // The head is built before this page's rows are added, so [Uebertrag] holds the sum up to
        // the end of the previous page, "0" on the first. Single-page documents show no
        // carry-over. Without a contact person the customer's name moves into [Ansprechpartner]
        // and [KDName] stays empty.
        Platzhalterwerte w{
            {QStringLiteral("[KDNr]"), b.KDNr},
            {QStringLiteral("[Anrede]"), b.Anrede},
            {QStringLiteral("[KDName]"), b.Ansprechpartner.isEmpty() ? QString() : b.KDName},
            {QStringLiteral("[Ansprechpartner]"), b.Ansprechpartner.isEmpty() ? b.KDName : b.Ansprechpartner},
            {QStringLiteral("[Strasse]"), b.Straße},
            {QStringLiteral("[PLZ]"), b.PLZ},
            {QStringLiteral("[Wohnort]"), b.Wohnort},
            {QStringLiteral("[Belegnummer]"), b.ABRGNR},
            {QStringLiteral("[LieferscheinNr]"), rechnung && !b.LieferscheinNr.isEmpty()
                                                     ? QStringLiteral("Lieferschein-Nr.: ") + b.LieferscheinNr
                                                     : QString()},
            {QStringLiteral("[Leistungszeitpunkt]"),
             rechnung && b.LieferscheinNr.isEmpty()
                 ? QStringLiteral("Liefer-/Leistungszeitpunkt entspricht dem Rechnungsdatum (wenn nicht "
                                  "gesondert angegeben)")
                 : QString()},
            {QStringLiteral("[UnsereZeichen]"), b.UnsereZeichen},
            {QStringLiteral("[IhreZeichen]"), b.IhreZeichen},
            {QStringLiteral("[Datum]"), b.Datum},
            {QStringLiteral("[Seitenangabe]"), QStringLiteral("Seite %1 von %2").arg(k).arg(seiten)},
            {QStringLiteral("[Uebertrag]"), mehrseitig ? uebertrag : QString()},
            {QStringLiteral("[Uebertragtext]"), mehrseitig ? QStringLiteral("Übertrag:") : QString()},
            {QStringLiteral("[Absenderadresse]"), B::FirmenAbsender},
            {QStringLiteral("[FA1]"), B::FirmenAdresse1},
            {QStringLiteral("[FA2]"), B::FirmenAdresse2},
            {QStringLiteral("[FA3]"), B::FirmenAdresse3},
            {QStringLiteral("[FA4]"), B::FirmenAdresse4},
            {QStringLiteral("[FA5]"), B::FirmenAdresse5},
            {QStringLiteral("[FA6]"), B::FirmenAdresse6},
            {QStringLiteral("[FB1]"), B::Bankdaten1},
            {QStringLiteral("[FB2]"), B::Bankdaten2},
            {QStringLiteral("[FB3]"), B::Bankdaten3},
            {QStringLiteral("[Steuernummer]"),
             B::Steuernummer.isEmpty() ? QString() : QStringLiteral("Steuernummer: ") + B::Steuernummer},
            {QStringLiteral("[USTIDNR]"), B::UmsatzsteuerIdentNr.isEmpty()
                                              ? QStringLiteral(" ")
                                              : QStringLiteral("UStIdNr: ") + B::UmsatzsteuerIdentNr},
        };
        for (int r = 1; r <= kZeilenJeSeite; ++r) {
            // Row 1 of page 2 is 17 * 1 + 1 - 1 = index 17, the 18th row. Past the end of the rows
            // an empty one stands in, so that the unused placeholders of the last page are
            // replaced by nothing.
            const size_t index = size_t(kZeilenJeSeite * (k - 1) + r - 1);
            const Zeileninhalt z = index < b.Zeilen.size() ? b.Zeilen[index] : Zeileninhalt{};
            const QString nr = QString::number(r);
            w.emplace_back(QStringLiteral("[L") + nr + QLatin1Char(']'), z.LGNr);
            w.emplace_back(QStringLiteral("[A") + nr + QLatin1Char(']'), z.ArtNr);
            w.emplace_back(QStringLiteral("[S") + nr + QLatin1Char(']'), z.S);
            w.emplace_back(QStringLiteral("[B") + nr + QLatin1Char(']'), z.B);
            w.emplace_back(QStringLiteral("[E") + nr + QLatin1Char(']'), z.E);
            // The asterisk marks a row with the second VAT rate. It is added to the printed value
            // only; the sum below reads z.G without it.
            w.emplace_back(QStringLiteral("[G") + nr + QLatin1Char(']'),
                           z.mwst2 ? QLatin1Char('*') + z.G : z.G);
            // A total that does not read as a number is printed but left out of the running sum.
            if (const auto g = common::zahlLesen(z.G))
                summe = (summe + *g).roundHalfEven(2);
            uebertrag = common::betragText(summe);
        }
        // Pages before the last show the running sum, which the next page repeats as its
        // carry-over. The last page shows the document's own stored total, not the sum computed
        // here.
        w.emplace_back(QStringLiteral("[Gesamt]"), mehrseitig && k < seiten ? uebertrag : b.Gesamt);
        w.emplace_back(QStringLiteral("[Mehrwertsteuer]"), ohneLetztesZeichen(b.Label28));
        w.emplace_back(QStringLiteral("[Mehrwertsteuer2]"), ohneLetztesZeichen(b.Label29));
        w.emplace_back(QStringLiteral("[MWST]"), b.MWST);
        w.emplace_back(QStringLiteral("[MWST2]"), b.MWST2);
        w.emplace_back(QStringLiteral("[Betrag]"), b.Betrag);
        w.emplace_back(QStringLiteral("[Zahlungsweise]"), b.Zahlungsweise);
        w.emplace_back(QStringLiteral("[Text1]"), b.Text1);
        w.emplace_back(QStringLiteral("[Text2]"), b.Text2);
        out.push_back(std::move(w));
    }
    return out;
}

bool BelegDruckenRTF(const Beleg& beleg, platform::RichText& text,
                     const std::function<void(const QString&)>& status) {
    const auto melden = [&](const QString& text) {
        if (status)
            status(text);
    };
    // One set of outcome texts serves all pages: printed, cancelled, failed.
    const common::Drucktexte texte{
        QStringLiteral("Beleg ") + beleg.ABRGNR + QStringLiteral(" wurde gedruckt!"),
        QStringLiteral("Abbruch durch den Benutzer! Auftrag ") + beleg.ABRGNR +
            QStringLiteral(" wurde nicht gedruckt!"),
        QStringLiteral("Beleg ") + beleg.ABRGNR + QStringLiteral(" wurde nicht gedruckt!")};
    common::RtfDrucken druck(text);
    for (const Platzhalterwerte& seite : belegRtfSeiten(beleg)) {
        melden(QStringLiteral("Vorlage öffnen"));
        // Loading again brings the placeholders back, which the previous page's Replace has used
        // up.
        if (!druck.Load(QString::fromLatin1(kBelegvorlageRtf))) {
            platform::MsgBox(druck.fehler());
            return false;
        }
        melden(QStringLiteral("Daten übernehmen"));
        druck.Replace(seite);
        const common::Listenergebnis e = druck.Print(texte, QStringLiteral("Beleg ") + beleg.ABRGNR);
        // A cancelled or failed page ends the whole run, so no later page is printed without it.
        if (e.art != common::Listenergebnis::Art::Gedruckt) {
            melden(e.status);
            return false;
        }
    }
    // Reported only after the last page, since a single printed page does not yet mean a printed
    // document.
    melden(texte.gedruckt);
    return true;
}

} // namespace belege
