/*
 * Drives the window in which a group of customers is put together, stored and used for a mail
 * merge by letter or e-mail. A group reaches the controls from a group file or from the search
 * window, and both routes fill the member list through MitgliederUebernehmen. The texts kept by
 * standMerken and on loading or saving tell unsaved edits and a changed file apart, so code that
 * replaces the group has to renew or drop them. Command5_Click hands the finished list to
 * SerienEmailLauf or SerienbriefLauf. The letter run processes events between letters, so it
 * checks again and again that its windows still exist.
 */
#include "gruppen/ui/gruppenaktion.h"

#include "common/auswahl.h"
#include "common/belegwerk_ctrl.h"
#include "common/laufschutz.h"
#include "common/tabellen.h"
#include "common/ui/fortschritt.h"
#include "common/ui/lfrgform.h"
#include "common/ui/widgets.h"
#include "gruppen/serienbrief.h"
#include "gruppen/ui/gruppensuche.h"
#include "gruppen/ui/mitgliederliste.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/mail.h"
#include "platform/office.h"
#include "platform/textfile.h"
#include "platform/waituntil.h"
#include "platform/widgets/nachvorn.h"
#include "platform/wordxchange.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

namespace B = Belegwerk_Ctrl;
using platform::MsgButtons;
using platform::MsgResult;

namespace {
// Gives every refusal made because of a letter run the same title and icon; callers supply only
// the text.
void seriendruckMeldung(const QString& text) {
    platform::MsgBox(text, MsgButtons::OK, QStringLiteral("Seriendruck läuft"),
                     platform::MsgIcon::Exclamation);
}
} // namespace

Gruppenaktion::Gruppenaktion() {
    setObjectName(QStringLiteral("Gruppenaktion"));
}

// Works in three stages: create all controls, lay them out, connect them. The connections come
// last, so no handler runs while a control it touches is still missing.
void Gruppenaktion::buildControls() {
    setWindowTitle(QStringLiteral("Gruppenaktionseinstellungen"));
    Command1 = common::makeControl<QPushButton>(this, "Command1", QStringLiteral("Neue Gruppe"));
    Command2 =
        common::makeControl<QPushButton>(this, "Command2", QStringLiteral("Gruppe wählen / bearbeiten"));
    Gruppencombo = common::makeControl<QComboBox>(this, "Gruppencombo");
    Command7 = common::makeControl<QPushButton>(this, "Command7", QStringLiteral("gewähle Gruppe löschen"));
    Check1 = common::makeControl<QCheckBox>(this, "Check1");
    Label1 = common::makeControl<common::ClickLabel>(this, "Label1", QStringLiteral("Serienbrief versenden"));
    Check2 = common::makeControl<QCheckBox>(this, "Check2");
    Label2 =
        common::makeControl<common::ClickLabel>(this, "Label2", QStringLiteral("Serien-Email versenden"));
    Label3 = common::makeControl<QLabel>(this, "Label3", QStringLiteral("Serienbrief verwenden:"));
    Text1 = common::makeControl<QLineEdit>(this, "Text1");
    Command6 = common::makeControl<QPushButton>(this, "Command6");
    Command6->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    Command6->setToolTip(QStringLiteral("Serienbrief-Datei auswählen"));
    Command3 = common::makeControl<QPushButton>(this, "Command3", QStringLiteral("Serienbrief bearbeiten"));
    Label4 = common::makeControl<QLabel>(this, "Label4", QStringLiteral("Gruppenmitglieder:"));
    Gruppe = gruppen::mitgliederListe(this, QStringLiteral("Gruppe"));
    Command4 =
        common::makeControl<QPushButton>(this, "Command4", QStringLiteral("Gruppenmitglieder auswählen"));
    Frame = common::makeControl<QGroupBox>(this, "Frame", QStringLiteral("Mögliche Textfelder:"));
    auto* frameLayout = new QVBoxLayout(Frame);
    // Names run from TXT1 to TXT10 while the indexes in TXT run from 0 to 9, so TXT3 is TXT[2].
    // Form_Load writes exactly ten texts and relies on this count.
    for (int i = 1; i <= 10; ++i) {
        auto* l = common::makeControl<QLabel>(Frame, QStringLiteral("TXT%1").arg(i));
        frameLayout->addWidget(l);
        TXT.emplace_back(l);
    }
    frameLayout->addStretch();
    Command5 = common::makeControl<QPushButton>(this, "Command5", QStringLiteral("Ausführen"));
    OKButton = common::makeControl<QPushButton>(this, "OKButton", QStringLiteral("Speichern"));
    CancelButton = common::makeControl<QPushButton>(this, "CancelButton", QStringLiteral("Beenden"));
    StatusBar1 = new common::Statusleiste(this);

    auto* root = new QVBoxLayout(this);
    auto* kopf = new QHBoxLayout;
    kopf->addWidget(Command1);
    kopf->addWidget(Command2);
    kopf->addWidget(Gruppencombo, 1);
    kopf->addWidget(Command7);
    root->addLayout(kopf);
    auto* haken = new QHBoxLayout;
    haken->addWidget(Check1);
    haken->addWidget(Label1);
    haken->addSpacing(24);
    haken->addWidget(Check2);
    haken->addWidget(Label2);
    haken->addStretch();
    root->addLayout(haken);
    root->addWidget(Label3);
    auto* vorlage = new QHBoxLayout;
    vorlage->addWidget(Text1, 1);
    vorlage->addWidget(Command6);
    vorlage->addWidget(Command3);
    root->addLayout(vorlage);
    auto* mitte = new QGridLayout;
    mitte->addWidget(Label4, 0, 0);
    mitte->addWidget(Gruppe, 1, 0);
    // Starts in row 0 and spans two rows, so the box stands beside both the heading and the list.
    mitte->addWidget(Frame, 0, 1, 2, 1);
    mitte->setColumnStretch(0, 1);
    root->addLayout(mitte, 1);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(Command4);
    knoepfe->addStretch();
    knoepfe->addWidget(Command5);
    knoepfe->addWidget(OKButton);
    knoepfe->addWidget(CancelButton);
    root->addLayout(knoepfe);
    root->addWidget(StatusBar1);

    common::breiteFuer(Text1,
                       QStringLiteral("/home/benutzer/Dokumente/Vorlagen/Rundbrief_Frühjahr_2026.dot"));
    Gruppe->setMinimumHeight(12 * Gruppe->fontMetrics().height());
    Gruppencombo->setMinimumContentsLength(24);
    // No minimum of the window's own: the layout's keeps every control whole, and the caption is
    // shorter than the controls' row.

    connect(Command1, &QPushButton::clicked, this, &Gruppenaktion::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Gruppenaktion::Command2_Click);
    // A person's choice, also of the entry that is already chosen, reads the group file; the
    // window's own code runs the choice itself where it chooses an entry. Kept changes keep the
    // entry chosen before.
    connect(Gruppencombo, &QComboBox::activated, this, [this](int index) {
        // The combo box already shows the new entry when this runs, so a refusal has to put
        // gewaehlt_ back. Entry 0 needs no question: Gruppencombo_Click leaves the members and
        // settings on view untouched for it.
        if (index > 0 && !andereGruppeFreigeben()) {
            const QSignalBlocker still(Gruppencombo);
            Gruppencombo->setCurrentIndex(gewaehlt_);
            return;
        }
        Gruppencombo_Click();
    });
    connect(Command7, &QPushButton::clicked, this, &Gruppenaktion::Command7_Click);
    connect(Check1, &QCheckBox::toggled, this, &Gruppenaktion::Check1_Click);
    connect(Check2, &QCheckBox::toggled, this, &Gruppenaktion::Check2_Click);
    // A click on the text acts like a click on the box. It goes through toggle(), so toggled is
    // emitted and Check1_Click applies its rule; a disabled box is left alone.
    connect(Label1, &common::ClickLabel::clicked, this, [this] {
        if (Check1->isEnabled())
            Check1->toggle();
    });
    connect(Label2, &common::ClickLabel::clicked, this, [this] {
        if (Check2->isEnabled())
            Check2->toggle();
    });
    connect(Command6, &QPushButton::clicked, this, &Gruppenaktion::Command6_Click);
    connect(Command3, &QPushButton::clicked, this, &Gruppenaktion::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Gruppenaktion::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Gruppenaktion::Command5_Click);
    connect(OKButton, &QPushButton::clicked, this, &Gruppenaktion::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &Gruppenaktion::CancelButton_Click);
}

