/*
 * Drives the window in which an order is typed, loaded, saved, printed and given its appointments.
 * The boxes themselves are the working copy: auftragAusFenster reads them into a record for
 * saving, printing and mail, and AuftragLaden fills them from a stored line. Three pieces of state
 * steer the rest: bearbeitet for unsaved changes, AuftragserfassungNeu for a window that takes a
 * customer or supplier, and gelesen_ for the stored line as last read or written. Whatever
 * replaces or closes the order has to pass AbgebenFrage first. Appointments are made elsewhere and
 * come back through SlotUebernehmen and SlotErsetzen.
 */
#include "auftraege/ui/auftragserfassung.h"

#include "auftraege/auftragsdruck.h"
#include "auftraege/ui/auftragssuche.h"
#include "belege/editor/ui/abrgform.h"
#include "belege/suche/ui/entwurfdialog.h"
#include "common/auswahl.h"
#include "common/belegwerk_ctrl.h"
#include "common/fensterschritte.h"
#include "common/hinweise.h"
#include "common/ui/hinweisfeld.h"
#include "common/ui/laengstewerte.h"
#include "common/ui/lfrgform.h"
#include "common/ui/widgets.h"
#include "kunden/kundenpost.h"
#include "kunden/ui/kdsuchen.h"
#include "lieferanten/ui/lfsuchen.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/mail.h"
#include "platform/office.h"
#include "platform/printjob.h"
#include "platform/textfile.h"
#include "platform/waituntil.h"
#include "platform/widgets/nachvorn.h"
#include "platform/wordxchange.h"
#include "termine/terminbestand.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <utility>

namespace {

// These are suggestions only: the combo is editable, so an order can carry an art that is not
// listed here.
const QStringList kArten{QStringLiteral("Anfrage"),    QStringLiteral("Besichtigung"),
                         QStringLiteral("Bestellung"), QStringLiteral("Installation"),
                         QStringLiteral("Lieferung"),  QStringLiteral("Reklamation"),
                         QStringLiteral("Reparatur"),  QStringLiteral("Rückfrage"),
                         QStringLiteral("Termin"),     QStringLiteral("Sonstiges")};
// The spelling matters beyond this window. The order search hides done orders by the exact text
// "erledigt", and statusFarbe knows these nine texts in lower case; a status typed freely gets no
// colour there.
const QStringList kStati{
    QStringLiteral("abgebrochen"), QStringLiteral("bestellt"),       QStringLiteral("erledigt"),
    QStringLiteral("in Arbeit"),   QStringLiteral("nicht begonnen"), QStringLiteral("offen"),
    QStringLiteral("wartend"),     QStringLiteral("wiedervorlage"),  QStringLiteral("zurückgestellt")};
namespace H = common::hinweise;
using H::Feld;
// Stands in for an editor's name when an appointment is wanted before anyone has entered one.
// terminSlot writes it and SlotUebernehmen recognises it by comparison and takes it out again.
const QString kTemporaer = QStringLiteral("temporäre Bearbeitung");
const QString kEditorFehlt = QStringLiteral("Bitte angeben, wer den Auftrag zuletzt bearbeitet hat!");
// A slot text: "dd.mm.yyyy, hh:mm - hh:mm".
constexpr int kSlotLaenge = 25;

QString heuteText() {
    return platform::clock().today().toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

// The boxes are made later, in buildControls. Methods that can be called before that test their
// pointer or the loaded state first, as setStatus, SlotUebernehmen and AbgebenFrage do.
Auftragserfassung::Auftragserfassung() {
    setObjectName(QStringLiteral("Auftragserfassung"));
}

// Makes the controls, lays them out and connects them, in that order. The change signals are
// connected near the end, so the hints and start texts written while building do not mark the
// order as changed.
void Auftragserfassung::buildControls() {
    setWindowTitle(QStringLiteral("Auftragserfassung"));
    auto box = [this](const char* name, const QString& text = QString()) {
        auto* e = common::makeControl<QLineEdit>(this, QString::fromUtf8(name));
        e->setText(text);
        return e;
    };
    // The two number boxes hold a fixed text as long as there is no number. H::istNummer tells the
    // two cases apart, and gespeicherterAuftrag rests on it.
    KDNr = box("KDNr", H::kOhneKundennummer);
    Anrede = box("Anrede");
    KDName = box("KDName");
    Ansprechpartner = box("Ansprechpartner");
    Straße = box("Straße");
    PLZ = box("PLZ");
    Wohnort = box("Wohnort");
    Vorwahl1 = box("Vorwahl1");
    Tel = box("Tel");
    Vorwahl2 = box("Vorwahl2");
    Fax = box("Fax");
    Vorwahl3 = box("Vorwahl3");
    Mobil = box("Mobil");
    email = box("email");
    Homepage = box("Homepage");
    Auftragsnummer = box("Auftragsnummer", H::kOhneAuftragsnummer);
    Sonstiges = box("Sonstiges");
    Termin1 = box("Termin1");
    Termin2 = box("Termin2");
    Termin3 = box("Termin3");
    Lagerplatz = box("Lagerplatz");
    Fertigstellung = box("Fertigstellung");
    erfasst = box("erfasst");
    ErfasstVon = box("ErfasstVon");
    zuletztDate = box("zuletztDate");
    Zuletztvon = box("Zuletztvon");
    PLZ->setValidator(new common::TypingLimit(5, PLZ));
    // The address boxes are built with their hints ("Neuer Auftrag" shows its own, leeren).
    hinweise_ = &H::auftrag();
    for (const auto& [e, feld] : adressboxen()) {
        // The hint is the real text of the box. auftragAusFenster therefore reads it like typed
        // text, and unberuehrt has to compare with the hints instead of testing for empty boxes.
        e->setText(hinweise_->text(feld));
        common::hinweisfeld(e, e->text());
    }
    // These boxes are filled by the program alone: numbers by saving or a hand-over, slots by the
    // appointments, dates by the clock or the loaded order.
    for (QLineEdit* e : {KDNr.data(), Auftragsnummer.data(), Termin1.data(), Termin2.data(), Termin3.data(),
                         erfasst.data(), zuletztDate.data()}) {
        e->setEnabled(false);
        common::lesbarGesperrt(e);
    }
    for (QLineEdit* e : {Termin1.data(), Termin2.data(), Termin3.data()})
        common::breiteFuer(e, QStringLiteral("00.00.0000, 00:00 - 00:00"));
    common::breiteFuer(Auftragsnummer, QStringLiteral("0000000"));
    common::breiteFuer(KDNr, QStringLiteral("00000"));
    common::breiteFuer(erfasst, QStringLiteral("00.00.0000"));
    common::breiteFuer(zuletztDate, QStringLiteral("00.00.0000"));
    common::breiteFuer(KDName, common::laengste::Firmenname);
    common::breiteFuer(Ansprechpartner, common::laengste::Ansprechpartner);
    common::breiteFuer(Straße, common::laengste::Strasse);
    common::breiteFuer(Wohnort, common::laengste::Wohnort);
    common::breiteFuer(email, common::laengste::Email);
    common::breiteFuer(Homepage, common::laengste::Homepage);
    for (QLineEdit* e : {ErfasstVon.data(), Zuletztvon.data()})
        common::breiteFuer(e, common::laengste::Bearbeiter + QStringList{kTemporaer});

    auto combo = [this](const char* name, const QStringList& eintraege) {
        auto* c = common::makeControl<QComboBox>(this, QString::fromUtf8(name));
        c->setEditable(true);
        // Without this, pressing Enter on a freely typed text would add it to the list.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->addItems(eintraege);
        // Adding entries to an empty combo box selects the first one. A new order must start
        // without an art or status, so the selection and the text are both taken back.
        c->setCurrentIndex(-1);
        c->setEditText(QString());
        return c;
    };
    ComboArt = combo("ComboArt", kArten);
    ComboStatus = combo("ComboStatus", kStati);
    for (QComboBox* c : {ComboArt.data(), ComboStatus.data()})
        c->setMinimumContentsLength(16);
    Beschreibung = common::makeControl<platform::RichTextBox>(this, "Beschreibung");
    Notizen = common::makeControl<platform::RichTextBox>(this, "Notizen");
    AuftragsRTF = common::makeControl<platform::RichTextBox>(this, "AuftragsRTF");
    // Never shown: druckenAuftragsblatt fills this box with the order sheet and prints from it.
    AuftragsRTF->hide();
    for (platform::RichTextBox* r : {Beschreibung.data(), Notizen.data()}) {
        // Pasted text loses its formatting, because the order stores these boxes as plain text.
        r->setAcceptRichText(false);
        // Tab leaves the box instead of typing a tab, otherwise the tab order set below would end
        // here.
        r->setTabChangesFocus(true);
    }

    auto knopf = [this](const char* name, const QString& text) {
        return common::makeControl<QPushButton>(this, QString::fromUtf8(name), text);
    };
    Command1 = knopf("Command1", QStringLiteral("Speichern"));
    Command2 = knopf("Command2", QStringLiteral("Email"));
    Command3 = knopf("Command3", QStringLiteral("Beleg erstellen"));
    Command4 = knopf("Command4", QStringLiteral("..."));
    Command5 = knopf("Command5", QStringLiteral("Beenden"));
    Command6 = knopf("Command6", QStringLiteral("..."));
    Command7 = knopf("Command7", QStringLiteral("Drucken"));
    Command8 = knopf("Command8", QStringLiteral("..."));
    Command9 = knopf("Command9", QStringLiteral("..."));
    Command10 = knopf("Command10", QStringLiteral("Belegentwurf bearbeiten"));
    for (QPushButton* b : {Command4.data(), Command6.data(), Command8.data(), Command9.data()})
        b->setMaximumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);

    menuBar = common::makeControl<QMenuBar>(this, "menuBar");
    auto aktion = [this](const char* name, const QString& text) {
        QAction* a = menuBar->addAction(text);
        a->setObjectName(QString::fromUtf8(name));
        return a;
    };
    NeuAuftrag = aktion("NeuAuftrag", QStringLiteral("Neuer Auftrag"));
    kundensuche = aktion("kundensuche", QStringLiteral("Kunden suchen"));
    Lieferantensuche = aktion("Lieferantensuche", QStringLiteral("Lieferant suchen"));
    AuftragSuche = aktion("AuftragSuche", QStringLiteral("Aufträge Suchen"));
    StatusBar1 = new common::Statusleiste(this);

    // Layout: the address on the left, the order data on the right, notes and buttons below.
    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar);
    auto* titel = new QLabel(QStringLiteral("Auftragserfassung"), this);
    QFont f = titel->font();
    f.setPointSizeF(f.pointSizeF() * 1.4);
    f.setBold(true);
    titel->setFont(f);
    root->addWidget(titel);

