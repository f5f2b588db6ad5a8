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

    // The sheet of the stored record line shown; false (nothing shown) when the template cannot
    // be read.
    bool AuftragZeigen(const QString& zeile);

protected:
    void buildControls() override;
};