// buildControls appends to TXT. Without this, a second build would put the new labels behind the
// old entries, and Form_Load would address the old ones by index.
void Gruppenaktion::clearControlArrays() {
    TXT.clear();
}

// Sets the state before any group is chosen: only Command1, which starts a new group, and
// Command2, which lists the files, lead on from here.
void Gruppenaktion::Form_Load() {
    laeuft_ = false;
    Gruppencombo->setEnabled(false);
    gruppenSteuerung(false);
    briefSteuerung(false);
    for (QWidget* w : {Command4.data(), Command5.data(), Command7.data(), OKButton.data()})
        w->setEnabled(false);
    // Ten entries in the order of the TXT labels; adding one here means raising the count in
    // buildControls and in the loop below as well.
    const QStringList hilfe{
        QStringLiteral("[KDNr]"),     QStringLiteral("[KDName]"),
        QStringLiteral("[Straße]"),   QStringLiteral("[PLZ]"),
        QStringLiteral("[Wohnort]"),  QStringLiteral("[Anrede]"),
        QStringLiteral("[Nachname]"), QStringLiteral("[Datum]"),
        QStringLiteral("außerdem:"),  QStringLiteral("'Alle' Firmentextfelder => [FA], [FB],...")};
    for (int i = 0; i < 10; ++i)
        TXT[size_t(i)]->setText(hilfe[i]);
    gewaehlt_ = -1;
    gelesenVergessen();
    // Comes last, so the empty window is the reference and closing it at once asks nothing.
    standMerken();
}

void Gruppenaktion::setStatus(const QString& text) {
    if (StatusBar1)
        StatusBar1->setStatus(text);
}

QString Gruppenaktion::statusText() const {
    return StatusBar1 ? StatusBar1->status() : QString();
}

// Covers the parts that belong to any group, whether it is used for letters or e-mails. The
// template controls are switched separately by briefSteuerung.
void Gruppenaktion::gruppenSteuerung(bool an) {
    for (QWidget* w :
         {static_cast<QWidget*>(Check1), static_cast<QWidget*>(Check2), static_cast<QWidget*>(Label1),
          static_cast<QWidget*>(Label2), static_cast<QWidget*>(Label4), static_cast<QWidget*>(Gruppe)})
        w->setEnabled(an);
}

