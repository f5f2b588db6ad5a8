#pragma once
// The boxes that the supplier editor and the supplier search window share: one box per field 1
// to 37 of the supplier record, each named like its field.
#include "lieferanten/lieferant.h"
#include "platform/widgets/forms.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <array>

namespace lieferanten {

class LieferantenMaske : public forms::FormBase {
    Q_OBJECT
public:
    QPointer<QLineEdit> LFNr, LFName, Straße, PLZ, Wohnort;
    QPointer<QLineEdit> Vorwahl1, Tel, Vorwahl2, Fax, Vorwahl3, Mobil, email, Homepage;
    QPointer<QLineEdit> Ansprechpartner1, DW1, APemail1, Ansprechpartner2, DW2, APemail2;
    QPointer<QLineEdit> Ansprechpartner3, DW3, APemail3, Ansprechpartner4, DW4, APemail4;
    QPointer<QLineEdit> Ansprechpartner5, DW5, APemail5;
    QPointer<QPlainTextEdit> Freitext;
    QPointer<QLineEdit> Anrede, Bank, KTO, BLZ, ZZiel, UKDNr, ZugName, ZugPW;

    // The one-line box of field n (1..37 but 29), or nullptr.
    QLineEdit* box(int n) const;
    QWidget* feldWidget(int n) const;
    // Text of field n; Freitext with CR LF line breaks.
    QString feldText(int n) const;
    void setFeldText(int n, const QString& text);
    // Fields 1 to 37 from the boxes (the entry date stays empty).
    Lieferant lieferant() const;

protected:
    // Creates the 37 boxes (not yet placed in a layout).
    void buildLieferantenfelder();
    // The longest value each box is laid out for.
    void breitenSetzen();
};

} // namespace lieferanten
