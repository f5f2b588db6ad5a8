#pragma once
// Gross/net calculator.
#include "common/preisrechner.h"
#include "common/ui/rechnerfenster.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <optional>

class BruttoNetto : public common::RechnerFenster {
    Q_OBJECT
public:
    BruttoNetto();

    // Editor row that "Werte übernehmen" fills; set by the opener.
    int Lastindex = 0;

    QPointer<QLineEdit> Brutto, Netto;
    QPointer<QLabel> Label5;
    QPointer<QPushButton> Command1, Command2, Command3, Command4, Command5;

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void MWST2_Check_Click();

    // Opened for a row of the document editor `fuer`: "Werte übernehmen" shown for it and the
    // row's second-rate flag taken over; without a row only the copy buttons are shown.
    void ZielzeileSetzen(std::optional<int> zeile, bool mwst2, const QWidget* fuer);

    // The caption, and a result still shown as worked out worked out again at the rate now set.
    void SteuersaetzeGelesen() override;

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    void fieldGotFocus();
    // What "Umrechnen" was given and what it showed.
    std::optional<common::Rechnung<common::BruttoNettoFelder>> letzteRechnung_;
};