// Covers the template controls, which are of use only while Check1 is ticked.
void Gruppenaktion::briefSteuerung(bool an) {
    for (QWidget* w : {static_cast<QWidget*>(Text1), static_cast<QWidget*>(Label3),
                       static_cast<QWidget*>(Command6), static_cast<QWidget*>(Command3)})
        w->setEnabled(an);
}

std::vector<gruppen::Mitglied> Gruppenaktion::mitglieder() const {
    return gruppen::listenZeilen(Gruppe);
}

QStringList Gruppenaktion::nummern() const {
    QStringList n;
    for (const gruppen::Mitglied& m : mitglieder())
        n << m.KDNr;
    return n;
}

// Puts the whole group into one text, so one string comparison covers both flags, the template and
// the members in list order. Ticking Check2 and unticking it again gives the same text and does
// not count as a change.
QString Gruppenaktion::stand() const {
    return gruppen::gruppeText(Check1->isChecked(), Check2->isChecked(), Text1->text(), nummern());
}

// Call this after the controls have reached their new state; called earlier, the remaining changes
// would count as edits of the person.
void Gruppenaktion::standMerken() {
    gespeichert_ = stand();
}

// The loaded test stands first because stand() reads the controls.
bool Gruppenaktion::ungespeichert() const {
    return isFormLoaded() && stand() != gespeichert_;
}

// Answers whether the window may be closed. During a run the answer is no, with a notice;
// otherwise the person is asked only if something is unsaved, and any answer but Yes keeps the
// window.
bool Gruppenaktion::aufgabeFreigeben() {
    if (amArbeiten()) {
        seriendruckMeldung(
            QStringLiteral("Das Fenster Gruppenaktionseinstellungen kann nicht geschlossen werden, solange "
                           "der Seriendruck läuft.\n") +
            common::seriendruckWartenOderAbbrechen());
        return false;
    }
    return !ungespeichert() ||
           forms::frageZumFenster(
               this, QStringLiteral("Fenster wirklich schließen?\nAlle Änderungen gehen verloren!"),
               MsgButtons::YesNo, QStringLiteral("Wirklich beenden?")) == MsgResult::Yes;
}

// Asks before another group replaces the one on view. The callers ask before they change anything,
// so on false the edited group stays complete.
bool Gruppenaktion::andereGruppeFreigeben() {
    return NeueAufgabe([this] {
        return !ungespeichert() ||
               forms::frageZumFenster(this,
                                      QStringLiteral("Die Gruppe wurde geändert und nicht gespeichert.\n"
                                                     "Änderungen verwerfen?"),
                                      MsgButtons::YesNo,
                                      QStringLiteral("Änderungen verwerfen?")) == MsgResult::Yes;
    });
}

// Replaces the list instead of adding to it. It does not call standMerken: a choice taken from the
// search window therefore counts as unsaved, while Gruppencombo_Click records the state itself
// after loading.
void Gruppenaktion::MitgliederUebernehmen(const std::vector<gruppen::Mitglied>& mitglieder) {
    if (!isFormLoaded())
        return;
    Gruppe->clear();
    QList<QTreeWidgetItem*> zeilen;
    zeilen.reserve(qsizetype(mitglieder.size()));
    for (const gruppen::Mitglied& m : mitglieder)
        zeilen << gruppen::mitgliederZeile(m, false);
    // From here the tree widget owns the rows and deletes them on the next clear().
    Gruppe->addTopLevelItems(zeilen);
    // An empty group can be neither run nor saved. This also overrides what a caller enabled
    // before: loading a file without members leaves both buttons off.
    const bool voll = Gruppe->topLevelItemCount() > 0;
    Command5->setEnabled(voll);
    OKButton->setEnabled(voll);
}

// ---------------------------------------------------------------------------------------------
// The rules of the check boxes

void Gruppenaktion::Check1_Click() {
    if (Check1->isChecked()) {
        briefSteuerung(true);
        Command4->setEnabled(true);
    } else {
        // The path is dropped, not hidden: ticking the box again starts with an empty template
        // field.
        Text1->clear();
        briefSteuerung(false);
        Command4->setEnabled(false);
    }
    // Corrects the branch above for e-mails. If Check1 is unticked while Check2 is ticked,
    // Command4 has just been switched off and is switched on again here.
    if (Check2->isChecked())
        Command4->setEnabled(true);
    else if (!Check1->isChecked())
        Command4->setEnabled(false);
}

// Leaves the template controls alone, since e-mails use no template; only the choice of members
// depends on this box.
void Gruppenaktion::Check2_Click() {
    if (Check2->isChecked())
        Command4->setEnabled(true);
    else if (!Check1->isChecked())
        Command4->setEnabled(false);
}

// ---------------------------------------------------------------------------------------------
// Groups