    auto* oben = new QHBoxLayout;
    auto* adresseBox = new QGroupBox(QStringLiteral("Kundenadresse"), this);
    auto* adresse = new QGridLayout(adresseBox);
    // r is the current grid row and is raised in the last addWidget of each row. A widget added to
    // a row has to go before that call, or it slips into the next row.
    int r = 0;
    adresse->addWidget(new QLabel(QStringLiteral("Kd. Nr."), this), r, 0);
    adresse->addWidget(KDNr, r, 1);
    adresse->addWidget(Anrede, r++, 2, 1, 2);
    adresse->addWidget(KDName, r++, 0, 1, 4);
    adresse->addWidget(Ansprechpartner, r++, 0, 1, 4);
    adresse->addWidget(Straße, r++, 0, 1, 4);
    adresse->addWidget(PLZ, r, 0, 1, 2);
    adresse->addWidget(Wohnort, r++, 2, 1, 2);
    common::breiteFuer(PLZ, QStringLiteral("00000 "));
    const struct {
        const char* label;
        QLineEdit* vorwahl;
        QLineEdit* nummer;
    } telefone[] = {{"Telefon", Vorwahl1, Tel}, {"Fax", Vorwahl2, Fax}, {"Mobil", Vorwahl3, Mobil}};
    for (const auto& t : telefone) {
        adresse->addWidget(new QLabel(QString::fromUtf8(t.label), this), r, 0);
        adresse->addWidget(t.vorwahl, r, 1);
        adresse->addWidget(t.nummer, r++, 2, 1, 2);
        common::breiteFuer(t.vorwahl, QStringLiteral("000000"));
    }
    adresse->addWidget(new QLabel(QStringLiteral("Email"), this), r, 0);
    adresse->addWidget(email, r, 1, 1, 2);
    adresse->addWidget(Command2, r++, 3);
    adresse->addWidget(new QLabel(QStringLiteral("Homepage"), this), r, 0);
    adresse->addWidget(Homepage, r, 1, 1, 2);
    adresse->addWidget(Command9, r++, 3);
    // r now stands one past the last used row. The empty row takes the spare height and keeps the
    // address rows together at the top.
    adresse->setRowStretch(r, 1);
    oben->addWidget(adresseBox, 2);

