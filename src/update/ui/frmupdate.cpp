/*
 * Shows what a check found out about a newer version and leads the user from there to the updater.
 * UpdateZeigen loads the window and fills it; cmdOK_Click then runs a fixed chain: test the
 * updater, ask, back up through UpdateBackup, test again, close the program's windows, start the
 * updater. A step that fails or is refused ends the chain, so the updater starts only after all
 * the others. The tick box holds no setting of its own but mirrors the automatic check kept by
 * StartForm.
 */
#include "update/ui/frmupdate.h"
#include "admin/ui/sicherungsfortschritt.h"

#include "app/ui/hubicons.h"
#include "app/ui/startform.h"
#include "common/belegwerk_ctrl.h"
#include "common/ui/fortschritt.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/programfolder.h"
#include "platform/waituntil.h"
#include "update/updatebackup.h"
#include "update/updatecheckdatei.h"
#include "update/updaterstart.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace B = Belegwerk_Ctrl;
using platform::MsgButtons;
using platform::MsgResult;

namespace {
// A value the version file gives: plain text, whole (wrapped when long), selectable.
QLabel* wertfeld(QWidget* parent, const char* name) {
    // By default a QLabel guesses whether its text is rich text; with PlainText, markup in a value
    // appears as typed characters instead of being rendered.
    auto* l = common::makeControl<QLabel>(parent, QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setMinimumWidth(220);
    return l;
}

platform::RichTextBox* textfeld(QWidget* parent, const char* name) {
    auto* t = common::makeControl<platform::RichTextBox>(parent, QString::fromLatin1(name));
    t->setReadOnly(true);
    t->setAcceptRichText(false);
    t->setMinimumHeight(80);
    return t;
}

QFrame* linie(QWidget* parent, const char* name) {
    auto* f = common::makeControl<QFrame>(parent, QString::fromLatin1(name));
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}
} // namespace

frmUpdate::frmUpdate() {
    setObjectName(QStringLiteral("frmUpdate"));
}

void frmUpdate::buildControls() {
    setWindowTitle(QStringLiteral("Infos zum Belegwerk-Update"));
    auto* root = new QVBoxLayout(this);

    auto* kopf = new QHBoxLayout;
    Image1 = common::makeControl<QLabel>(this, "Image1");
    Image1->setPixmap(hubicons::programmLogo(48));
    Label9 = common::makeControl<QLabel>(this, "Label9",
                                         QStringLiteral("Neue Belegwerk - Programmversion ist verfügbar:"));
    QFont fett = Label9->font();
    fett.setBold(true);
    fett.setPointSize(fett.pointSize() + 2);
    Label9->setFont(fett);
    kopf->addWidget(Image1);
    kopf->addWidget(Label9, 1);
    root->addLayout(kopf);
    Line1 = linie(this, "Line1");
    root->addWidget(Line1);

    auto* werte = new QGridLayout;
    // Builds one grid row: the title in column 0, the value in column 1. The pointers come in by
    // reference so that the members are set and UpdateZeigen can fill the values later.
    const auto zeile = [&](int r, QPointer<QLabel>& titel, const char* titelName, const QString& text,
                           QPointer<QLabel>& wert, const char* wertName) {
        titel = common::makeControl<QLabel>(this, QString::fromLatin1(titelName), text);
        titel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        wert = wertfeld(this, wertName);
        werte->addWidget(titel, r, 0);
        werte->addWidget(wert, r, 1);
    };
    zeile(0, lblVersion, "lblVersion", QStringLiteral("verfügbare Version:"), akt_Version, "akt_Version");
    zeile(1, Label1, "Label1", QStringLiteral("Installierte Version:"), inst_version, "inst_version");
    zeile(2, Label7, "Label7", QStringLiteral("Datum des Updates:"), akt_Datum, "akt_Datum");
    zeile(3, Label6, "Label6", QStringLiteral("Dringlichkeitsstufe des Updates:"), Prioritaet, "Prioritaet");
    zeile(4, Label5, "Label5", QStringLiteral("Kosten des Updates:"), Kosten, "Kosten");
    werte->setColumnStretch(1, 1);
    root->addLayout(werte);

    const auto box = [&](QPointer<QLabel>& titel, const char* titelName, const QString& text,
                         QPointer<platform::RichTextBox>& feld, const char* feldName) {
        titel = common::makeControl<QLabel>(this, QString::fromLatin1(titelName), text);
        feld = textfeld(this, feldName);
        root->addWidget(titel);
        // Equal stretch lets the three text boxes share the spare height when the window grows.
        root->addWidget(feld, 1);
    };
    box(Label2, "Label2", QStringLiteral("Neuerungen der Version:"), News, "News");
    box(Label3, "Label3", QStringLiteral("neue Formulare:"), Newform, "Newform");
    box(Label4, "Label4", QStringLiteral("durchzuführende Änderungen:"), Aenderungen, "Aenderungen");

    Line2 = linie(this, "Line2");
    root->addWidget(Line2);
    auto* unten = new QHBoxLayout;
    Check1 = common::makeControl<QCheckBox>(this, "Check1");
    Label8 = common::makeControl<common::ClickLabel>(this, "Label8",
                                                     QStringLiteral("automatisch nach Updates suchen"));
    unten->addWidget(Check1);
    unten->addWidget(Label8);
    unten->addStretch(1);
    cmdOK = common::makeControl<QPushButton>(this, "cmdOK", QStringLiteral("Update starten"));
    Command1 = common::makeControl<QPushButton>(this, "Command1", QStringLiteral("Abbrechen"));
    unten->addWidget(cmdOK);
    unten->addWidget(Command1);
    root->addLayout(unten);

    // `toggled` fires on every change of state, whether by mouse, by the label below or by
    // setChecked in the code, so Check1_Click covers all three.
    connect(Check1, &QCheckBox::toggled, this, &frmUpdate::Check1_Click);
    connect(Label8, &common::ClickLabel::clicked, Check1, &QCheckBox::toggle);
    connect(cmdOK, &QPushButton::clicked, this, &frmUpdate::cmdOK_Click);
    connect(Command1, &QPushButton::clicked, this, &frmUpdate::Command1_Click);
    resize(560, 620);
    common::titelPlatz(this);
}

void frmUpdate::Form_Load() {
    // A new box is unticked. If the automatic check is on, this call therefore emits `toggled`,
    // and Check1_Click hands the same value back to StartForm; if it is off, nothing is emitted.
    Check1->setChecked(forms::get<StartForm>().AutoupdateAn());
}

void frmUpdate::UpdateZeigen(const update::Pruefung& pruefung) {
    Show();
    // Show() loads the window on first use, and the controls exist only once it is loaded. If
    // loading did not succeed, the pointers below must not be used.
    if (!isFormLoaded())
        return;
    const update::Versionsinfo& info = pruefung.info;
    inst_version->setText(pruefung.installiert);
    akt_Version->setText(info.version);
    akt_Datum->setText(info.datum);
    Kosten->setText(info.kosten);
    Prioritaet->setText(info.prioritaet);
    News->setPlainText(info.news);
    Newform->setPlainText(info.formulare);
    Aenderungen->setPlainText(info.manAenderung);
}

void frmUpdate::Check1_Click() {
    // The box and the menu entry are two handles on one switch.
    forms::get<StartForm>().AutoupdateSetzen(Check1->isChecked());
}

// The question comes only while the automatic check is on, because without it there is no reminder
// to decide about. Yes drops the LastCheck entry, which makes the next automatic check due at
// once; No leaves the entry, so the seven days counted from it go on. The window closes either
// way.
void frmUpdate::Command1_Click() {
    if (Check1->isChecked() &&
        platform::MsgBox(
            QStringLiteral("Möchten Sie beim nächsten Start erneut an dieses Update erinnert werden?"),
            MsgButtons::YesNo, QStringLiteral("Beim nächsten Start Update anzeigen?")) == MsgResult::Yes)
        update::lastCheckEntfernen();
    Unload();
}

void frmUpdate::cmdOK_Click() {
    // An updater that cannot run is reported before anything is backed up or closed.
    QString fehler = update::updaterFehler();
    if (!fehler.isEmpty()) {
        platform::MsgBox(fehler, MsgButtons::OK, QStringLiteral("Update"));
        return;
    }
    // Hidden, not unloaded: the object is still needed as the owner of the progress run, and after
    // an early return it stays loaded, so that UpdateZeigen can show it again.
    Hide();
    const MsgResult antwort = platform::MsgBox(
        QStringLiteral("Vor dem Update sollte ein Backup gemacht werden!\n"
                       "Bestätigen Sie bitte mit einem Klick auf 'Ja', den Start des Backups!\n"
                       "\n"
                       "Sobald das Backup beendet ist, startet das Updateprogramm und die Belegwerk wird "
                       "geschlossen!\n"
                       "\n"
                       "Backup und Update nun wirklich starten?"),
        MsgButtons::YesNoCancel, QStringLiteral("Backup und Update wirklich starten?"));
    // Three answers, three paths: Cancel stops here, Yes makes the backup first, and No skips the
    // backup but still goes on to the update.
    if (antwort == MsgResult::Cancel)
        return;
    if (antwort == MsgResult::Yes) {
        // UpdateBackup has already told the user why it did not finish, so no second message is
        // needed here. Without a complete backup the update does not go on.
        if (!UpdateBackup())
            return;
        platform::MsgBox(QStringLiteral("Backup war erfolgreich!\n"
                                        "Bitte klicken Sie auf OK, damit das Updateprogramm starten kann.\n"
                                        "\n"
                                        "Achten Sie darauf, dass die Belegwerk ordnungsgemäß geschlossen "
                                        "wird!!! (Dies passiert automatisch)"));
    }
    // The updater may have gone while the backup ran.
    fehler = update::updaterFehler();
    if (!fehler.isEmpty()) {
        platform::MsgBox(fehler, MsgButtons::OK, QStringLiteral("Update"));
        return;
    }
    // The program ends as when the person ends it: every window holding typed work asks its own
    // question before any closes, and one the person keeps stops the update.
    if (!forms::get<StartForm>().Schliessen()) {
        platform::MsgBox(QStringLiteral("Das Update wurde nicht gestartet, weil nicht alle Fenster "
                                        "geschlossen wurden."));
        return;
    }
    // By now the other windows have agreed to close. The updater comes last, so a refusal further
    // up cannot leave it running beside a program still in use.
    Unload();
    if (!update::updaterStarten())
        qWarning("Das Updateprogramm %s konnte nicht gestartet werden.", qPrintable(update::updaterPfad()));
}

// Returns true only for a completed backup, the one result that lets cmdOK_Click continue. A
// failure and a cancel by the user both give false.
bool frmUpdate::UpdateBackup() {
    // Yields the progress callback that updateBackup reports to; without one the backup is not
    // begun.
    const auto m = admin::sicherungsfortschrittZeigen(this);
    if (!m)
        return false;
    const admin::Kopierergebnis e =
        update::updateBackup(platform::programFolder(), B::DBPath, platform::clock().now(), *m);
    // Ends the progress run before the result is looked at, so that it is closed after success,
    // failure and cancel alike and is not left open behind the message below.
    forms::get<Fortschritt2>().LaufBeenden(this);
    if (e.ok())
        return true;
    // A backup that did not finish says so, and what became of its folder.
    const QString meldung = admin::nichtBeendetMeldung(e);
    // No message appears when the run was cancelled while the program is ending. An ordinary
    // cancel, or a failure even during the program's end, is still reported.
    if (!meldung.isEmpty() &&
        !(e.art == admin::Kopierergebnis::Art::Abgebrochen && platform::programEnding()))
        platform::MsgBox(meldung);
    return false;
}
