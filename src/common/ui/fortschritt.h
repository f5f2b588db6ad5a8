#pragma once
// Progress windows of long loops. They stay on top, cannot be closed by the user and only set
// Abbruch when "Abbrechen" is pressed; the working code looks at it after processing events.
#include "platform/widgets/forms.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

class FortschrittBase : public forms::FormBase {
    Q_OBJECT
public:
    bool Abbruch = false;

    QPointer<QLabel> Label1;
    QPointer<QProgressBar> ProgressBar;
    QPointer<QLabel> Anzahl;
    QPointer<QLabel> Aktion;
    QPointer<QPushButton> CancelButton;

    void CancelButton_Click() { Abbruch = true; }
    static void FormOnTop(QWidget* window, bool onTop);

protected:
    explicit FortschrittBase(bool withTotal);
    void buildControls() override;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    // Neither the close box nor Alt+F4 closes the window.
    void closeEvent(QCloseEvent* e) override;

    // Set by Fortschritt2 only.
    QPointer<QLabel> totalLabel_;
    QPointer<QProgressBar> totalBar_;

private:
    bool withTotal_;
};

class Fortschritt : public FortschrittBase {
    Q_OBJECT
public:
    Fortschritt();
};

class Fortschritt2 : public FortschrittBase {
    Q_OBJECT
public:
    Fortschritt2();
    QPointer<QLabel> Label2;
    QPointer<QProgressBar> ProgressBar2;

protected:
    void buildControls() override;
};
