#pragma once
// "Druckoptionen für Belege": which document kinds, all documents or those holding a text, and
// the period (months and years, or two dates) a document list covers. It sets OKPress or
// CancelPress; the caller waits, reads the controls and unloads it.
#include "belege/suche/belegliste.h"
#include "platform/widgets/forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <array>

class BelegdruckDialog : public forms::FormBase {
    Q_OBJECT
public:
    BelegdruckDialog();

    bool OKPress = false;
    bool CancelPress = false;

    QPointer<QRadioButton> Option1, Option2; // "alle Belege", "Suchtext"
    QPointer<QLineEdit> Suchtext;
    QPointer<QCheckBox> ABCheck, RGCheck, LSCheck, GSCheck;
    QPointer<QPushButton> OKButton, CancelButton;
    QPointer<QGroupBox> Frame1;
    std::array<QPointer<QRadioButton>, 2> Zeitraum; // by months, between two dates
    QPointer<QComboBox> Combo1, Combo2, Combo3, Combo4;
    QPointer<QLineEdit> Datevon, Datebis;
    QPointer<QLabel> Label3, Label7, Label10;

    void OKButton_Click();
    void CancelButton_Click();
    void Option1_Click();

    // The chosen period as the list reads it.
    belege::suche::Zeitraumwahl zeitraumwahl() const;

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void setzeFlag(bool& flag);
};
