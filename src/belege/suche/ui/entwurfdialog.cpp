/*
 * Offers the saved drafts in a combo box and passes the chosen one on to the editor, the preview
 * or deletion. The box holds only the index lines as text; gewaehlterSchluessel derives from the
 * current line the key that every action works with. Taking a draft over sets Entwurfload and
 * EntwurfFile before the editor is asked, and a refusal leaves the window open. Deletion runs
 * through the free function EntwurfLoeschenUndZeigen, which reports back to NachLoeschen when the
 * window is loaded, so other code can delete a draft and still keep this list current.
 */
#include "belege/suche/ui/entwurfdialog.h"

#include "belege/editor/entwurf.h"
#include "belege/editor/ui/abrgform.h"
#include "belege/suche/entwurfsliste.h"
#include "belege/suche/ui/abrgsuche.h"
#include "belege/suche/ui/entwurfvorschau.h"
#include "common/belegwerk_ctrl.h"
#include "common/ui/widgets.h"
#include "platform/dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace B = Belegwerk_Ctrl;
using platform::MsgButtons;
using platform::MsgResult;

Entwurfdialog::Entwurfdialog() {
    setObjectName(QStringLiteral("Entwurfdialog"));
}

void Entwurfdialog::buildControls() {
    setWindowTitle(QStringLiteral("Gespeicherte Entwürfe"));
    Label1 = common::makeControl<QLabel>(this, QStringLiteral("Label1"),
                                         QStringLiteral("Gespeicherte Entwürfe :"));
    Label2 = common::makeControl<QLabel>(this, QStringLiteral("Label2"));
    ComboEntwurf = common::makeControl<QComboBox>(this, QStringLiteral("ComboEntwurf"));
    // The width comes from a long sample entry, so it does not depend on which drafts are loaded
    // later.
    ComboEntwurf->setMinimumWidth(ComboEntwurf->fontMetrics().horizontalAdvance(QStringLiteral(
                                      "EF0000/0000 vom 00.00.0000 Bäckerei Müller Feinkost GmbH & "
                                      "Co. KG, 00000 Frankfurt am Main")) +
                                  40);
    OKButton =
        common::makeControl<QPushButton>(this, QStringLiteral("OKButton"), QStringLiteral("Übernehmen"));
    VorschauButton =
        common::makeControl<QPushButton>(this, QStringLiteral("VorschauButton"), QStringLiteral("Vorschau"));
    Command1 =
        common::makeControl<QPushButton>(this, QStringLiteral("Command1"), QStringLiteral("Entwurf löschen"));
    CancelButton =
        common::makeControl<QPushButton>(this, QStringLiteral("CancelButton"), QStringLiteral("Abbrechen"));
    common::platzHalten(Label2);
    // Room for a five-digit count keeps the header line steady when the number changes.
    Label2->setMinimumWidth(Label2->fontMetrics().horizontalAdvance(QStringLiteral("00000 Stück")));
    StatusBar1 = new common::Statusleiste(this);

    auto* root = new QVBoxLayout(this);
    auto* kopf = new QHBoxLayout;
    kopf->addWidget(Label1);
    kopf->addStretch();
    kopf->addWidget(Label2);
    root->addLayout(kopf);
    root->addWidget(ComboEntwurf);
    auto* knoepfe = new QHBoxLayout;
    for (QPushButton* b : {OKButton.data(), VorschauButton.data(), Command1.data()})
        knoepfe->addWidget(b);
    knoepfe->addStretch();
    knoepfe->addWidget(CancelButton);
    root->addLayout(knoepfe);
    root->addWidget(StatusBar1);

    connect(OKButton, &QPushButton::clicked, this, &Entwurfdialog::OKButton_Click);
    connect(VorschauButton, &QPushButton::clicked, this, &Entwurfdialog::VorschauButton_Click);
    connect(Command1, &QPushButton::clicked, this, &Entwurfdialog::Command1_Click);
    connect(CancelButton, &QPushButton::clicked, this, &Entwurfdialog::CancelButton_Click);
}

void Entwurfdialog::Form_Load() {
    setStatus(QStringLiteral("Status"));
    ListeLaden();
}

void Entwurfdialog::ListeLaden() {
    listeZeigen(belege::suche::entwurfsEintraege(B::DBPath));
}

// This also ends a successful take-over, since Uebernehmen finishes by unloading the window; after
// a refusal it resets the flag itself.
void Entwurfdialog::Form_Unload(bool&) {
    Entwurfload = false;
}