    auto* auftrag = new QGridLayout;
    r = 0;
    auftrag->addWidget(new QLabel(QStringLiteral("AuftragsNr."), this), r, 0);
    auftrag->addWidget(Auftragsnummer, r++, 1, Qt::AlignLeft);
    auftrag->addWidget(new QLabel(QStringLiteral("Art des Auftrages:"), this), r, 0);
    auftrag->addWidget(ComboArt, r++, 1);
    auftrag->addWidget(new QLabel(QStringLiteral("Kurzbeschreibung des Auftrages"), this), r++, 0, 1, 3);
    auftrag->addWidget(Sonstiges, r++, 0, 1, 3);
    auftrag->addWidget(new QLabel(QStringLiteral("detailierte Autragsbeschreibung:"), this), r++, 0, 1, 3);
    auftrag->addWidget(Beschreibung, r++, 0, 1, 3);
    auftrag->addWidget(new QLabel(QStringLiteral("Terminwunsch:"), this), r, 0);
    auto* slotRaster = new QGridLayout;
    // Each slot box stands beside the button that opens its appointment; terminSlot is called with
    // the matching number 1 to 3 by Command4, Command6 and Command8.
    const std::pair<QLineEdit*, QPushButton*> slotZeilen[] = {
        {Termin1, Command4}, {Termin2, Command6}, {Termin3, Command8}};
    int s = 0;
    for (const auto& [feld, knopfSlot] : slotZeilen) {
        slotRaster->addWidget(feld, s, 0);
        slotRaster->addWidget(knopfSlot, s++, 1);
    }
    auftrag->addLayout(slotRaster, r++, 1, 1, 2, Qt::AlignLeft);
    auftrag->addWidget(new QLabel(QStringLiteral("Lagerplatz:"), this), r, 0);
    auftrag->addWidget(Lagerplatz, r++, 1, 1, 2);
    auftrag->addWidget(new QLabel(QStringLiteral("voraussichtliche Fertigstellung :"), this), r, 0);
    auftrag->addWidget(Fertigstellung, r++, 1, 1, 2);
    auftrag->addWidget(new QLabel(QStringLiteral("Auftragsstatus"), this), r, 0);
    auftrag->addWidget(ComboStatus, r++, 1);
    oben->addLayout(auftrag, 3);
    root->addLayout(oben);

    auto* unten = new QHBoxLayout;
    auto* namen = new QGridLayout;
    namen->addWidget(new QLabel(QStringLiteral("Erfasst am:"), this), 0, 0);
    namen->addWidget(erfasst, 0, 1);
    namen->addWidget(new QLabel(QStringLiteral("von:"), this), 0, 2);
    namen->addWidget(ErfasstVon, 0, 3);
    namen->addWidget(new QLabel(QStringLiteral("letzte Bearbeitung:"), this), 1, 0);
    namen->addWidget(zuletztDate, 1, 1);
    namen->addWidget(new QLabel(QStringLiteral("von:"), this), 1, 2);
    namen->addWidget(Zuletztvon, 1, 3);
    auto* knoepfe = new QVBoxLayout;
    knoepfe->addLayout(namen);
    for (QPushButton* b :
         {Command1.data(), Command7.data(), Command3.data(), Command10.data(), Command5.data()})
        knoepfe->addWidget(b);
    knoepfe->addStretch();
    unten->addLayout(knoepfe, 2);
    auto* notiz = new QVBoxLayout;
    notiz->addWidget(new QLabel(QStringLiteral("Notizen / Bemerkungen zum Auftrag:"), this));
    auto* hinweis =
        new QLabel(QStringLiteral("(drücken sie Strg+F1 um das akt. Datum + Uhrzeit einzufügen)"), this);
    notiz->addWidget(hinweis);
    notiz->addWidget(Notizen);
    unten->addLayout(notiz, 3);
    root->addLayout(unten, 1);
    root->addWidget(StatusBar1);
    Beschreibung->setMinimumHeight(90);
    Notizen->setMinimumHeight(110);

    // The boxes that are switched off are left out, as they cannot take the focus. A new control
    // that takes input belongs in this list.
    const QList<QWidget*> reihenfolge{
        KDName,     Ansprechpartner, Straße,      PLZ,        Wohnort,    Vorwahl1, Tel,       Vorwahl2,
        Fax,        Vorwahl3,        Mobil,       email,      Homepage,   ComboArt, Sonstiges, Beschreibung,
        Lagerplatz, Fertigstellung,  ComboStatus, ErfasstVon, Zuletztvon, Notizen,  Command1,  Command7,
        Command3,   Command5,        Command2,    Command4,   Command6,   Command8, Command9,  Command10,
        Anrede};
    // setTabOrder links two widgets at a time, so the chain has to be built from front to back.
    for (int i = 1; i < reihenfolge.size(); ++i)
        setTabOrder(reihenfolge[i - 1], reihenfolge[i]);

