/*
 * Prepares an order's values for the printed sheet, the Word papers and the e-mail subject. Values
 * pass through fuerPapier first wherever a number or address is shown, so that the hint texts kept
 * in the table do not reach paper. blattWerte pairs placeholders with values and
 * AuftragsDokumentFuellen puts them into the template, while wordFelder builds a separate list for
 * Word. Both lists apply the same rule for an order without a contact person, so a change to it
 * belongs in both.
 */
#include "auftraege/auftragsdruck.h"

#include "common/belegwerk_ctrl.h"
#include "common/hinweise.h"
#include "common/records.h"
#include "common/tabellen.h"
#include "common/toolbase.h"
#include "platform/richtext.h"
#include "platform/textfile.h"

namespace auftraege {

namespace {
// These two are constants because AuftragsDokumentFuellen compares against them to find the values
// that are set line by line; blattWerte must use the identical text.
const QString kBeschreibung = QStringLiteral("<<Auftragsbeschreibung>>");
const QString kNotizen = QStringLiteral("<<Notizen>>");

// The order as its papers and its e-mail fill it: the numbers and the address without the hints
// the table keeps.
Auftrag fuerPapier(const Auftrag& auftrag) {
    using common::hinweise::Feld;
    using common::hinweise::ohneHinweis;
    // Works on a copy, so the order in the window keeps its hints. Fields not listed here pass
    // through unchanged.
    Auftrag a = auftrag;
    a.Auftragsnummer = common::hinweise::nummer(a.Auftragsnummer);
    a.KDNr = common::hinweise::nummer(a.KDNr);
    a.Anrede = ohneHinweis(Feld::Anrede, a.Anrede);
    a.KDName = ohneHinweis(Feld::Name, a.KDName);
    a.Ansprechpartner = ohneHinweis(Feld::Ansprechpartner, a.Ansprechpartner);
    a.Strasse = ohneHinweis(Feld::Strasse, a.Strasse);
    a.PLZ = ohneHinweis(Feld::PLZ, a.PLZ);
    a.Wohnort = ohneHinweis(Feld::Wohnort, a.Wohnort);
    return a;
}
} // namespace

std::vector<std::pair<QString, QString>> blattWerte(const Auftrag& auftrag) {
    const Auftrag a = fuerPapier(auftrag);
    // Tested after the hints are gone, so a contact field that holds just its hint counts as empty
    // and the customer's name moves into its place.
    const bool ohneAnsprechpartner = a.Ansprechpartner.isEmpty();
    auto p = [](const char* name) { return QStringLiteral("<<%1>>").arg(QString::fromUtf8(name)); };
    // The names are those in the template and partly differ from the members: Status stands for
    // Auftragstatus, and erfassDatum for ErfasstAm. A changed name here leaves its placeholder
    // standing in the printed sheet.
    return {{p("Auftragsnummer"), a.Auftragsnummer},
            {p("KDNr"), a.KDNr},
            {p("Anrede"), a.Anrede},
            {p("KDName"), ohneAnsprechpartner ? QString() : a.KDName},
            {p("Ansprechpartner"), ohneAnsprechpartner ? a.KDName : a.Ansprechpartner},
            {p("Strasse"), a.Strasse},
            {p("PLZ"), a.PLZ},
            {p("Wohnort"), a.Wohnort},
            {p("Vorwahl1"), a.Vorwahl1},
            {p("Tel"), a.Tel},
            {p("Vorwahl2"), a.Vorwahl2},
            {p("Fax"), a.Fax},
            {p("Vorwahl3"), a.Vorwahl3},
            {p("Mobil"), a.Mobil},
            {p("email"), a.email},
            {p("Homepage"), a.Homepage},
            {p("Auftragsart"), a.Auftragsart},
            {p("Sonstiges"), a.Sonstiges},
            {kBeschreibung, a.Beschreibung},
            {p("Termin1"), a.Termin1},
            {p("Termin2"), a.Termin2},
            {p("Termin3"), a.Termin3},
            {p("Fertigstellung"), a.Fertigstellung},
            {p("Status"), a.Auftragstatus},
            {p("Lagerplatz"), a.Lagerplatz},
            {p("Auftragerfasser"), a.ErfasstVon},
            {p("erfassDatum"), a.ErfasstAm},
            {p("Zuletztvon"), a.ZuletztVon},
            {p("ZuletztDatum"), a.ZuletztAm},
            {kNotizen, a.Notizen}};
}

bool AuftragsDokumentFuellen(platform::RichText& text, const Auftrag& a) {
    const QString pfad = platform::findFile(Belegwerk_Ctrl::DBPath, kAuftragsdokument);
    if (!text.loadFile(pfad)) {
        text.clear();
        return false;
    }
    // Must stay unchanged during the loop, since `treffer` points into it.
    const auto werte = blattWerte(a);
    bool beschreibungSteht = false, notizenStehen = false;
    int ab = 0;
    for (;;) {
        // The next placeholder from `ab` on, the earliest of all; at one place the longer wins.
        int pos = -1;
        const std::pair<QString, QString>* treffer = nullptr;
        for (const auto& w : werte) {
            const int p = text.find(w.first, ab, true);
            // `treffer` is set together with `pos`, so the length comparison is reached only when
            // there is an earlier hit to compare with.
            if (p >= 0 && (pos < 0 || p < pos || (p == pos && w.first.size() > treffer->first.size()))) {
                pos = p;
                treffer = &w;
            }
        }
        if (!treffer)
            break;
        QString wert = treffer->second;
        if (treffer->first == kBeschreibung || treffer->first == kNotizen) {
            // Each of the two texts has its own flag. A value of two lines, A and B, becomes A CR
            // LF B CR LF the first time and an empty text at each later placeholder.
            bool& steht = treffer->first == kBeschreibung ? beschreibungSteht : notizenStehen;
            QString zeilen;
            if (!steht && !wert.isEmpty())
                for (const QString& z : wert.split(QStringLiteral("\r\n")))
                    zeilen += z + QStringLiteral("\r\n");
            // Set for an empty value as well; such a value adds no blank line, as the loop above
            // is skipped.
            steht = true;
            wert = zeilen;
        }
        // Selecting the placeholder makes the insertion replace it. The caret then stands behind
        // the new text, and the search goes on from there; with an empty value it stays at `pos`,
        // and the loop still advances because the placeholder is gone.
        text.setSelStart(pos);
        text.setSelLength(int(treffer->first.size()));
        text.insertAtCaret(wert);
        ab = text.selStart();
    }
    return true;
}

// For the kind Reparatur and the text Display this gives "Reparatur - Display". The mail subject
// and the Word field share it, so both show the same wording.
QString kurzbeschreibung(const Auftrag& a) {
    if (a.Auftragsart == QLatin1String("Sonstiges"))
        return a.Sonstiges;
    return a.Auftragsart + QStringLiteral(" - ") + a.Sonstiges;
}

QString mailBetreff(const Auftrag& a) {
    // Only the number needs the cleaned copy; the kind and short description are not touched by
    // fuerPapier, so they can come from `a` directly.
    const QString nummer = fuerPapier(a).Auftragsnummer;
    if (nummer.isEmpty())
        return QStringLiteral("Auftrag, ") + kurzbeschreibung(a);
    return QStringLiteral("Auftrag Nr. ") + nummer + QStringLiteral(", ") + kurzbeschreibung(a);
}

std::vector<kunden::Briefeintrag> wordFelder(const Auftrag& auftrag, const QString& anrede,
                                             const QDate& heute) {
    const Auftrag a = fuerPapier(auftrag);
    using E = kunden::Briefeintrag;
    // Marks a field as belonging to the document body; the sender fields come from absenderFelder
    // with their own places.
    const auto text = [](const char* feld, const QString& wert) {
        return E{E::Ort::Text, QString::fromUtf8(feld), wert};
    };
    const bool ohneAnsprechpartner = a.Ansprechpartner.isEmpty();
    std::vector<E> f{text("KDNr", a.KDNr),
                     text("KDName", ohneAnsprechpartner ? QString() : a.KDName),
                     text("Ansprechpartner", ohneAnsprechpartner ? a.KDName : a.Ansprechpartner),
                     text("Straße", a.Strasse),
                     text("PLZ", a.PLZ),
                     text("Wohnort", a.Wohnort)};
    for (E& e : kunden::absenderFelder())
        f.push_back(std::move(e));
    // Takes everything from the second word of the customer's name on, so a name of three words
    // gives the last two. It uses KDName even when a contact person is present.
    QString nachname = ::GetWordsFrom(a.KDName, 2);
    // Several blanks between the words could otherwise leave some in front of the surname.
    while (nachname.startsWith(QLatin1Char(' ')))
        nachname.remove(0, 1);
    // The salutation comes in as a parameter and has not been through fuerPapier, so its hint is
    // removed here. This value, not the order's own Anrede, goes to Word.
    const QString briefAnrede = common::hinweise::ohneHinweis(common::hinweise::Feld::Anrede, anrede);
    const E eigene[] = {text("Auftragsnummer", a.Auftragsnummer),
                        text("ZuletztVon", a.ZuletztVon),
                        text("Datum", heute.toString(QStringLiteral("dd.MM.yyyy"))),
                        text("AuftragsArt", a.Auftragsart),
                        text("Kurzbeschreibung", kurzbeschreibung(a)),
                        text("ErfasstVon", a.ErfasstVon),
                        text("ErfasstAm", a.ErfasstAm),
                        text("ZuletztAm", a.ZuletztAm),
                        text("Termin1", a.Termin1),
                        text("Termin2", a.Termin2),
                        text("Termin3", a.Termin3),
                        text("Auftragstatus", a.Auftragstatus),
                        text("Nachname", nachname),
                        text("Anrede", briefAnrede)};
    // Appended last to keep the order in which the fields are set: address, sender, then the
    // order's own.
    for (const E& e : eigene)
        f.push_back(e);
    return f;
}

} // namespace auftraege
