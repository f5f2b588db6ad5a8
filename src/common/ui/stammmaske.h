#pragma once
// The boxes that the master-data windows (customers, suppliers) share. Their records agree in
// fields 3 to 30 (address, telephone, contacts, notes, salutation); field 1 is the number and
// field 2 the name, each window names those and any further fields itself. One box per field,
// named like the field; field 29 is the notes box.
#include "platform/widgets/forms.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <utility>
#include <vector>

namespace common {

class StammMaske : public forms::FormBase {
    Q_OBJECT
public:
    QPointer<QLineEdit> Straße, PLZ, Wohnort;
    QPointer<QLineEdit> Vorwahl1, Tel, Vorwahl2, Fax, Vorwahl3, Mobil, email, Homepage;
    QPointer<QLineEdit> Ansprechpartner1, DW1, APemail1, Ansprechpartner2, DW2, APemail2;
    QPointer<QLineEdit> Ansprechpartner3, DW3, APemail3, Ansprechpartner4, DW4, APemail4;
    QPointer<QLineEdit> Ansprechpartner5, DW5, APemail5;
    QPointer<QPlainTextEdit> Freitext;
    QPointer<QLineEdit> Anrede;

    // The one-line box of field n (not 29), or nullptr.
    QLineEdit* box(int n) const;
    // The box of field n as a widget (Freitext included).
    QWidget* feldWidget(int n) const;
    // Text of field n; Freitext with CR LF line breaks.
    QString feldText(int n) const;
    void setFeldText(int n, const QString& text);

    // The longest values each box of fields 1 to 30 is laid out for (common/ui/laengstewerte.h),
    // by field number: one, or several of one length whose widest counts; the notes box has none.
    static const std::vector<std::pair<int, QStringList>>& laengsteWerte();

protected:
    // Creates the boxes of fields 1 to `anzahl`, each named feldName(n) (not yet placed in a
    // layout).
    void buildFelder(int anzahl, QString (*feldName)(int));
    // Every box of fields 1 to 30 at least as wide as its longest value.
    void stammBreitenSetzen();
    // The member holding the box of a field outside 3 to 30 (number, name, further fields), or
    // nullptr.
    virtual QPointer<QLineEdit>* eigenesFeld(int n) = 0;

private:
    QPointer<QLineEdit>* platz(int n);
};

// The plain text of a notes box with CR LF line breaks, and back.
QString notizText(const QPlainTextEdit* box);
void setNotizText(QPlainTextEdit* box, const QString& text);

} // namespace common