    // Every change of a box the order stores marks the order as changed, whoever makes it and
    // however (typed, chosen, pasted, handed over); the number boxes and the two dates only show.
    const auto geaendert = [this] { bearbeitet = true; };
    // Texts written by the program set the flag just as typing does. Code that fills the boxes and
    // wants the order to count as unchanged must therefore clear bearbeitet after its last write,
    // as AuftragLaden does.
    for (QLineEdit* e :
         {Anrede.data(),     Ansprechpartner.data(), KDName.data(),  Straße.data(),     PLZ.data(),
          Wohnort.data(),    Vorwahl1.data(),        Tel.data(),     Vorwahl2.data(),   Fax.data(),
          Vorwahl3.data(),   Mobil.data(),           email.data(),   Homepage.data(),   Sonstiges.data(),
          Termin1.data(),    Termin2.data(),         Termin3.data(), Lagerplatz.data(), Fertigstellung.data(),
          ErfasstVon.data(), Zuletztvon.data()})
        connect(e, &QLineEdit::textChanged, this, geaendert);
    connect(ComboArt, &QComboBox::currentTextChanged, this, geaendert);
    connect(ComboStatus, &QComboBox::currentTextChanged, this, geaendert);
    for (platform::RichTextBox* r : {Beschreibung.data(), Notizen.data()})
        connect(r, &QTextEdit::textChanged, this, geaendert);
    // Ctrl+F1 puts the time stamp at the end of the notes.
    common::FocusWatcher::onKeyDown(Notizen, [this](QKeyEvent* e) {
        // The keypad modifier is masked out before comparing; with Shift or Alt held as well, the
        // key is not taken.
        if (e->key() == Qt::Key_F1 && (e->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
            zeitstempel();
            return true;
        }
        return false;
    });
    common::FocusWatcher::onLostFocus(ErfasstVon, [this] { ErfasstVon_LostFocus(); });

    connect(Command1, &QPushButton::clicked, this, &Auftragserfassung::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Auftragserfassung::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Auftragserfassung::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Auftragserfassung::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Auftragserfassung::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Auftragserfassung::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &Auftragserfassung::Command7_Click);
    connect(Command8, &QPushButton::clicked, this, &Auftragserfassung::Command8_Click);
    connect(Command9, &QPushButton::clicked, this, &Auftragserfassung::Command9_Click);
    connect(Command10, &QPushButton::clicked, this, &Auftragserfassung::Command10_Click);
    connect(NeuAuftrag, &QAction::triggered, this, &Auftragserfassung::NeuAuftrag_Click);
    connect(kundensuche, &QAction::triggered, this, &Auftragserfassung::kundensuche_Click);
    connect(Lieferantensuche, &QAction::triggered, this, &Auftragserfassung::Lieferantensuche_Click);
    connect(AuftragSuche, &QAction::triggered, this, &Auftragserfassung::AuftragSuche_Click);
    common::titelPlatz(this);
}

// Prepares a freshly built window for a new order. leeren gets nullptr, so the number texts and
// hints written by buildControls stay and only the other boxes are emptied.
void Auftragserfassung::Form_Load() {
    AuftragserfassungNeu = true;
    // With its whole text selected, a box loses the hint to the first character typed.
    for (QLineEdit* e : {KDName.data(), Ansprechpartner.data(), Straße.data(), PLZ.data(), Wohnort.data()})
        e->selectAll();
    leeren(nullptr);
    Show();
    KDName->setFocus();
    // An empty window still closes without a question, because AbgebenFrage asks unberuehrt before
    // it looks at this flag.
    bearbeitet = true; // the preparation wrote the boxes
}

// Nothing is asked here and cancel stays as it came, so the methods that close the window
// themselves call AbgebenFrage before Unload.
void Auftragserfassung::Form_Unload(bool& cancel) {
    (void)cancel;
    AuftragserfassungNeu = false;
}

// Empties the order data and puts today's date into both date boxes. With a set of hints it also
// resets the numbers and the address and remembers the set; with nullptr those stay as they are.
// It asks nothing and does not touch bearbeitet itself, though the writes below can set it through
// the change signals.
void Auftragserfassung::leeren(const H::Adresse* hinweise) {
    // No slot pressed for the order shown before waits for an appointment in this one.
    Termin1set = Termin2set = Termin3set = false;
    // The line of the order shown before must not be handed along when the next one is saved.
    gelesen_.vergessen();
    if (hinweise) {
        Auftragsnummer->setText(H::kOhneAuftragsnummer);
        KDNr->setText(H::kOhneKundennummer);
        // Remembered so that eigeneHinweiseZeigen later shows the same set again after a
        // hand-over.
        hinweise_ = hinweise;
        for (const auto& [e, feld] : adressboxen()) {
            if (feld == Feld::Anrede)
                e->setText(hinweise_->Anrede);
            else
                common::hinweisZeigen(e, hinweise_->text(feld));
        }
    }
    for (QLineEdit* e : {Vorwahl1.data(), Tel.data(), Vorwahl2.data(), Fax.data(), Vorwahl3.data(),
                         Mobil.data(), email.data(), Homepage.data(), Sonstiges.data(), Termin1.data(),
                         Termin2.data(), Termin3.data(), Lagerplatz.data(), Fertigstellung.data()})
        e->clear();
    // A typed text belongs to no entry of the list, so the selection and the text are both reset.
    ComboArt->setCurrentIndex(-1);
    ComboArt->setEditText(QString());
    ComboStatus->setCurrentIndex(-1);
    ComboStatus->setEditText(QString());
    Beschreibung->setPlainText(QString());
    erfasst->setText(heuteText());
    ErfasstVon->clear();
    zuletztDate->setText(heuteText());
    Zuletztvon->clear();
    Notizen->setPlainText(QString());
}

void Auftragserfassung::setStatus(const QString& text) {
    if (StatusBar1)
        StatusBar1->setStatus(text);
}

QString Auftragserfassung::statusText() const {
    return StatusBar1 ? StatusBar1->status() : QString();
}

// Takes the boxes exactly as they stand, including hints and the texts shown in place of missing
// numbers. The result is a copy that stays valid after the window has closed, which Command3_Click
// needs.
auftraege::Auftrag Auftragserfassung::auftragAusFenster() const {
    auftraege::Auftrag a;
    a.Auftragsnummer = Auftragsnummer->text();
    a.KDNr = KDNr->text();
    a.KDName = KDName->text();
    a.Ansprechpartner = Ansprechpartner->text();
    a.Strasse = Straße->text();
    a.PLZ = PLZ->text();
    a.Wohnort = Wohnort->text();
    a.Vorwahl1 = Vorwahl1->text();
    a.Tel = Tel->text();
    a.Vorwahl2 = Vorwahl2->text();
    a.Fax = Fax->text();
    a.Vorwahl3 = Vorwahl3->text();
    a.Mobil = Mobil->text();
    a.email = email->text();
    a.Homepage = Homepage->text();
    a.Auftragsart = ComboArt->currentText();
    a.Sonstiges = Sonstiges->text();
    a.Beschreibung = Beschreibung->text();
    a.Termin1 = Termin1->text();
    a.Termin2 = Termin2->text();
    a.Termin3 = Termin3->text();
    a.Lagerplatz = Lagerplatz->text();
    a.Fertigstellung = Fertigstellung->text();
    a.Auftragstatus = ComboStatus->currentText();
    a.ErfasstAm = erfasst->text();
    a.ErfasstVon = ErfasstVon->text();
    a.ZuletztAm = zuletztDate->text();
    a.ZuletztVon = Zuletztvon->text();
    a.Notizen = Notizen->text();
    a.Anrede = Anrede->text();
    return a;
}

// ---------------------------------------------------------------------------------------------
// Saving, closing, new order

bool Auftragserfassung::AuftragSpeichern() {
    // Saves the order and returns true only when it has been written. Without a customer number it
    // first offers the customer search: Yes opens the search and ends this save with false, any
    // other answer goes on with the address as typed. bearbeitet is left to the callers, which
    // clear it after true.
    if (!common::hinweise::istNummer(KDNr->text()) &&
        platform::MsgBox(QStringLiteral("Die Kundenadresse wurde manuell eingetragen!\r\n"
                                        "Dieser Auftrag kann aufgrund der fehlenden Kundennummer später "
                                        "nicht exakt zugeordnet werden.\r\n"
                                        "Möchten Sie die Kundenadresse aus der Kundendatenbank suchen / "
                                        "anlegen und übernehmen?\r\n(Belegdaten bleiben erhalten)"),
                         platform::MsgButtons::YesNo,
                         QStringLiteral("Kundenadresse aus Datenbank suchen und übernehmen?")) ==
            platform::MsgResult::Yes) {
        // The typed address stays until a customer is handed over, which replaces it.
        AuftragserfassungNeu = true; // the search delivers into this window
        forms::get<KDsuchen>().Bedienen(this);
        return false;
    }
    // Each save has to name its editor. AuftragLaden empties this box, so a loaded order cannot be
    // saved under the name of whoever worked on it before.
    if (Zuletztvon->text().isEmpty()) {
        platform::MsgBox(kEditorFehlt);
        if (isFormLoaded())
            forms::zumFeld(Zuletztvon);
        return false;
    }
    setStatus(QStringLiteral("Auftrag ") + Auftragsnummer->text() +
              QStringLiteral(" wird gespeichert... Bitte warten!"));
    // The line as last read goes along only for an order that already has a number; a new order
    // passes nullptr, as nothing is stored for it yet.
    const auftraege::Speicherung s =
        auftraege::auftragSpeichern(Belegwerk_Ctrl::DBPath, auftragAusFenster(), platform::clock().today(),
                                    gespeicherterAuftrag() ? gelesen_.zeile() : nullptr);
    // On failure the number box and gelesen_ stay as they were, so the same save can be tried
    // again.
    if (!s.geschrieben) {
        setStatus(QStringLiteral("Auftrag ") + Auftragsnummer->text() +
                  QStringLiteral(" wurde nicht gespeichert!"));
        platform::MsgBox(s.fehler, platform::MsgButtons::OK, QStringLiteral("Auftrag nicht gespeichert"),
                         platform::MsgIcon::Exclamation);
        return false;
    }
    // A new order gets its number here, and from then on gespeicherterAuftrag answers true. The
    // line just written replaces the one read earlier, so the next save starts from what is now
    // stored.
    Auftragsnummer->setText(s.nummer);
    gelesen_ = common::WieGelesen(s.zeile);
    setStatus(s.neu
                  ? QStringLiteral("Auftrag ") + s.nummer + QStringLiteral(" gespeichert!")
                  : QStringLiteral("Änderungen des Auftrages ") + s.nummer + QStringLiteral(" gespeichert!"));
    return true;
}

// After a refused or failed save the flag stays, and closing the window still brings up the
// question.
void Auftragserfassung::Command1_Click() {
    if (AuftragSpeichern())
        bearbeitet = false;
}

// Answers whether the contents of the window may be given up. Mind the wording of the question:
// Yes means leaving without saving, No means saving first, and Cancel keeps the window as it is.
bool Auftragserfassung::OhneSpeichernFrage() {
    if (!bearbeitet)
        return true;
    switch (forms::frageZumFenster(this, QStringLiteral("Auftrag wurde geändert. Ohne speichern beenden?"),
                                   platform::MsgButtons::YesNoCancel,
                                   QStringLiteral("Ohne speichern beenden"),
                                   platform::MsgIcon::Exclamation)) {
    case platform::MsgResult::Yes:
        // The flag stays for what follows (an unload, another order): the end asked for may not
        // come (another window kept at the program's end).
        return true;
    case platform::MsgResult::No:
        // False here can also mean that the customer search was opened from within the save. The
        // window then has to stay, since the search delivers into it.
        if (!AuftragSpeichern())
            return false;
        bearbeitet = false;
        return true;
    default:
        return false;
    }
}

// The flag is withdrawn before Unload, so the closing window no longer counts as one that takes a
// customer or supplier.
void Auftragserfassung::Command5_Click() {
    if (!AbgebenFrage())
        return;
    AuftragserfassungNeu = false;
    Unload();
}

// As long as the order has no number, whoever recorded it is also its last editor, so the name is
// copied and replaces one already typed there. A stored order keeps the two names apart.
void Auftragserfassung::ErfasstVon_LostFocus() {
    if (Auftragsnummer && !H::istNummer(Auftragsnummer->text()))
        Zuletztvon->setText(ErfasstVon->text());
}

// Returns false when the question was cancelled or the save it led to failed. The two search
// methods below need that answer to stop.
bool Auftragserfassung::NeuAuftrag_Click() {
    if (!AbgebenFrage())
        return false;
    neuerAuftrag();
    return true;
}

// Asks nothing, so the caller must have settled unsaved changes already. It leaves the second set
// of hints in the boxes, which unberuehrt also accepts as untouched.
void Auftragserfassung::neuerAuftrag() {
    AuftragserfassungNeu = true;
    leeren(&H::auftragNeu());
    KDName->setFocus();
}

// The new order is begun before the search opens, so the customer found lands in an emptied window
// and not in the order shown until now.
void Auftragserfassung::kundensuche_Click() {
    if (!NeuAuftrag_Click())
        return;
    forms::get<KDsuchen>().Bedienen(this);
}

// Works as kundensuche_Click does: without a new order there is no search.
void Auftragserfassung::Lieferantensuche_Click() {
    if (!NeuAuftrag_Click())
        return;
    forms::get<LFsuchen>().Bedienen(this);
}

void Auftragserfassung::AuftragSuche_Click() {
    if (!AbgebenFrage())
        return;
    forms::get<Auftragssuche>().Show();
    Unload();
}

// ---------------------------------------------------------------------------------------------
// Hand-overs

std::array<std::pair<QLineEdit*, Feld>, 6> Auftragserfassung::adressboxen() const {
    // The one list of boxes that carry hints. Building, emptying, hand-overs and unberuehrt all go
    // through it, so a further box with a hint has to be added here and the array size raised with
    // it.
    return {{{Anrede, Feld::Anrede},
             {KDName, Feld::Name},
             {Ansprechpartner, Feld::Ansprechpartner},
             {Straße, Feld::Strasse},
             {PLZ, Feld::PLZ},
             {Wohnort, Feld::Wohnort}}};
}

// Runs after the boxes have been filled. An address or order stored with the hints of another
// window would otherwise show those as if they had been typed; hinweise_ holds the set this window
// showed last.
void Auftragserfassung::eigeneHinweiseZeigen() {
    for (const auto& [e, feld] : adressboxen())
        common::eigenerHinweis(e, feld, hinweise_->text(feld));
}

// Street to homepage, from a handed-over address or a stored order: the same names in both.
template <typename Anschrift> void Auftragserfassung::anschriftZeigen(const Anschrift& a) {
    Straße->setText(a.Strasse);
    PLZ->setText(a.PLZ);
    Wohnort->setText(a.Wohnort);
    Vorwahl1->setText(a.Vorwahl1);
    Tel->setText(a.Tel);
    Vorwahl2->setText(a.Vorwahl2);
    Fax->setText(a.Fax);
    Vorwahl3->setText(a.Vorwahl3);
    Mobil->setText(a.Mobil);
    email->setText(a.email);
    Homepage->setText(a.Homepage);
}

// Replaces the customer number and the address and leaves the order data alone, so a description
// already typed survives the choice of a customer. The writes mark the order as changed through
// the change signals.
void Auftragserfassung::AdresseUebernehmen(const common::Adressblock& a) {
    // The window may have been closed in the meantime; the boxes have to exist before the first
    // write.
    ensureLoaded();
    KDNr->setText(a.KDNr);
    Anrede->setText(a.Anrede);
    KDName->setText(a.KDName);
    Ansprechpartner->setText(a.Ansprechpartner);
    anschriftZeigen(a);
    // A party saved with its hints left: no number is shown as this window shows it.
    if (!H::istNummer(KDNr->text()))
        KDNr->setText(H::kOhneKundennummer);
    eigeneHinweiseZeigen();
    Show();
    raise();
    activateWindow();
    ComboArt->setFocus();
}

// Replaces whatever the window shows, without a question: the caller has to have called
// AbgebenFrage.
void Auftragserfassung::AuftragLaden(const QString& zeile) {
    Show();
    // A stored order takes no customer or supplier handed over, and no slot pressed for the order
    // shown before waits in it.
    AuftragserfassungNeu = false;
    Termin1set = Termin2set = Termin3set = false;
    // Kept as it was read, because AuftragSpeichern hands this line along with the changed order.
    gelesen_ = common::WieGelesen(zeile);
    const auftraege::Auftrag a = auftraege::auftragAusZeile(zeile);
    Auftragsnummer->setText(a.Auftragsnummer);
    KDNr->setText(a.KDNr);
    KDName->setText(a.KDName);
    Ansprechpartner->setText(a.Ansprechpartner);
    anschriftZeigen(a);
    ComboArt->setEditText(a.Auftragsart);
    Sonstiges->setText(a.Sonstiges);
    Beschreibung->setPlainText(a.Beschreibung);
    Termin1->setText(a.Termin1);
    Termin2->setText(a.Termin2);
    Termin3->setText(a.Termin3);
    Lagerplatz->setText(a.Lagerplatz);
    Fertigstellung->setText(a.Fertigstellung);
    ComboStatus->setEditText(a.Auftragstatus);
    erfasst->setText(a.ErfasstAm);
    ErfasstVon->setText(a.ErfasstVon);
    // The boxes for the last change describe the work now beginning, not the stored one: today's
    // date, and a name that has to be entered before saving.
    zuletztDate->setText(heuteText());
    Zuletztvon->clear();
    Notizen->setPlainText(a.Notizen);
    Anrede->setText(a.Anrede);
    // An order stored with hints left in its boxes (any window's: "Neuer Auftrag" has its own).
    eigeneHinweiseZeigen();
    raise();
    activateWindow();
    // Has to come last, since nearly every write above has set the flag through the change
    // signals.
    bearbeitet = false;
}

// True when nothing has been entered since the window was emptied. The two dates are not tested,
// because leeren fills them itself.
bool Auftragserfassung::unberuehrt() const {
    const auftraege::Auftrag a = auftragAusFenster();
    if (a.Auftragsnummer != H::kOhneAuftragsnummer || a.KDNr != H::kOhneKundennummer)
        return false;
    // Either set of hints counts as untouched: the window shows the first after loading and the
    // second after "Neuer Auftrag".
    for (const auto& [e, feld] : adressboxen())
        if (e->text() != H::auftrag().text(feld) && e->text() != H::auftragNeu().text(feld))
            return false;
    for (const QString* feld :
         {&a.Vorwahl1,       &a.Tel,           &a.Vorwahl2,   &a.Fax,         &a.Vorwahl3,
          &a.Mobil,          &a.email,         &a.Homepage,   &a.Auftragsart, &a.Sonstiges,
          &a.Beschreibung,   &a.Termin1,       &a.Termin2,    &a.Termin3,     &a.Lagerplatz,
          &a.Fertigstellung, &a.Auftragstatus, &a.ErfasstVon, &a.ZuletztVon,  &a.Notizen})
        if (!feld->isEmpty())
            return false;
    return true;
}

// An order counts as stored when its number box holds a number. That box gets one from a
// successful save or from a loaded line.
bool Auftragserfassung::gespeicherterAuftrag() const {
    return Auftragsnummer && H::istNummer(Auftragsnummer->text());
}

// True means the window may be closed or refilled. The order of the tests matters: unberuehrt
// reads the boxes, which need not exist before the window is loaded, and an untouched order must
// not reach the question.
bool Auftragserfassung::AbgebenFrage() {
    return !isFormLoaded() || unberuehrt() || OhneSpeichernFrage();
}

// Returns false for a number without a stored line, and also when the order now shown is not given
// up. In the first case nothing is asked and the window stays as it is.
bool Auftragserfassung::AuftragOeffnen(const QString& nummer) {
    const auto zeile = auftraege::auftragszeile(Belegwerk_Ctrl::DBPath, nummer);
    if (!zeile)
        return false;
    auto& fenster = forms::get<Auftragserfassung>();
    // Unsaved changes to the shown order are not dropped without the closing question.
    if (!fenster.AbgebenFrage())
        return false;
    fenster.AuftragLaden(*zeile);
    return true;
}

bool Auftragserfassung::NeuFuerPartei(Partei partei, const QWidget* ueber) {
    auto& fenster = forms::get<Auftragserfassung>();
    // The party chosen never goes into a stored order: that one goes on its question and a new
    // order takes the party. A new order, typed into or not, is shown as it is and takes it.
    if (fenster.isFormLoaded() && fenster.gespeicherterAuftrag()) {
        if (!fenster.NeueAufgabe()) // its own question: AbgebenFrage
            return false;
        fenster.neuerAuftrag();
    }
    if (partei == Partei::Kunde) {
        auto& suche = forms::get<KDsuchen>();
        // Both windows are placed side by side before the search is told which window to deliver
        // to. The supplier branch does the same with its own search.
        ShowNebeneinander({&fenster, &suche}, ueber);
        suche.Bedienen(&fenster);
    } else {
        auto& suche = forms::get<LFsuchen>();
        ShowNebeneinander({&fenster, &suche}, ueber);
        suche.Bedienen(&fenster);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Documents, drafts, e-mail, homepage

void Auftragserfassung::Command3_Click() {
    // A document being written takes the address into its own boxes and keeps the rest. A stored
    // one would have the address saved over it: it gives way to a new document, which takes the
    // address. The editor's question comes first, since it only asks, while this window's No saves;
    // an order nothing was typed into goes without one. Without a VAT rate no document is begun:
    // said first, the order stays as typed.
    if (!common::SteuersaetzeGueltig(this))
        return;
    auto& editor = forms::get<ABRGForm>();
    if (!editor.NeuemBelegWeichen([this] { return AbgebenFrage(); }))
        return;
    // An order without a number has none to refer to: nothing is asked, "Unsere Zeichen" stays.
    QString unsereZeichen;
    // Asked after the closing question on purpose: a save made there may only just have given the
    // order its number.
    if (gespeicherterAuftrag() &&
        platform::MsgBox(QStringLiteral("Soll die Auftragsnummer in 'UnsereZeichen' übernommen werden?"),
                         platform::MsgButtons::YesNo,
                         QStringLiteral("Übernahme der Auftragsnummer")) == platform::MsgResult::Yes)
        unsereZeichen = QStringLiteral("Auftrag #") + Auftragsnummer->text();
    // Read before Unload, because the boxes go with the window while the editor still needs the
    // address.
    const auftraege::Auftrag a = auftragAusFenster();
    AuftragserfassungNeu = false;
    Unload();
    editor.AuftragsadresseUebernehmen(a.KDNr, a.KDName, a.Ansprechpartner, a.Strasse, a.PLZ, a.Wohnort,
                                      unsereZeichen);
}

void Auftragserfassung::Command10_Click() {
    if (!AbgebenFrage())
        return;
    forms::get<ABRGForm>().Show();
    // The drafts list over the editor it fills, not over this window, which closes.
    forms::get<Entwurfdialog>().Show(&forms::get<ABRGForm>());
    AuftragserfassungNeu = false;
    Unload();
}

void Auftragserfassung::Command2_Click() {
    const QString adresse = email->text().trimmed();
    platform::MailMessage m;
    // An empty address is allowed and opens a message without a recipient. An address that is
    // filled in but not valid stops here, before the mail program is called.
    if (!adresse.isEmpty()) {
        if (!platform::isValidMailAddress(adresse)) {
            platform::MsgBox(
                QStringLiteral("Die Email-Adresse \"%1\" ist keine gültige Adresse.").arg(adresse),
                platform::MsgButtons::OK, QStringLiteral("Email"), platform::MsgIcon::Exclamation);
            return;
        }
        m.to << adresse;
    }
    m.subject = auftraege::mailBetreff(auftragAusFenster());
    const platform::OpenResult r = platform::mail().compose(m);
    if (!r)
        platform::MsgBox(platform::mailNichtUebergebenMeldung(
            adresse.isEmpty() ? QStringLiteral("Die E-Mail") : QStringLiteral("Die E-Mail an ") + adresse,
            r));
}

void Auftragserfassung::Command9_Click() {
    kunden::HomepageOeffnenOderMelden(Homepage->text());
}

// ---------------------------------------------------------------------------------------------
// Appointment slots

void Auftragserfassung::terminSlot(int slot, bool immerSpeichern) {
    (slot == 1 ? Termin1set : slot == 2 ? Termin2set : Termin3set) = true;
    bool speichern = immerSpeichern;
    if (Zuletztvon->text().isEmpty()) {
        if (!ErfasstVon->text().isEmpty()) {
            Zuletztvon->setText(ErfasstVon->text());
        } else {
            ErfasstVon->setText(kTemporaer);
            Zuletztvon->setText(kTemporaer);
            speichern = true;
        }
    }
    // An appointment must never be stored under the number text of an unsaved order.
    if (!gespeicherterAuftrag())
        speichern = true;
    // For an order already stored, a save that fails does not stop the appointment, as its number
    // is known.
    if (speichern && AuftragSpeichern())
        bearbeitet = false;
    // Still no number means the save was refused, failed or gave way to the customer search. The
    // slot then must not go on waiting, or a later appointment would be put into it.
    if (!gespeicherterAuftrag()) {
        (slot == 1 ? Termin1set : slot == 2 ? Termin2set : Termin3set) = false;
        return;
    }
    QLineEdit* feld = slot == 1 ? Termin1 : slot == 2 ? Termin2 : Termin3;
    // A full slot text has 25 characters: 10 for the date, 2 for comma and blank, 5 for the start,
    // 3 for the dash with its blanks and 5 for the end. A text of another length names no
    // appointment that could be opened, so it is cleared and the calendar is shown instead.
    if (!feld->text().isEmpty() && feld->text().size() != kSlotLaenge)
        feld->clear();
    if (feld->text().isEmpty())
        common::TerminkalenderFuerAuftrag(Auftragsnummer->text());
    else
        common::AuftragsterminOeffnen(Auftragsnummer->text(), feld->text());
}

void Auftragserfassung::Command4_Click() {
    terminSlot(1, false);
}

// The second slot saves the order on every press. The other two save only where terminSlot finds a
// need, that is for an order without a number or without any editor's name.
void Auftragserfassung::Command6_Click() {
    terminSlot(2, true);
}

void Auftragserfassung::Command8_Click() {
    terminSlot(3, false);
}

// Writes a stamp such as "<dd.MM.yyyy, 14:05 Uhr>", in 24-hour time, followed by a line break.
void Auftragserfassung::zeitstempel() {
    const QDateTime jetzt = platform::clock().now();
    QTextCursor c = Notizen->textCursor();
    // Moving to the end also drops a selection, which the inserted stamp would otherwise
    // overwrite.
    c.movePosition(QTextCursor::End);
    Notizen->setTextCursor(c);
    Notizen->insertAtCaret(QStringLiteral("<") + jetzt.date().toString(QStringLiteral("dd.MM.yyyy")) +
                           QStringLiteral(", ") + jetzt.time().toString(QStringLiteral("HH:mm")) +
                           QStringLiteral(" Uhr>\r\n"));
    // The cursor is set behind the stamp once more, so that typing goes on below it.
    c = Notizen->textCursor();
    c.movePosition(QTextCursor::End);
    Notizen->setTextCursor(c);
}

// ---------------------------------------------------------------------------------------------
// Printouts

void Auftragserfassung::Command7_Click() {
    // Checked here as well as in AuftragSpeichern, so that the print choice does not open for an
    // order without an editor.
    if (Zuletztvon->text().isEmpty()) {
        platform::MsgBox(kEditorFehlt);
        Zuletztvon->setFocus();
        return;
    }
    // Saving comes before the choice, so that a new order can have its number by the time it is
    // printed.
    if (AuftragSpeichern())
        bearbeitet = false;
    LFRGForm::Request frage;
    frage.caption = QStringLiteral("Was soll gedruckt werden?");
    frage.fuer = this;
    frage.entries = {QStringLiteral("Auftragslaufzettel"), QStringLiteral("Auftragsbestätigung"),
                     QStringLiteral("Leistungsnachweis")};
    const auto antwort = forms::get<LFRGForm>().ask(frage);
    if (!isFormLoaded())
        return; // the window went while the choice was open
    if (!antwort)
        return; // another window's question waits: the person was told, nothing is printed
    const QString wahl = *antwort;
    // Closing the choice without picking anything is treated like cancelling it.
    if (wahl == auswahl::Abgebrochen || wahl.isEmpty()) {
        forms::unloadWennFrei<LFRGForm>();
        setStatus(QStringLiteral("Abbruch durch den Benutzer"));
        return;
    }
    forms::unloadWennFrei<LFRGForm>();
    // The numbers follow the order of frage.entries: 2 is the confirmation, 3 the proof of work,
    // and everything else falls to the order sheet. Entries that are moved or added need this test
    // changed as well.
    if (wahl == auswahl::eintrag(2) || wahl == auswahl::eintrag(3))
        druckenWord(wahl == auswahl::eintrag(2));
    else
        druckenAuftragsblatt();
    forms::get<LFRGForm>().LFRGNr.clear();
}

// Fills the hidden box from the template with the texts now in the window and prints it. Each way
// out leaves a status line; where no sheet or too few came out, it ends in the text prepared here.
void Auftragserfassung::druckenAuftragsblatt() {
    const QString nummer = Auftragsnummer->text();
    const QString nichtGedruckt =
        QStringLiteral("Auftrag ") + nummer + QStringLiteral(" wurde nicht gedruckt!");
    if (!auftraege::AuftragsDokumentFuellen(AuftragsRTF->richText(), auftragAusFenster())) {
        setStatus(QStringLiteral("Vorlage %1 fehlt! ").arg(auftraege::kAuftragsdokument) + nichtGedruckt);
        return;
    }
    const bool auswahl = AuftragsRTF->richText().hasSelection();
    const platform::PrintChoice choice = platform::dialogs().printDialog(1, this);
    if (!choice.accepted) {
        setStatus(QStringLiteral("Abbruch durch den Benutzer! ") + nichtGedruckt);
        return;
    }
    // Every copy becomes a job of its own, so each job has to ask for a single copy. With 3 copies
    // wanted, passing the choice on unchanged would ask for 9.
    platform::PrintChoice einzeln = choice;
    einzeln.copies = 1;
    int gedruckt = 0;
    for (int kopie = 1; kopie <= choice.copies; ++kopie) {
        auto job = platform::printing().createJob(einzeln);
        // A job that cannot be created or started is passed over and the remaining copies are
        // still tried.
        if (!job || !job->begin(QStringLiteral("Auftrag ") + nummer))
            continue;
        AuftragsRTF->richText().print(*job, auswahl);
        job->end();
        ++gedruckt;
    }
    // Only the full count is reported as printed: with 2 of 3 copies done, the status says the
    // order was not printed.
    setStatus(gedruckt == choice.copies
                  ? QStringLiteral("Auftrag ") + nummer + QStringLiteral(" wurde gedruckt!")
                  : nichtGedruckt);
}

// Fills a Word template for either of two papers. The confirmation is shown and left open for the
// person to go on with, while the proof of work goes to a printer and its document is closed
// again.
void Auftragserfassung::druckenWord(bool bestaetigung) {
    const QString vorlage =
        bestaetigung ? auftraege::kBestaetigungsvorlage : auftraege::kLeistungsnachweisvorlage;
    const auftraege::Auftrag a = auftragAusFenster();
    auto& word = platform::word();
    // Without the office program nothing can be printed: said before anyone chooses a printer.
    if (!bestaetigung && platform::officeProgram().isEmpty()) {
        setStatus(QStringLiteral("Der Leistungsnachweis wurde nicht gedruckt."));
        platform::MsgBox(QStringLiteral("Der Leistungsnachweis kann nicht gedruckt werden:\n") +
                             platform::wordDruckHindernis({}) + QStringLiteral("\n\n") +
                             platform::textverarbeitungHinweis(),
                         platform::MsgButtons::OK, QStringLiteral("Leistungsnachweis"),
                         platform::MsgIcon::Exclamation);
        return;
    }
    const QString pfad = platform::findFile(Belegwerk_Ctrl::DBPath, vorlage);
    if (!word.OpenDocument(pfad)) {
        setStatus(QStringLiteral("Die Vorlage %1 konnte nicht geöffnet werden.").arg(vorlage));
        return;
    }
    for (const auto& f : auftraege::wordFelder(a, kunden::briefAnrede(Belegwerk_Ctrl::DBPath, a.KDNr),
                                               platform::clock().today())) {
        using O = kunden::Briefeintrag::Ort;
        // Each value carries the place its field has in the template, as text, header and footer
        // are filled by separate calls.
        if (f.ort == O::Text)
            word.SetField(f.feld, f.wert);
        else if (f.ort == O::Kopfzeile)
            word.SetHeaderField(f.feld, f.wert);
        else
            word.SetFooterField(f.feld, f.wert);
    }
    if (bestaetigung) {
        if (!word.ShowWord()) {
            setStatus(QStringLiteral("Die Auftragsbestätigung konnte nicht angezeigt werden."));
            platform::MsgBox(
                platform::nichtAngezeigtMeldung(word, QStringLiteral("Die Auftragsbestätigung")));
        }
        // The document stays open here on purpose; the closing calls below belong to the printed
        // paper only.
        return;
    }
    const platform::PrintChoice choice = platform::dialogs().printDialog(1, this);
    if (!choice.accepted) {
        // The document has been open since before the printer was chosen, so cancelling has to
        // close it and end Word too.
        word.CloseDocument();
        word.QuitWord();
        setStatus(QStringLiteral("Drucken von Leistungsnachweis wurde abgebrochen."));
        return;
    }
    bool ok = true;
    QString fehler;
    {
        // This object passes messages to the status line while printing runs. The block ends its
        // life before the final status is set further down.
        const platform::Arbeitsstatus status([this](const QString& t) { setStatus(t); });
        platform::PrintChoice einzeln = choice;
        // The loop counts the copies, so each call prints one. Unlike the order sheet, it stops at
        // the first failure.
        einzeln.copies = 1;
        for (int kopie = 1; ok && kopie <= choice.copies; ++kopie)
            ok = word.PrintDocument(einzeln);
        // Fetched before the document is closed and Word is ended, so the text is the one left by
        // printing.
        fehler = word.lastError();
    }
    word.CloseDocument();
    word.QuitWord();
    if (ok) {
        setStatus(QStringLiteral("Leistungsnachweis wurde gedruckt."));
        return;
    }
    // Nobody cancelled: the notice says what stopped the printing and, where the office program
    // is missing, what to install.
    setStatus(QStringLiteral("Der Leistungsnachweis wurde nicht gedruckt."));
    QString meldung = QStringLiteral("Der Leistungsnachweis konnte nicht gedruckt werden:\n") + fehler;
    if (platform::officeProgram().isEmpty())
        meldung += QStringLiteral("\n\n") + platform::textverarbeitungHinweis();
    platform::MsgBox(meldung, platform::MsgButtons::OK, QStringLiteral("Leistungsnachweis"),
                     platform::MsgIcon::Exclamation);
}

// Brings the remembered line up to date after an appointment was moved in the stored order.
// Without it the next save would hand along a line that still has the old slot. Nothing happens
// when no line was read or there is no old slot to look for.
void Auftragserfassung::gelesenenSlotErsetzen(const QString& alt, const QString& neu) {
    if (!gelesen_.gelesen() || alt.isEmpty())
        return;
    if (const auto z = termine::slotsErsetzen(*gelesen_.zeile(), alt, neu))
        gelesen_ = common::WieGelesen(*z);
}

// Puts a new or moved appointment into the slot whose button was pressed and saves the order. It
// returns true when a box took the slot, and false when another order is shown or no slot was
// waiting.
bool Auftragserfassung::SlotUebernehmen(const QString& auftragNr, const QString& alterSlot,
                                        const QString& neuerSlot) {
    if (!Auftragsnummer || Auftragsnummer->text() != auftragNr)
        return false;
    // The appointment's save has written the new slot into the stored order already.
    gelesenenSlotErsetzen(alterSlot, neuerSlot);
    const std::pair<bool*, QLineEdit*> plaetze[] = {
        {&Termin1set, Termin1}, {&Termin2set, Termin2}, {&Termin3set, Termin3}};
    for (const auto& [flag, box] : plaetze) {
        if (!*flag || !box)
            continue;
        const QString jetzt = box->text();
        // A waiting box takes the slot if it is empty or still shows the old one. If it shows a
        // different appointment it is passed over and the next waiting box is tried, so no other
        // appointment is overwritten.
        if (!jetzt.isEmpty() && (alterSlot.isEmpty() || jetzt != alterSlot))
            continue;
        box->setText(neuerSlot);
        *flag = false;
        // The flag is already down, so the slot is settled whether or not this save succeeds.
        Command1_Click();
        if (ErfasstVon->text() == kTemporaer || Zuletztvon->text() == kTemporaer) {
            ErfasstVon->clear();
            Zuletztvon->clear();
        }
        return true;
    }
    return false;
}

// Follows an appointment that changed without a button pressed here. Every box showing the old
// slot gets the new one, whether it was waiting or not. Nothing is saved, but a box that changes
// marks the order as changed.
void Auftragserfassung::SlotErsetzen(const QString& auftragNr, const QString& alt, const QString& neu) {
    if (!Auftragsnummer || Auftragsnummer->text() != auftragNr || alt.isEmpty())
        return;
    gelesenenSlotErsetzen(alt, neu);
    for (QLineEdit* box : {Termin1.data(), Termin2.data(), Termin3.data()})
        if (box && box->text() == alt)
            box->setText(neu);
}