void Gruppenaktion::Command1_Click() {
    if (!andereGruppeFreigeben())
        return;
    // The new group has no file yet, so a later save must not be compared with the file read
    // before.
    gelesenVergessen();
    Gruppencombo->setEnabled(false);
    Check1->setEnabled(true);
    // A box that is already unticked emits no toggled, so Check1_Click may not run. That is why
    // the template field and its controls are also reset by hand below.
    Check1->setChecked(false);
    Check2->setEnabled(true);
    Check2->setChecked(false);
    Text1->clear();
    Text1->setEnabled(false);
    Label1->setEnabled(true);
    Label2->setEnabled(true);
    Label3->setEnabled(false);
    Label4->setEnabled(true);
    Gruppe->setEnabled(true);
    Gruppe->clear();
    // Command4 comes back when a box is ticked, Command5 and OKButton when members arrive.
    for (QWidget* w : {Command6.data(), Command3.data(), Command4.data(), Command7.data(), OKButton.data(),
                       Command5.data()})
        w->setEnabled(false);
    standMerken();
}

void Gruppenaktion::Command2_Click() {
    if (!andereGruppeFreigeben())
        return;
    Gruppencombo->clear();
    setStatus(QStringLiteral("Suche Gruppendateien..."));
    Check1->setChecked(false);
    Check2->setChecked(false);
    Text1->clear();
    gruppenSteuerung(false);
    briefSteuerung(false);
    Gruppe->clear();
    for (QWidget* w : {Command4.data(), Command5.data(), OKButton.data()})
        w->setEnabled(false);
    Gruppencombo->setEnabled(true);
    // The placeholder has to be entry 0: everywhere else an index above 0 means a real group file,
    // and 0 or -1 means none.
    Gruppencombo->addItem(QStringLiteral("Bitte wählen..."));
    Gruppencombo->setCurrentIndex(0);
    // Setting the index in code does not emit activated, so the handler is called directly. It
    // records gewaehlt_ as 0, switches Command7 off and forgets the file read before.
    Gruppencombo_Click();
    Gruppencombo->addItems(gruppen::gruppenDateien(B::DBPath));
    standMerken();
    setStatus(QStringLiteral("Status"));
}

// Gives an empty text for the placeholder and for an empty combo box; AuswahlUebernehmen words
// that as a new group.
QString Gruppenaktion::gezeigteGruppe() const {
    return Gruppencombo && Gruppencombo->currentIndex() > 0 ? Gruppencombo->currentText() : QString();
}

// Takes the members chosen in the search window and returns true only if they were put into the
// list. Each refusal leaves the group on view unchanged, and all but the one for an unloaded
// window tell the person why.
bool Gruppenaktion::AuswahlUebernehmen(const std::vector<gruppen::Mitglied>& mitglieder,
                                       const common::Dienst& fuer) {
    if (!isFormLoaded())
        return false;
    if (amArbeiten()) {
        seriendruckMeldung(
            QStringLiteral("Die Auswahl wird nicht übernommen, solange der Seriendruck läuft.\n"
                           "Bitte übernehmen Sie sie nach seinem Ende."));
        return false;
    }
    // The search window can stay open while this window moves on to another group. Without this
    // test, members picked for one group would end up in the other.
    if (fuer != this || !fuer.dientNoch()) {
        // Turns an empty name into words for a new group and puts any other name in quotation
        // marks; it serves both places in the message.
        const auto name = [](const QString& g) {
            return g.isEmpty() ? QStringLiteral("eine neue Gruppe") : QStringLiteral("„%1“").arg(g);
        };
        platform::MsgBox(
            QStringLiteral("Die Auswahl wurde für %1 getroffen; das Fenster Gruppenaktionseinstellungen "
                           "zeigt inzwischen %2.\nDie Auswahl wird nicht übernommen.")
                .arg(name(fuer.aufgabe().toString()), name(gezeigteGruppe())),
            MsgButtons::OK, QStringLiteral("Auswahl nicht übernommen"), platform::MsgIcon::Exclamation);
        return false;
    }
    MitgliederUebernehmen(mitglieder);
    return true;
}

// Runs for a choice by the person and for one made in code, and does not ask about unsaved changes
// itself; the caller has to do that first.
void Gruppenaktion::Gruppencombo_Click() {
    const int index = Gruppencombo->currentIndex();
    // Recorded before the file is read, so it matches the entry shown even if loading fails.
    gewaehlt_ = index;
    if (index < 0)
        return;
    if (index == 0) {
        Command7->setEnabled(false);
        gelesenVergessen();
        return;
    }
    setStatus(QStringLiteral("Datenübernahme..."));
    const QString name = Gruppencombo->currentText();
    const gruppen::Ladeergebnis r = gruppen::gruppeLaden(platform::joinPath(B::DBPath, name), B::DBPath);
    // Switched on before the result is looked at, so a group file that cannot be loaded can still
    // be deleted.
    Command7->setEnabled(true);
    if (!r.ok()) {
        // Nothing half loaded: the group on view stays as it was.
        platform::MsgBox(r.fehler);
        setStatus(QStringLiteral("Status"));
        return;
    }
    Gruppe->clear();
    gruppenSteuerung(true);
    briefSteuerung(true);
    for (QWidget* w : {Command4.data(), Command5.data(), OKButton.data()})
        w->setEnabled(true);
    // In file order, each box's rule running as it changes: a template line before a letter
    // flag of 0 is emptied by that flag.
    for (const gruppen::Einstellung& e : r.datei.einstellungen) {
        switch (e.art) {
        case gruppen::Einstellung::Art::Serienbrief:
            Check1->setChecked(e.an());
            break;
        case gruppen::Einstellung::Art::SerienEmail:
            Check2->setChecked(e.an());
            break;
        case gruppen::Einstellung::Art::Vorlage:
            Text1->setText(e.wert);
            break;
        }
    }
    MitgliederUebernehmen(r.mitglieder);
    // Needed although Check1_Click has the same rule: if the box was unticked before and the file
    // says 0, no toggled is emitted, and the controls enabled above would stay on.
    briefSteuerung(Check1->isChecked());
    // Path and text go together: OKButton_Click passes the text on only when saving to this same
    // path.
    gelesenPfad_ = platform::joinPath(B::DBPath, name);
    gelesenText_ = r.text;
    // The reference is built from the controls, not from the file's text. A file whose template
    // line was emptied by its flag is therefore not reported as changed right after loading.
    standMerken();
    setStatus(QStringLiteral("Status"));
}

