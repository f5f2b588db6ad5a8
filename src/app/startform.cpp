/*
 * Builds the control centre window, reads the settings when it loads, and takes the whole program
 * down when it unloads.
 */
#include "app/startform.h"

#include "common/belegwerk_ctrl.h"
#include "platform/waituntil.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

StartForm::StartForm() {
    setObjectName(QStringLiteral("StartForm"));
}

void StartForm::buildControls() {
    setWindowTitle(QStringLiteral("Belegwerk - KontrollCenter"));
    resize(900, 640);
    auto* layout = new QVBoxLayout(this);
    menuBar = new QMenuBar(this);
    layout->setMenuBar(menuBar);
    EinstellungenButton = menuBar->addAction(QStringLiteral("Einstellungen"));
    EinstellungenButton->setObjectName(QStringLiteral("EinstellungenButton"));
    auto* extras = menuBar->addMenu(QStringLiteral("Extras"));
    Autoupdate = extras->addAction(QStringLiteral("Automatisch nach Updates suchen"));
    Autoupdate->setObjectName(QStringLiteral("Autoupdate"));
    Autoupdate->setCheckable(true);
    auto* title = new QLabel(QStringLiteral("Belegwerk"), this);
    title->setObjectName(QStringLiteral("Label1"));
    QFont f = title->font();
    f.setPointSize(20);
    f.setBold(true);
    title->setFont(f);
    layout->addWidget(title);
    layout->addStretch();
}

// The page length is set before the settings are read, so ConfigLesen() already finds it in place.
void StartForm::Form_Load() {
    Belegwerk_Ctrl::ZeilenProSeite = 17;
    Belegwerk_Ctrl::ConfigLesen();
}

void StartForm::Form_Unload(bool&) {
    // The control centre going away ends the program: every other window goes with it.
    platform::requestProgramEnd();
    // Skipping `this` keeps the handler from unloading the form that is already being unloaded.
    for (auto* f : forms::loadedForms())
        if (f != this)
            f->Unload();
    // main() turned off quitting with the last window, so the event loop has to be ended
    // explicitly.
    QApplication::quit();
}
