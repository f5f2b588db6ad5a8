#pragma once
// The settings window: edits config.txt, saves through ConfigSchreiben and reads it back.
#include "common/ui/widgets.h"
#include "platform/widgets/forms.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>

class Einstellungen : public forms::FormBase {
    Q_OBJECT
public:
    Einstellungen();

    QPointer<QLineEdit> MWSTSatz, MWSTSatz2;
    QPointer<QCheckBox> Check1, Check2;
    QPointer<QLineEdit> RGPath, ABPath, DBPath;
    QPointer<QPushButton> Command1, Command2, Command3;
    QPointer<QLineEdit> RGZahlungsweise, RGText1, RGText2;
    QPointer<QLineEdit> LFZahlungsweise, LFText1, LFText2;
    QPointer<QLineEdit> ABZahlungsweise, ABText1, ABText2;
    QPointer<QLineEdit> GSZahlungsweise, GSText1, GSText2;
    QPointer<QLineEdit> FAB, FA1, FA2, FA3, FA4, FA5, FA6;
    QPointer<QLineEdit> FB1, FB2, FB3;
    QPointer<QLineEdit> Steuernummer, USTIDNR;
    QPointer<QPushButton> OKButton, CancelButton;
    QPointer<common::ClickLabel> Label24;
    QPointer<QMenuBar> menuBar;
    QPointer<QAction> Sicherung;

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void OKButton_Click();
    void CancelButton_Click();
    void Label24_Click();
    void Sicherung_Click();

    // The first start after the terms: shown without "Abbrechen", the focus on the first rate.
    void ErsteinrichtungZeigen();
    // The window whose work waits for these settings (a rate that is none stopped it): once they
    // are saved it comes back in front, not the control centre. Forgotten as they close unsaved.
    void WartendesFenster(QWidget* fenster);

    // The 29 boxes in the order of the config keys.
    QList<QLineEdit*> textBoxes() const;

    // How a stored rate is shown in its box: fractions as percent figures (0,19 -> 19, 0,075 -> 7,5).
    static QString rateForBox(const QString& stored);

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    void pickFolder(QLineEdit* box, const QString& title);
    void setResult(const QString& value);
    QPointer<QWidget> wartendesFenster_;
};
