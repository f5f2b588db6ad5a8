/*
 * Ties the numbered fields of a customer record to the input boxes of a form. A fixed table leads
 * from a field number to the member that holds its box, so building, reading and writing all go by
 * number. Field 29, the multi-line notes, has no entry there and takes its own branch, which also
 * converts line breaks. Until buildKundenfelder() has run the box pointers are null: reads then
 * give empty text and writes are dropped.
 */
#include "customers/ui/kundenmaske.h"

#include "common/ui/widgets.h"
#include <array>

namespace customers {

namespace {
using BoxMember = QPointer<QLineEdit> KundenMaske::*;

// Field n (1..30) to its box; field 29 is the notes box.
const std::array<BoxMember, 30>& boxMembers() {
    // The entries are pointers to members, not to boxes, so one static table serves every form.
    // Their order must follow the field numbers, since entry n - 1 belongs to field n: PLZ at
    // index 3 is field 4.
    static const std::array<BoxMember, 30> m{&KundenMaske::KDNr,
                                             &KundenMaske::KDName,
                                             &KundenMaske::Straße,
                                             &KundenMaske::PLZ,
                                             &KundenMaske::Wohnort,
                                             &KundenMaske::Vorwahl1,
                                             &KundenMaske::Tel,
                                             &KundenMaske::Vorwahl2,
                                             &KundenMaske::Fax,
                                             &KundenMaske::Vorwahl3,
                                             &KundenMaske::Mobil,
                                             &KundenMaske::email,
                                             &KundenMaske::Homepage,
                                             &KundenMaske::Ansprechpartner1,
                                             &KundenMaske::DW1,
                                             &KundenMaske::APemail1,
                                             &KundenMaske::Ansprechpartner2,
                                             &KundenMaske::DW2,
                                             &KundenMaske::APemail2,
                                             &KundenMaske::Ansprechpartner3,
                                             &KundenMaske::DW3,
                                             &KundenMaske::APemail3,
                                             &KundenMaske::Ansprechpartner4,
                                             &KundenMaske::DW4,
                                             &KundenMaske::APemail4,
                                             &KundenMaske::Ansprechpartner5,
                                             &KundenMaske::DW5,
                                             &KundenMaske::APemail5,
                                             nullptr,
                                             &KundenMaske::Anrede};
    return m;
}
} // namespace

QLineEdit* KundenMaske::box(int n) const {
    // 29 has to be turned away here, because its table entry is a null member pointer and applying
    // that to this would be undefined behaviour.
    if (n < 1 || n > 30 || n == 29)
        return nullptr;
    return this->*boxMembers()[n - 1];
}

QWidget* KundenMaske::feldWidget(int n) const {
    if (n == 29)
        return Freitext;
    return box(n);
}

QString KundenMaske::feldText(int n) const {
    if (n == 29)
        return notizText(Freitext);
    const QLineEdit* b = box(n);
    return b ? b->text() : QString();
}

void KundenMaske::setFeldText(int n, const QString& text) {
    if (n == 29) {
        setNotizText(Freitext, text);
        return;
    }
    if (QLineEdit* b = box(n))
        b->setText(text);
}

Kunde KundenMaske::kunde() const {
    Kunde k;
    for (int n = 1; n <= 30; ++n)
        k.setFeld(n, feldText(n));
    return k;
}

void KundenMaske::buildKundenfelder() {
    for (int n = 1; n <= 30; ++n) {
        // The notes box is of another type than the table's members, so it is assigned by name.
        if (n == 29) {
            Freitext = common::makeControl<QPlainTextEdit>(this, "Freitext");
            Freitext->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            continue;
        }
        auto* e = common::makeControl<QLineEdit>(this, Kunde::feldName(n));
        this->*boxMembers()[n - 1] = e;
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
    // The pair goes first; replacing single CRs first would turn one CR LF into two line breaks.
    // "a\r\nb\rc" becomes "a\nb\nc".
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box->setPlainText(t);
}

} // namespace customers
