#pragma once
// "Auftragsvorschau": the order sheet of a stored order, to print it or open the order.
#include "platform/widgets/forms.h"
#include "platform/widgets/richtextbox.h"

#include <QPointer>
#include <QPushButton>

class Auftragsvorschau : public forms::FormBase {
    Q_OBJECT
public:
    Auftragsvorschau();

    QPointer<platform::RichTextBox> Vorschau;
    QPointer<QPushButton> Command1, Command2, Command3;

    void Command1_Click(); // "Ok"
    void Command2_Click(); // "Drucken"
    void Command3_Click(); // "Bearbeiten"

    // The sheet of order `nummer`, filled from its stored record line, shown; false (nothing
    // shown) when the template cannot be read. "Bearbeiten" opens this order.
    bool AuftragZeigen(const QString& nummer, const QString& zeile);

protected:
    void buildControls() override;
    void Form_Unload(bool& cancel) override;

private:
    QString auftragsnummer_; // the order shown
};
