/*
 * Ties the field numbers of a master-data record to the boxes on the window. One lookup, platz,
 * finds the member for a number: from a shared table for fields 3 to 30, from the window's own
 * eigenesFeld otherwise. buildFelder fills the members through it, and reading, writing and the
 * width setting find their boxes the same way, so they reach nothing before buildFelder has run.
 * The notes box, field 29, is a different widget type and is handled apart in each of them.
 */
#include "common/ui/stammmaske.h"

#include "common/ui/laengstewerte.h"
#include "common/ui/widgets.h"

#include <array>

namespace common {

namespace {
constexpr int kFreitext = 29;
using BoxMember = QPointer<QLineEdit> StammMaske::*;

// Fields 3 to 30 to their boxes; field 29 is the notes box.
const std::array<BoxMember, 28>& gemeinsameBoxen() {
    using M = StammMaske;
    // Indexed by field number minus 3, so the order is the record's: PLZ is field 4 at index 1,
    // Anrede field 30 at index 27. The nullptr at index 26 holds the place of field 29; without it
    // Anrede would slip to the wrong number.
    static const std::array<BoxMember, 28> m{&M::Straße,   &M::PLZ,      &M::Wohnort,
                                             &M::Vorwahl1, &M::Tel,      &M::Vorwahl2,
                                             &M::Fax,      &M::Vorwahl3, &M::Mobil,
                                             &M::email,    &M::Homepage, &M::Ansprechpartner1,
                                             &M::DW1,      &M::APemail1, &M::Ansprechpartner2,
                                             &M::DW2,      &M::APemail2, &M::Ansprechpartner3,
                                             &M::DW3,      &M::APemail3, &M::Ansprechpartner4,
                                             &M::DW4,      &M::APemail4, &M::Ansprechpartner5,
                                             &M::DW5,      &M::APemail5, nullptr,
                                             &M::Anrede};
    return m;
}
} // namespace

QPointer<QLineEdit>* StammMaske::platz(int n) {
    // Must come before the range test: 29 lies within 3 to 30, and its table entry is a null
    // member pointer that must not be dereferenced.
    if (n == kFreitext)
        return nullptr;
    if (n >= 3 && n <= 30)
        return &(this->*gemeinsameBoxen()[n - 3]);
    return eigenesFeld(n);
}

QLineEdit* StammMaske::box(int n) const {
    // The cast is needed because platz and eigenesFeld are not const; the member is only read
    // here.
    const QPointer<QLineEdit>* p = const_cast<StammMaske*>(this)->platz(n);
    return p ? p->data() : nullptr;
}

QWidget* StammMaske::feldWidget(int n) const {
    if (n == kFreitext)
        return Freitext;
    return box(n);
}

QString StammMaske::feldText(int n) const {
    if (n == kFreitext)
        return notizText(Freitext);
    const QLineEdit* b = box(n);
    return b ? b->text() : QString();
}

void StammMaske::setFeldText(int n, const QString& text) {
    if (n == kFreitext) {
        setNotizText(Freitext, text);
        return;
    }
    if (QLineEdit* b = box(n))
        b->setText(text);
}

const std::vector<std::pair<int, QStringList>>& StammMaske::laengsteWerte() {
    namespace L = laengste;
    static const std::vector<std::pair<int, QStringList>> werte = [] {
        std::vector<std::pair<int, QStringList>> w{
            {1, {L::Nummer}},   {2, L::Firmenname}, {3, L::Strasse},   {4, {L::PLZ}},     {5, L::Wohnort},
            {6, {L::Vorwahl}},  {7, {L::Telefon}},  {8, {L::Vorwahl}}, {9, {L::Telefon}}, {10, {L::Vorwahl}},
            {11, {L::Telefon}}, {12, L::Email},     {13, L::Homepage}, {30, L::Anrede},
        };
        // Contact k takes three fields in a row: k = 1 gives 14, 15 and 16, k = 5 gives 26, 27 and
        // 28, just short of the notes box.
        for (int k = 1; k <= 5; ++k) {
            w.emplace_back(11 + 3 * k, L::Ansprechpartner);
            w.emplace_back(12 + 3 * k, QStringList{L::Durchwahl});
            w.emplace_back(13 + 3 * k, L::Email);
        }
        return w;
    }();
    return werte;
}

void StammMaske::stammBreitenSetzen() {
    for (const auto& [n, werte] : laengsteWerte())
        breiteFuer(box(n), werte);
}

void StammMaske::buildFelder(int anzahl, QString (*feldName)(int)) {
    for (int n = 1; n <= anzahl; ++n) {
        if (n == kFreitext) {
            Freitext = makeControl<QPlainTextEdit>(this, "Freitext");
            Freitext->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            continue;
        }
        auto* e = makeControl<QLineEdit>(this, feldName(n));
        // A field for which eigenesFeld gives nullptr still gets its box, but box(n) will not find
        // it.
        if (QPointer<QLineEdit>* p = platz(n))
            *p = e;
    }
}

QString notizText(const QPlainTextEdit* box) {
    if (!box)
        return QString();
    return box->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

void setNotizText(QPlainTextEdit* box, const QString& text) {
    if (!box)
        return;
    QString t = text;
    // The pairs go first: replacing single CRs first would turn each CR LF into two line breaks.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box->setPlainText(t);
}

} // namespace common