void Gruppenaktion::Command7_Click() {
    const int index = Gruppencombo->currentIndex();
    // Neither the placeholder nor an empty combo box stands for a file.
    if (index <= 0)
        return;
    const QString name = Gruppencombo->currentText();
    if (platform::MsgBox(QStringLiteral("Gruppe ") + name + QStringLiteral(" wirklich löschen?"),
                         MsgButtons::YesNo, QStringLiteral("Wirklich löschen?")) != MsgResult::Yes)
        return;
    const QString fehler = gruppen::gruppeLoeschen(B::DBPath, platform::joinPath(B::DBPath, name));
    // On failure nothing has been touched yet: the entry, the members and the remembered file all
    // stay.
    if (!fehler.isEmpty()) {
        platform::MsgBox(fehler);
        return;
    }
    gelesenVergessen();
    Command7->setEnabled(false);
    Gruppencombo->removeItem(index);
    // removeItem may move the choice to a neighbouring group; this returns to the placeholder, and
    // the direct call below brings gewaehlt_ into line.
    Gruppencombo->setCurrentIndex(0);
    Gruppencombo_Click();
    Check1->setChecked(false);
    Check2->setChecked(false);
    Text1->clear();
    gruppenSteuerung(false);
    briefSteuerung(false);
    Gruppe->clear();
    // Stands after the boxes are unticked, because their handlers can switch Command4 on for a
    // moment: with both ticked, unticking Check1 enables it until Check2 follows.
    for (QWidget* w : {Command4.data(), Command5.data(), Command7.data(), OKButton.data()})
        w->setEnabled(false);
    standMerken();
    setStatus(QStringLiteral(" Gruppe gelöscht!"));
}

void Gruppenaktion::Command6_Click() {
    const QString datei =
        platform::dialogs().openFile(QStringLiteral("Serienbrief-Datei auswählen"), B::DBPath,
                                     QStringLiteral("Word Dokumente (*.dot *.doc)"));
    // An empty name means the dialog was cancelled, which keeps the old path. Text1 is tested only
    // now because the window may have been closed while the dialog was open.
    if (!datei.isEmpty() && Text1)
        Text1->setText(datei);
}

void Gruppenaktion::Command3_Click() {
    const QString vorlage = Text1->text();
    if (vorlage.isEmpty())
        return;
    // The letters under way are all made from the template as it is.
    if (const QString h = common::vorlageBearbeitenHindernis(vorlage); !h.isEmpty()) {
        seriendruckMeldung(h);
        return;
    }
    setStatus(QStringLiteral("Vorlage bearbeiten..."));
    // The template must open as a Word file; the office program gets its path, never runs a macro.
    // Each notice says which of the two failed.
    // The status line says what happened before the notice says why.
    const QString nichtGeoeffnet = QStringLiteral("Vorlage wurde nicht geöffnet.");
    const QString fehler = gruppen::vorlagePruefen(platform::word(), vorlage);
    if (!fehler.isEmpty()) {
        setStatus(nichtGeoeffnet);
        platform::MsgBox(QStringLiteral("Konnte gewünschte Datei nicht aufrufen!\n") + fehler);
    } else if (!platform::imOfficeBearbeiten(vorlage)) {
        setStatus(nichtGeoeffnet);
        platform::MsgBox(platform::nichtBearbeitetMeldung(vorlage));
    }
}

// Opens the search with the present members already selected. Passing this says whom the choice is
// for; AuswahlUebernehmen checks that before it takes the result.
void Gruppenaktion::Command4_Click() {
    auto& suche = forms::get<Gruppensuche>();
    suche.Show();
    suche.AuswahlVoranstellen(mitglieder(), this);
}

