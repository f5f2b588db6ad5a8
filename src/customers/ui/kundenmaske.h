#pragma once
// The boxes that the customer editor and the customer search window share: one box per field
// 1 to 30 of the customer record, each named like its field.
#include "customers/kundendb.h"
#include "platform/widgets/forms.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

namespace customers {

class KundenMaske : public forms::FormBase {
    Q_OBJECT
public:
    QPointer<QLineEdit> KDNr, KDName, Straße, PLZ, Wohnort;
    QPointer<QLineEdit> Vorwahl1, Tel, Vorwahl2, Fax, Vorwahl3, Mobil, email, Homepage;
    QPointer<QLineEdit> Ansprechpartner1, DW1, APemail1, Ansprechpartner2, DW2, APemail2;
    QPointer<QLineEdit> Ansprechpartner3, DW3, APemail3, Ansprechpartner4, DW4, APemail4;
    QPointer<QLineEdit> Ansprechpartner5, DW5, APemail5;
    QPointer<QPlainTextEdit> Freitext;
    QPointer<QLineEdit> Anrede;

    // The one-line box of field n (1..30 but 29), or nullptr.
    QLineEdit* box(int n) const;
    // The box of field n as a widget (Freitext included).
    QWidget* feldWidget(int n) const;
    // Text of field n; Freitext with CR LF line breaks.
    QString feldText(int n) const;
    void setFeldText(int n, const QString& text);
    // Fields 1 to 30 from the boxes (the entry date stays empty).
    Kunde kunde() const;

protected:
    // Creates the 30 boxes (not yet placed in a layout).
    void buildKundenfelder();
};

// The plain text of a notes box with CR LF line breaks, and back.
QString notizText(const QPlainTextEdit* box);
void setNotizText(QPlainTextEdit* box, const QString& text);

} // namespace customers
