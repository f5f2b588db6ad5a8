#pragma once
// Progress windows of long loops. They stay on top, cannot be closed by the user and only set
// Abbruch when "Abbrechen" is pressed; the working code looks at it after processing events. The
// press is taken at any moment, also while a shown wait for the data folder holds other input back.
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

    // One run at a time: a backup or restore of the administration or update window, or a
    // transfer or remote backup of a support window. Shows the window for the run of `fuer` and
    // returns true, unless it shows the run of another window (other than `uebernehmenVon`, whose
    // run it takes over): then nothing changes.
    bool FuerLaufZeigen(const QWidget* fuer, const QWidget* uebernehmenVon = nullptr);
    // True while it shows the run of `fuer`.
    bool zeigtLauf(const QWidget* fuer) const;
    // The window whose run it shows; none while closed.
    const QWidget* lauf() const;
    // Closes the window when it shows the run of `fuer`; the run of another window keeps it.
    void LaufBeenden(const QWidget* fuer);

protected:
    void buildControls() override;
    void Form_Unload(bool& cancel) override;

private:
    QPointer<const QWidget> lauf_;
};
