#pragma once
// First start: asks for the first number of each document kind and creates the four document
// tables, each beginning with its number record. NeueDBOK: "" while open, "1" generated, "0"
// cancelled (also when closed by the frame).
#include "platform/widgets/forms.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

class ABRGNewDialog : public forms::FormBase {
    Q_OBJECT
public:
    ABRGNewDialog();

    QPointer<QLabel> Label1, Label2;
    QPointer<QLineEdit> Text3, Text1, Text2, Text4;    // delivery note, invoice, offer, credit note
    QPointer<QLabel> Label10, Label7, Label8, Label13; // "/" and the year beside each box
    QPointer<QPushButton> OKButton, CancelButton;

    void OKButton_Click();
    void CancelButton_Click();

    // The last number given for a typed first number: "0101" in 2007 gives "0100/2007". Nothing
    // when the entry is no four-digit counter above 0000.
    static std::optional<QString> letzteNummer(const QString& eingabe, const QString& jahrLabel);

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    void setResult(const QString& value);
};