// Three entries give "3 Stück" with the first one selected; an empty list gives "0 Stück" and
// index -1, which gewaehlterEintrag reads as no choice. A refill does not keep the earlier
// selection but returns to the first entry.
void Entwurfdialog::listeZeigen(const QStringList& eintraege) {
    ComboEntwurf->clear();
    ComboEntwurf->addItems(eintraege);
    ComboEntwurf->setCurrentIndex(eintraege.isEmpty() ? -1 : 0);
    Label2->setText(QString::number(eintraege.size()) + QStringLiteral(" Stück"));
}

void Entwurfdialog::setStatus(const QString& text) {
    if (StatusBar1)
        StatusBar1->setStatus(text);
}

QString Entwurfdialog::statusText() const {
    return StatusBar1 ? StatusBar1->status() : QString();
}

QString Entwurfdialog::gewaehlterEintrag() const {
    return ComboEntwurf && ComboEntwurf->currentIndex() >= 0 ? ComboEntwurf->currentText() : QString();
}

// The key is taken from the displayed line, so a change to the format of the entries must also
// suit entwurfSchluesselVon.
QString Entwurfdialog::gewaehlterSchluessel() const {
    return belege::suche::entwurfSchluesselVon(gewaehlterEintrag());
}

void Entwurfdialog::Uebernehmen(const QString& key) {
    if (key.isEmpty())
        return;
    auto& editor = forms::get<ABRGForm>();
    // The editor refuses while at work, and asks before what it holds unsaved goes.
    Entwurfload = true;
    // The path is set before the editor opens the draft and is not reset when the editor refuses;
    // only Entwurfload tells whether a take-over is under way.
    EntwurfFile = belege::entwurfDatei(B::DBPath, key);
    if (!editor.EntwurfOeffnen(key)) {
        Entwurfload = false;
        return;
    }
    // The preview goes only after the editor has accepted, so a refusal leaves it on screen.
    // Unload comes last, and no member is used after it.
    forms::unload<Entwurfvorschau>();
    Unload();
}

void Entwurfdialog::OKButton_Click() {
    Uebernehmen(gewaehlterSchluessel());
}

// An open preview is closed even when no entry is chosen, so it cannot go on showing a draft other
// than the selected one.
void Entwurfdialog::VorschauButton_Click() {
    forms::unload<Entwurfvorschau>();
    const QString eintrag = gewaehlterEintrag();
    if (eintrag.isEmpty())
        return;
    setStatus(QStringLiteral("Vorschau"));
    forms::get<Entwurfvorschau>().EntwurfAnzeigen(gewaehlterSchluessel());
}

bool Entwurfdialog::Loeschen(const QString& key, bool fragen) {
    if (key.isEmpty())
        return false;
    // The draft as the person is asked about it: one saved anew under the key meanwhile stays.
    const auto gefragt = belege::gespeicherterEntwurf(B::DBPath, key);
    // Without `fragen` the message is skipped and deletion goes ahead at once. Any answer other
    // than Yes leaves the draft and the list as they are.
    if (fragen && platform::MsgBox(QStringLiteral("Entwurf ") + key + QStringLiteral(" wirklich löschen?"),
                                   MsgButtons::YesNo, QStringLiteral("Wirklich beenden")) != MsgResult::Yes)
        return false;
    // gefragt is a local variable, so the pointer is valid only for the duration of this call.
    EntwurfLoeschenUndZeigen(key, &gefragt);
    return true;
}

void Entwurfdialog::Command1_Click() {
    Loeschen(gewaehlterSchluessel(), true);
}

// The call comes from outside the window, hence the test that it is loaded. The remaining lines
// are passed in and not read again.
void Entwurfdialog::NachLoeschen(const QString& key, const QStringList& eintraege) {
    if (!isFormLoaded())
        return;
    listeZeigen(eintraege);
    setStatus(key + QStringLiteral(" gelöscht!"));
}

void Entwurfdialog::CancelButton_Click() {
    Unload();
    forms::unload<Entwurfvorschau>();
}

// When EntwurfLoeschen reports through behalten that the draft stayed, the list and the status
// remain unchanged. Otherwise the index is read after the deletion, so the new list reflects it.
// isLoaded is asked first because forms::get would bring up a window that is not there.
void EntwurfLoeschenUndZeigen(const QString& key, const belege::GespeicherterEntwurf* nurWie) {
    bool behalten = false;
    EntwurfLoeschen(key, nurWie, &behalten);
    if (!behalten && forms::isLoaded<Entwurfdialog>())
        forms::get<Entwurfdialog>().NachLoeschen(key, belege::suche::entwurfsEintraege(B::DBPath));
}