void Gruppenaktion::OKButton_Click() {
    setStatus(QStringLiteral("Speichern der Gruppeneinstellungen..."));
    const QString name = Gruppencombo->currentIndex() > 0 ? Gruppencombo->currentText() : QString();
    // Proposes the chosen group's own file, or just the data folder if none is chosen.
    const QString gewaehlt =
        platform::dialogs().saveFile(QStringLiteral("Wählen Sie einen Gruppennamen"),
                                     name.isEmpty() ? B::DBPath : platform::joinPath(B::DBPath, name),
                                     QStringLiteral("Gruppenaktionen (*.grp)"));
    // Besides a cancelled dialog, this catches a window closed while the dialog was open, whose
    // controls must not be read any more.
    if (gewaehlt.isEmpty() || !isFormLoaded())
        return;
    // The ending is settled before the paths are compared, so the comparison works on the name
    // that is really written.
    const QString pfad = gruppen::mitGruppenendung(gewaehlt);
    // Saved into the file on view: it must still hold what this window read.
    const bool gleicheDatei = !gelesenPfad_.isEmpty() && QFileInfo(pfad) == QFileInfo(gelesenPfad_);
    const QString fehler =
        gruppen::gruppeSpeichern(B::DBPath, pfad, Check1->isChecked(), Check2->isChecked(), Text1->text(),
                                 nummern(), gleicheDatei ? std::optional(gelesenText_) : std::nullopt);
    if (!fehler.isEmpty()) {
        platform::MsgBox(fehler);
        setStatus(QStringLiteral(" Gruppeneinstellungen nicht gespeichert!"));
        return;
    }
    // After saving under another name, that file becomes the one on view, and the next save is
    // checked against the text just written.
    gelesenPfad_ = pfad;
    gelesenText_ = gruppen::gruppeText(Check1->isChecked(), Check2->isChecked(), Text1->text(), nummern());
    standMerken();
    setStatus(QStringLiteral(" Gruppeneinstellungen gespeichert!"));
}

void Gruppenaktion::CancelButton_Click() {
    if (!aufgabeFreigeben())
        return;
    // The search window chooses members for this one, so it goes first.
    forms::unload<Gruppensuche>();
    Unload();
}

// ---------------------------------------------------------------------------------------------
// The mail merge

bool Gruppenaktion::laufBeendet() const {
    return !isFormLoaded() || platform::programEnding();
}

// Starts the run that the boxes ask for; with both ticked, the person picks one of the two first.
void Gruppenaktion::Command5_Click() {
    if (laeuft_)
        return;
    const bool briefe = Check1->isChecked();
    const bool mails = Check2->isChecked();
    if (briefe && mails) {
        LFRGForm::Request frage;
        frage.caption = QStringLiteral("Welche Aktion soll durchgeführt werden?");
        frage.fuer = this;
        frage.entries = {QStringLiteral("Serienbriefe drucken"), QStringLiteral("Serien-EMail generieren")};
        // Set while the question is open, so a second click on Command5 returns at once. It is
        // cleared again before the run, because SerienbriefLauf sets it itself once its own
        // questions are answered.
        laeuft_ = true;
        const auto antwort = forms::get<LFRGForm>().ask(frage);
        laeuft_ = false;
        // Another window's question waits: the person was told, no run starts.
        if (laufBeendet() || !antwort)
            return;
        // The numbers follow the order of frage.entries, 1 for letters and 2 for e-mail. The
        // argument true tells the letter run that the choice window was used and has to be
        // unloaded at the end.
        if (*antwort == auswahl::eintrag(1))
            SerienbriefLauf(true);
        else if (*antwort == auswahl::eintrag(2))
            SerienEmailLauf();
        else
            setStatus(QStringLiteral("Abbruch durch den Benutzer"));
    } else if (briefe) {
        SerienbriefLauf(false);
    } else if (mails) {
        SerienEmailLauf();
    }
}

// Receives the clicks on this window during a letter run and answers each with a notice instead of
// carrying out the command.
void Gruppenaktion::LaufKlick(QWidget* ziel) {
    if (ziel == this || ziel == CancelButton) {
        aufgabeFreigeben(); // says why the window stays
        return;
    }
    // If this very template is held up by the run, the person gets that more exact reason;
    // otherwise the general notice below follows.
    if (ziel == Command3)
        if (const QString h = common::vorlageBearbeitenHindernis(Text1->text()); !h.isEmpty()) {
            seriendruckMeldung(h);
            return;
        }
    seriendruckMeldung(QStringLiteral("Das Fenster Gruppenaktionseinstellungen nimmt keine Befehle an, "
                                      "solange der Seriendruck läuft.\n") +
                       common::seriendruckWartenOderAbbrechen());
}

// Prepares one message for all members and hands it to the mail program; members who cannot be
// reached are reported afterwards.
void Gruppenaktion::SerienEmailLauf() {
    QStringList nummern;
    for (const gruppen::Mitglied& m : mitglieder())
        nummern << m.KDNr;
    const platform::TextRead tabelle =
        platform::readTextFile(platform::findFile(B::DBPath, tabellen::Kunden));
    if (tabelle.status == platform::ReadStatus::Unreadable) {
        platform::MsgBox(
            QStringLiteral("Die Kundendatenbank %1 kann nicht gelesen werden.").arg(tabellen::Kunden));
        return;
    }
    const gruppen::Serienmail plan =
        gruppen::serienmailPlanen(platform::splitCrLfViews(tabelle.text), nummern);
    platform::MailMessage nachricht;
    // All addresses go into the blind copy field, so the recipients do not see one another.
    nachricht.bcc = plan.bcc;
    const platform::OpenResult uebergeben = platform::mail().compose(nachricht);
    // Stays empty when every member was found with a valid address, and then no notice appears. A
    // failed hand-over is put in front, separated by a blank line if there is more to report.
    QString bericht = gruppen::laufbericht(plan.fehlend, {}, plan.ungueltig);
    if (!uebergeben)
        bericht.prepend(
            platform::mailNichtUebergebenMeldung(QStringLiteral("Die Serien-E-Mail"), uebergeben) +
            (bericht.isEmpty() ? QString() : QStringLiteral("\n\n")));
    if (!bericht.isEmpty())
        platform::MsgBox(bericht);
}

