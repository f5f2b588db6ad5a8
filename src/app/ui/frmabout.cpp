/*
 * Shows the program's name, version and description, and starts a system monitor on request. The
 * controls are built with fixed texts first; loading then fills in the title and the version,
 * which is read from the program folder module. The buttons and the keys lead to the same few
 * handlers, and the search for a system tool ends either in a started program or in one message.
 */
#include "app/ui/frmabout.h"

#include "app/ui/hubicons.h"
#include "common/ui/widgets.h"
#include "platform/dialogs.h"
#include "platform/programfolder.h"
#include "platform/shell.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QShortcut>
#include <QVBoxLayout>

frmAbout::frmAbout() {
    setObjectName(QStringLiteral("frmAbout"));
}

// Program names of common Linux desktop tools, looked up one by one by StartSysInfo. A name placed
// earlier wins when several are installed.
QStringList frmAbout::sysInfoPrograms() {
    return {QStringLiteral("hardinfo"), QStringLiteral("gnome-system-monitor"), QStringLiteral("ksysguard"),
            QStringLiteral("plasma-systemmonitor"), QStringLiteral("xfce4-taskmanager")};
}

void frmAbout::buildControls() {
    setWindowTitle(QStringLiteral("Info zur Belegwerk"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    // Three columns: logo, texts, buttons. Only the text column stretches.
    auto* root = new QHBoxLayout(this);
    picIcon = common::makeControl<QLabel>(this, "picIcon");
    picIcon->setPixmap(hubicons::programmLogo(64));
    picIcon->setAlignment(Qt::AlignTop);
    root->addWidget(picIcon);

    auto* text = new QVBoxLayout;
    lblTitle = common::makeControl<QLabel>(this, "lblTitle");
    QFont f = lblTitle->font();
    // Relative to the label's own font, so the title keeps its distance from the other texts: 10
    // points become 18.
    f.setPointSize(f.pointSize() + 8);
    f.setBold(true);
    lblTitle->setFont(f);
    lblVersion = common::makeControl<QLabel>(this, "lblVersion");
    lblDescription = common::makeControl<QLabel>(
        this, "lblDescription",
        QStringLiteral(
            "Die Belegwerk ist ein Warenwirtschaftssystem für kleine und mittlere Unternhemen, welche "
            "ihre gesamte Auftragsabwicklung über dieses Programm gestalten können. Mit Integriert "
            "wurde eine Artikel- und Lagerverwaltung, sowie eine Offene-Belege-Datenbank mit "
            "Mahnfunktionktionen u.v.a.m.."));
    lblDescription->setWordWrap(true);
    lblDisclaimer = common::makeControl<QLabel>(
        this, "lblDisclaimer",
        QStringLiteral("Entwickelt vom Belegwerk-Team, betreut von Belegwerk Support."));
    lblDisclaimer->setWordWrap(true);
    lblDisclaimer->setStyleSheet(QStringLiteral("color: #555;"));
    text->addWidget(lblTitle);
    text->addWidget(lblVersion);
    text->addSpacing(8);
    text->addWidget(lblDescription);
    // Takes up spare height, which keeps the disclaimer at the lower edge.
    text->addStretch();
    text->addWidget(lblDisclaimer);
    root->addLayout(text, 1);

    auto* buttons = new QVBoxLayout;
    cmdOK = common::makeControl<QPushButton>(this, "cmdOK", QStringLiteral("OK"));
    cmdOK->setDefault(true);
    cmdSysInfo = common::makeControl<QPushButton>(this, "cmdSysInfo", QStringLiteral("&Systeminfo..."));
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);
    buttons->addStretch();
    root->addLayout(buttons);

    // OK is the default and the cancel button: Enter and Esc close the box.
    for (const auto key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        // The shortcuts belong to the window: they work whichever control has the focus, and they
        // are deleted with it.
        auto* sc = new QShortcut(QKeySequence(key), this);
        connect(sc, &QShortcut::activated, this, &frmAbout::cmdOK_Click);
    }
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);
    // A box of fixed size, as large as its texts ask.
    root->setSizeConstraint(QLayout::SetFixedSize);
}

void frmAbout::Form_Load() {
    const QString title = QStringLiteral("Belegwerk");
    // Replaces the window title that buildControls set.
    setWindowTitle(QStringLiteral("Info zu ") + title);
    lblTitle->setText(title);
    lblVersion->setText(QStringLiteral("Version ") + platform::programVersion().text());
}

void frmAbout::cmdOK_Click() {
    Unload();
}

void frmAbout::cmdSysInfo_Click() {
    StartSysInfo();
}

// Walks the list until a tool is found. If only ksysguard is installed, the first two names give
// no path and the third is started. If it does not start, the later names are not tried and the
// message appears.
void frmAbout::StartSysInfo() {
    auto& sh = platform::shell();
    for (const QString& name : sysInfoPrograms()) {
        // An empty path means the tool is not installed, and the next name gets its turn.
        const QString path = sh.findProgram(name);
        if (path.isEmpty())
            continue;
        // Started detached and without arguments, so the tool lives on independently of this
        // program. Success ends the search without a message.
        if (sh.startDetached(path, {}))
            return;
        break; // a tool that is installed but does not start: report it like a missing one
    }
    platform::MsgBox(QStringLiteral("Systeminformationen sind momentan nicht verfügbar"));
}