// Goes through checks, questions, planning and printing in that order. Up to laeuft_ = true an
// early end goes through abgebrochen or a plain return; after it, each exit has to go through
// ende, or laeuft_ and Command5 would stay as the run set them.
void Gruppenaktion::SerienbriefLauf(bool ueberAuswahl) {
    const QString vorlage = Text1->text();
    if (vorlage.isEmpty()) {
        platform::MsgBox(QStringLiteral("Bitte wählen Sie den zu druckenden Serienbrief aus!"));
        Text1->setFocus();
        return;
    }
    // A restore puts back the template and the customer table the letters are made from.
    if (const QString h = common::seriendruckHindernis(); !h.isEmpty()) {
        platform::MsgBox(h, MsgButtons::OK, QStringLiteral("Datensicherung wird zurückgespielt"),
                         platform::MsgIcon::Exclamation);
        return;
    }
    // The letters are made with a Word control of their own: every other window prints meanwhile
    // through its own.
    const std::unique_ptr<platform::WordXChange> eigenesWord = platform::neueWordSteuerung();
    platform::WordXChange& word = *eigenesWord;
    // Every end before the first letter: nothing printed, Word's document closed.
    auto abgebrochen = [&](const QString& meldung) {
        if (!meldung.isEmpty())
            platform::MsgBox(meldung);
        if (ueberAuswahl)
            forms::unloadWennFrei<LFRGForm>();
        forms::unload<Fortschritt>();
        setStatus(QStringLiteral("Seriendruck wurde abgebrochen."));
        word.CloseDocument();
    };
    // The template and the office program before any question.
    QString hindernis = gruppen::vorlagePruefen(word, vorlage);
    // The template's fault is named first; the office program is looked for only if the template
    // is in order.
    if (hindernis.isEmpty() && platform::officeProgram().isEmpty())
        hindernis = platform::wordDruckHindernis({});
    if (!hindernis.isEmpty()) {
        abgebrochen(hindernis + QStringLiteral("\nEs wurde nichts gedruckt."));
        return;
    }
    const bool probe =
        platform::MsgBox(
            QStringLiteral("Probeausdruck mit nur einem Kunden?\nDer Ausdruck wird nach einem Kunden "
                           "gestoppt.\nIst der Ausdruck in Ordnung kann der Rest gedruckt werden."),
            MsgButtons::YesNo, QStringLiteral("Probeausdruck?")) == MsgResult::Yes;
    const platform::PrintChoice wahl = platform::dialogs().printDialog(1);
    // Two dialogs have been open since the last check. If the window has gone there is no one left
    // to tell, so this returns without a notice or a status text.
    if (laufBeendet())
        return;
    if (!wahl.accepted) {
        // The person cancelled, so the empty text skips the notice while the clean-up still runs.
        abgebrochen(QString());
        return;
    }
    if (const QString h = platform::wordDruckHindernis(wahl); !h.isEmpty()) {
        abgebrochen(h + QStringLiteral("\nEs wurde nichts gedruckt."));
        return;
    }
    // Read after the dialogs, so the list counts as it stands now. The plan made from it is fixed,
    // and the loop no longer looks at the member list.
    QStringList nummern;
    for (const gruppen::Mitglied& m : mitglieder())
        nummern << m.KDNr;
    const platform::TextRead tabelle =
        platform::readTextFile(platform::findFile(B::DBPath, tabellen::Kunden));
    if (!tabelle.ok()) {
        abgebrochen(
            QStringLiteral("Die Kundendatenbank %1 kann nicht gelesen werden.\nEs wurde nichts gedruckt.")
                .arg(tabellen::Kunden));
        return;
    }
    // The date is taken once for the whole plan, so a run that passes midnight does not mix two
    // days.
    const gruppen::Serienbriefplan plan = gruppen::serienbriefPlanen(platform::splitCrLfViews(tabelle.text),
                                                                     nummern, platform::clock().today());
    // Every letter reaches what the person chose: a print job each, or a part of the one PDF file.
    gruppen::Serienbriefdruck druck(wahl);
    // Checked with the number of letters, and therefore only after planning.
    if (const QString h = druck.hindernis(int(plan.briefe.size())); !h.isEmpty()) {
        abgebrochen(h + QStringLiteral("\nEs wurde nichts gedruckt."));
        return;
    }

    // A restore begun while the questions were open.
    if (const QString h = common::seriendruckHindernis(); !h.isEmpty()) {
        abgebrochen(h + QStringLiteral("\nEs wurde nichts gedruckt."));
        return;
    }

    laeuft_ = true;
    Command5->setEnabled(false);
    // While the letters are made, this window takes no command (its buttons and close box say
    // why), and every other window takes its clicks; only what would change what the run reads
    // is refused meanwhile (common::Seriendrucklauf). "Abbrechen" of the progress window is taken
    // at any moment, answered before the next letter.
    const forms::Arbeit arbeit(*this, [this](QWidget* ziel) { LaufKlick(ziel); });
    // Like arbeit and status, this is a named local that has to live until the function returns;
    // an unnamed object would be destroyed at the end of its own statement and cover nothing.
    const common::Seriendrucklauf lauf(vorlage);
    // The office program's "Drucke ..." of these letters shows in this window's status line.
    const platform::Arbeitsstatus status([this](const QString& t) { setStatus(t); });
    auto& fortschritt = forms::get<Fortschritt>();
    fortschritt.ShowFuer(this);
    fortschritt.setWindowTitle(QStringLiteral("Seriendruck"));
    const int anzahl = int(plan.briefe.size());
    // With a range of 0 to 0, QProgressBar shows a busy animation. If no member gives a letter,
    // the range is 0 to 1, the loop is skipped and ende(false) reports who is missing.
    fortschritt.ProgressBar->setRange(0, std::max(anzahl, 1));
    fortschritt.ProgressBar->setValue(0);

    QStringList fehlgeschlagen;
    // The one way out of a started run. It finishes the output, closes the helper windows and ends
    // Word before it clears laeuft_, so no second run can start while this one is still winding
    // up.
    auto ende = [&](bool abbruch) {
        QString pdfFehler;
        {
            const platform::OffenesWarten offen;
            // The letters made so far go into the PDF file, also when the run was cut short.
            pdfFehler = druck.abschliessen();
        }
        forms::unload<Fortschritt>();
        if (ueberAuswahl)
            forms::unloadWennFrei<LFRGForm>();
        {
            const platform::OffenesWarten offen;
            if (abbruch)
                word.CloseDocument();
            word.QuitWord();
        }
        laeuft_ = false;
        // The output and Word had to be finished in any case; the status line and the report need
        // the window.
        if (!isFormLoaded())
            return;
        // Goes by the list instead of simply switching on, keeping the rule that an empty group
        // cannot be run.
        Command5->setEnabled(Gruppe->topLevelItemCount() > 0);
        setStatus(druck.status(abbruch));
        QString bericht = gruppen::laufbericht(plan.fehlend, fehlgeschlagen);
        // A PDF error concerns all letters, so it stands before the report on single customers.
        if (!pdfFehler.isEmpty())
            bericht = bericht.isEmpty() ? pdfFehler : pdfFehler + QStringLiteral("\n\n") + bericht;
        if (!bericht.isEmpty())
            platform::MsgBox(bericht);
    };
    for (int i = 0; i < anzahl; ++i) {
        // Lets a waiting click on the progress window through, so that Abbruch is up to date when
        // it is tested below.
        QApplication::processEvents();
        // A closed progress window ends the run without a question, unlike its cancel button.
        if (laufBeendet() || !fortschritt.isFormLoaded()) {
            ende(true);
            return;
        }
        if (fortschritt.Abbruch) {
            if (platform::MsgBox(QStringLiteral("Seriendruck wirklich abbrechen?"), MsgButtons::YesNo,
                                 QStringLiteral("Seriendruck abbrechen?")) == MsgResult::Yes) {
                ende(true);
                return;
            }
            // The person chose to go on; left set, the flag would bring the same question before
            // every further letter.
            fortschritt.Abbruch = false;
        }
        // The test print is in the PDF file before the person is asked about it.
        if (probe && i == 1) {
            QString f;
            {
                const platform::OffenesWarten offen;
                f = druck.abschliessen();
            }
            if (!f.isEmpty())
                platform::MsgBox(f);
        }
        if (probe && i == 1 &&
            platform::MsgBox(
                QStringLiteral("War der Probeausdruck in Ordnung?\nSollen die restlichen Kunden gedruckt "
                               "werden?"),
                MsgButtons::YesNo,
                QStringLiteral("Probeausdruck in Ordnung und weiterdrucken?")) != MsgResult::Yes) {
            ende(true);
            return;
        }
        // Checked again because the questions above may have been open for a long time, and the
        // lines below write to the progress window.
        if (laufBeendet() || !fortschritt.isFormLoaded()) {
            ende(true);
            return;
        }
        const gruppen::Brief& brief = plan.briefe[size_t(i)];
        // Counts the letter now starting, while the bar counts finished ones: at i = 1 of 3 the
        // text reads "2 von 3" and the bar stands at 1 until the letter is done.
        fortschritt.Anzahl->setText(QStringLiteral("%1 von %2").arg(i + 1).arg(anzahl));
        fortschritt.Aktion->setText(QStringLiteral("Serienbrief an: ") + brief.KDName +
                                    QStringLiteral(" drucken..."));
        // Paints the new texts before the printing below takes up the time.
        QApplication::processEvents();
        QString fehler;
        {
            const platform::OffenesWarten offen;
            fehler = druck.drucken(word, vorlage, brief);
        }
        // A failed letter does not stop the run; it is noted with name, number and reason, and
        // ende puts it into the report.
        if (!fehler.isEmpty())
            fehlgeschlagen << QStringLiteral("%1 (%2): %3").arg(brief.KDName, brief.KDNr, fehler);
        // The progress window may have been closed while the letter was being made; the check at
        // the top of the next round then ends the run.
        if (fortschritt.isFormLoaded())
            fortschritt.ProgressBar->setValue(i + 1);
    }
    // Also reached when the progress window was closed during the last letter: all letters have
    // been handled by then, so the run counts as complete.
    ende(false);
}
