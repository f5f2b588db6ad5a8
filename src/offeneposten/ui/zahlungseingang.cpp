/*
 * Edits the payments, agreements and dunning dates of one open invoice. RechnungZeigen() spreads a
 * record over the boxes and keeps it in gelesen_; maske() collects the boxes into a record again,
 * which Berechnen(), the checks and the storing all work on. Storing, settling and deleting pass
 * gelesen_ along, so that a line changed elsewhere can be noticed, and afterwards bring the list
 * of OBsuche up to date. bearbeitet is set by every change of an entry box, also by code, and
 * therefore has to be reset after filling.
 */
#include "offeneposten/ui/zahlungseingang.h"

#include "common/belegwerk_ctrl.h"
#include "common/gdate.h"
#include "common/ui/laengstewerte.h"
#include "common/ui/stammfenster.h"
#include "common/ui/verlassensmeldung.h"
#include "common/ui/widgets.h"
#include "offeneposten/mahnung.h"
#include "offeneposten/ui/obsuche.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/textfile.h"
#include "platform/widgets/nachvorn.h"
#include "platform/wordxchange.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace BC = Belegwerk_Ctrl;
using platform::MsgButtons;
using platform::MsgResult;

namespace {

// `laengste`: the longest value, or several values of one kind (common::breiteFuer).
template <class Laengste> QLineEdit* feld(QWidget* parent, const QString& name, const Laengste& laengste) {
    // The template lets callers pass either one sample text or a whole set of them, as
    // common::laengste offers for names and towns.
    auto* e = common::makeControl<QLineEdit>(parent, name);
    common::breiteFuer(e, laengste);
    return e;
}

// Starts from the box's own palette and font and changes one value in each, so background,
// selection colour and font size stay as they are. The red equals ueberfaelligFarbe() of the list.
void rot(QLineEdit* e, bool fett) {
    QPalette p = e->palette();
    p.setColor(QPalette::Text, QColor(192, 0, 0));
    e->setPalette(p);
    if (fett) {
        QFont f = e->font();
        f.setBold(true);
        e->setFont(f);
    }
}

} // namespace

Zahlungseingang::Zahlungseingang() {
    setObjectName(QStringLiteral("Zahlungseingang"));
}

// Creates all boxes first, then arranges them, then connects them. bearbeitet cannot be trusted
// until Form_Load or RechnungZeigen() has reset it, since texts set later also pass through the
// change handlers.
void Zahlungseingang::buildControls() {
    setWindowTitle(QStringLiteral("Zahlungseingänge"));
    namespace W = common::laengste;
    KDNr = feld(this, QStringLiteral("KDNr"), W::Nummer);
    KDNr->setMaxLength(5);
    KDName = feld(this, QStringLiteral("KDName"), W::Firmenname);
    Ansprechpartner = feld(this, QStringLiteral("Ansprechpartner"), W::Firmenname);
    Straße = feld(this, QStringLiteral("Straße"), W::Firmenname);
    PLZ = feld(this, QStringLiteral("PLZ"), W::PLZ);
    Wohnort = feld(this, QStringLiteral("Wohnort"), W::Wohnort);
    ABRGNR = feld(this, QStringLiteral("ABRGNR"), QStringLiteral("0000/0000"));
    ABRGNR->setMaxLength(9);
    Datum = feld(this, QStringLiteral("Datum"), QStringLiteral("00.00.0000"));
    Datum->setMaxLength(10);
    // Customer number, invoice number and date identify the record and are locked: settling and
    // deleting look the invoice up by the text of ABRGNR, so an edited number would hit another
    // invoice.
    for (QLineEdit* e : {KDNr.data(), ABRGNR.data(), Datum.data()}) {
        e->setEnabled(false);
        common::lesbarGesperrt(e);
    }
    Notizen = common::makeControl<QPlainTextEdit>(this, QStringLiteral("Notizen"));
    Notizen->setMinimumHeight(3 * Notizen->fontMetrics().height() + 8);
    Betrag = feld(this, QStringLiteral("Betrag"), QStringLiteral("-0000000,00"));
    QFont fett = Betrag->font();
    fett.setBold(true);
    Betrag->setFont(fett);
    Restbetrag = feld(this, QStringLiteral("Restbetrag"), QStringLiteral("-0000000,00"));
    rot(Restbetrag, true);
    Summe = feld(this, QStringLiteral("Summe"), QStringLiteral("-0000000,00"));
    rot(Summe, true);
    // The sum is a result of Berechnen() and would be overwritten at the next calculation, so it
    // takes no input.
    Summe->setEnabled(false);
    common::lesbarGesperrt(Summe);
    Mahngebühr = feld(this, QStringLiteral("Mahngebühr"), QStringLiteral("00000,00"));
    rot(Mahngebühr, false);
    for (QLineEdit* e : {Betrag.data(), Restbetrag.data(), Summe.data(), Mahngebühr.data()})
        e->setAlignment(Qt::AlignRight);
    MD1 = feld(this, QStringLiteral("MD1"), QStringLiteral("00.00.0000"));
    MD2 = feld(this, QStringLiteral("MD2"), QStringLiteral("00.00.0000"));
    MD3 = feld(this, QStringLiteral("MD3"), QStringLiteral("00.00.0000"));
    // Dunning dates are not typed. Command5_Click enters one when a letter has been shown, and
    // Command6 to Command8 remove them, which keeps the sequence without gaps.
    for (QLineEdit* e : {MD1.data(), MD2.data(), MD3.data()}) {
        e->setEnabled(false);
        common::lesbarGesperrt(e);
    }

    Command1 =
        common::makeControl<QPushButton>(this, QStringLiteral("Command1"), QStringLiteral("Speichern"));
    Command2 = common::makeControl<QPushButton>(this, QStringLiteral("Command2"),
                                                QStringLiteral("als erledigt markieren!"));
    Command3 =
        common::makeControl<QPushButton>(this, QStringLiteral("Command3"), QStringLiteral("Beleg löschen"));
    Command5 =
        common::makeControl<QPushButton>(this, QStringLiteral("Command5"), QStringLiteral("Mahnung drucken"));
    Command4 = common::makeControl<QPushButton>(this, QStringLiteral("Command4"), QStringLiteral("Beenden"));
    const QIcon kreuz = style()->standardIcon(QStyle::SP_DialogCancelButton);
    // Runs over the addresses of the members because the buttons do not exist yet; each is created
    // through its pointer, and comparing addresses gives it its name. All three start hidden, and
    // Check_Mahndate() decides which may be seen.
    for (auto* k : {&Command6, &Command7, &Command8}) {
        const QString n = k == &Command6   ? QStringLiteral("Command6")
                          : k == &Command7 ? QStringLiteral("Command7")
                                           : QStringLiteral("Command8");
        *k = common::makeControl<QPushButton>(this, n);
        (*k)->setIcon(kreuz);
        (*k)->setFixedSize(22, 22);
        (*k)->setToolTip(QStringLiteral("Mahndatum entfernen"));
        common::platzHalten(*k);
        (*k)->hide();
    }
    StatusBar1 = new common::Statusleiste(this, common::Statusleiste::Anordnung::LeerDatumZeit);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));

    // ---- Layout ----
    // Rows stand close, so that the window fits a laptop screen.
    const auto label = [this](const QString& text) { return new QLabel(text, this); };
    auto* root = new QVBoxLayout(this);
    common::engerRahmen(root);
    auto* haupt = common::reihe();
    auto* links = new QVBoxLayout;
    common::engeZeilen(links);

    auto* adresse = new QGridLayout;
    common::engeZeilen(adresse);
    auto* kopf = label(QStringLiteral("Kundenadresse"));
    kopf->setFont(fett);
    adresse->addWidget(kopf, 0, 0);
    adresse->addWidget(KDNr, 0, 1, Qt::AlignLeft);
    adresse->addWidget(label(QStringLiteral("Name")), 1, 0);
    adresse->addWidget(KDName, 1, 1, 1, 2);
    adresse->addWidget(label(QStringLiteral("Ansprechp.")), 2, 0);
    adresse->addWidget(Ansprechpartner, 2, 1, 1, 2);
    adresse->addWidget(label(QStringLiteral("Straße")), 3, 0);
    adresse->addWidget(Straße, 3, 1, 1, 2);
    adresse->addWidget(label(QStringLiteral("PLZ / Ort")), 4, 0);
    adresse->addWidget(PLZ, 4, 1);
    adresse->addWidget(Wohnort, 4, 2);
    adresse->addWidget(label(QStringLiteral("Rechnungsnummer:")), 5, 0);
    adresse->addWidget(ABRGNR, 5, 1, Qt::AlignLeft);
    auto* datum = common::reihe();
    datum->addWidget(label(QStringLiteral("Rechnungdatum")));
    datum->addWidget(Datum);
    datum->addStretch();
    adresse->addLayout(datum, 5, 2);
    adresse->addWidget(label(QStringLiteral("Rechnungsbetrag")), 0, 3, Qt::AlignRight);
    adresse->addWidget(Betrag, 0, 4);
    adresse->addWidget(label(QStringLiteral("Restbetrag")), 1, 3, Qt::AlignRight);
    adresse->addWidget(Restbetrag, 1, 4);
    adresse->setColumnStretch(2, 1);
    links->addLayout(adresse);
    links->addWidget(label(QStringLiteral("individuelle Zahlungsvereinbarung:")));
    links->addWidget(Notizen);

    auto* ueberschrift = label(QStringLiteral("Zahlungseingänge"));
    ueberschrift->setFont(fett);
    links->addWidget(ueberschrift);
    Frame1 = common::makeControl<QFrame>(this, QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    auto* zahlungen = new QGridLayout(Frame1);
    common::engerRahmen(zahlungen);
    zahlungen->addWidget(label(QStringLiteral("Datum")), 0, 1);
    zahlungen->addWidget(label(QStringLiteral("Bemerkungen")), 0, 2);
    zahlungen->addWidget(label(QStringLiteral("Betrag")), 0, 3);
    // zahlungszeilenAnlegen() writes into these vectors by index and does not enlarge them, so
    // they need their full size beforehand.
    L.resize(kZahlungen);
    D.resize(kZahlungen);
    B.resize(kZahlungen);
    G.resize(kZahlungen);
    zahlungszeilenAnlegen();
    // Row 0 of the grid holds the headings, so payment i sits in grid row i + 1 and the sum
    // follows in row kZahlungen + 1. The boxes were made as children of the window; adding them to
    // this grid makes Frame1 their parent.
    for (int i = 0; i < kZahlungen; ++i) {
        zahlungen->addWidget(L[size_t(i)], i + 1, 0, Qt::AlignRight);
        zahlungen->addWidget(D[size_t(i)], i + 1, 1);
        zahlungen->addWidget(B[size_t(i)], i + 1, 2);
        zahlungen->addWidget(G[size_t(i)], i + 1, 3);
    }
    zahlungen->addWidget(label(QStringLiteral("bisher bezahlt")), kZahlungen + 1, 2, Qt::AlignRight);
    zahlungen->addWidget(Summe, kZahlungen + 1, 3);
    zahlungen->setColumnStretch(2, 1);
    links->addWidget(Frame1);

    auto* mahnung = new QGridLayout;
    common::engeZeilen(mahnung);
    mahnung->addWidget(label(QStringLiteral("Bitte hier die Mahngebühr angeben:")), 0, 0);
    mahnung->addWidget(Mahngebühr, 0, 1);
    // The two arrays run in parallel: date box i and its removing button share grid row i + 1. A
    // layout needs a non-const widget, hence the cast.
    const QLineEdit* md[] = {MD1, MD2, MD3};
    QPushButton* weg[] = {Command6, Command7, Command8};
    for (int i = 0; i < 3; ++i) {
        mahnung->addWidget(label(QStringLiteral("Mahnung%1 verschickt am:").arg(i + 1)), i + 1, 0);
        mahnung->addWidget(const_cast<QLineEdit*>(md[i]), i + 1, 1);
        mahnung->addWidget(weg[i], i + 1, 2);
    }
    mahnung->addWidget(label(QStringLiteral("(Datum wird beim Ausdruck automatisch eingetragen!)")), 1, 3);
    mahnung->setColumnStretch(4, 1);
    links->addLayout(mahnung);
    haupt->addLayout(links, 1);

    auto* knoepfe = new QVBoxLayout;
    for (QPushButton* k :
         {Command1.data(), Command2.data(), Command3.data(), Command5.data(), Command4.data()}) {
        common::knopfPlatz(k);
        knoepfe->addWidget(k);
    }
    knoepfe->addStretch();
    haupt->addLayout(knoepfe);
    root->addLayout(haupt, 1);
    root->addWidget(StatusBar1);
    common::titelPlatz(this);

    // ---- Handlers ----
    connect(Command1, &QPushButton::clicked, this, &Zahlungseingang::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Zahlungseingang::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Zahlungseingang::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Zahlungseingang::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Zahlungseingang::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Zahlungseingang::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &Zahlungseingang::Command7_Click);
    connect(Command8, &QPushButton::clicked, this, &Zahlungseingang::Command8_Click);
    // textChanged fires for setText() as well as for typing. Summe and Restbetrag are left out
    // because they are derived: if they counted, every recalculation would make an untouched
    // invoice look edited.
    const auto geaendert = [this] { bearbeitet = true; };
    for (QLineEdit* e : {KDName.data(), Ansprechpartner.data(), Straße.data(), PLZ.data(), Wohnort.data(),
                         Mahngebühr.data(), MD1.data(), MD2.data(), MD3.data(), Betrag.data()})
        connect(e, &QLineEdit::textChanged, this, geaendert);
    connect(Notizen, &QPlainTextEdit::textChanged, this, geaendert);
    // The fee is calculated again when the box is left, not with each key, so a half-typed amount
    // is not reformatted under the cursor. The amount boxes of the payments behave the same way.
    common::FocusWatcher::onLostFocus(Mahngebühr, [this] { Berechnen(); });
}

// Creates label, date, remark and amount of each payment and appends them to the vectors' places.
// The tab chain starts at Notizen, so that box has to exist before.
void Zahlungseingang::zahlungszeilenAnlegen() {
    // Row 0 as designed; rows 1 to 11 follow it with the same widths, numbered on, and the Tab
    // key runs date, remark, amount row by row.
    QWidget* vorher = Notizen;
    for (int i = 0; i < kZahlungen; ++i) {
        const size_t k = size_t(i);
        L[k] = common::makeControl<QLabel>(this, QStringLiteral("L%1").arg(i), QString::number(i + 1));
        D[k] = feld(this, QStringLiteral("D%1").arg(i), QStringLiteral("00.00.0000"));
        B[k] = feld(this, QStringLiteral("B%1").arg(i), QStringLiteral("Überweisung Sparkasse Teilzahlung"));
        G[k] = feld(this, QStringLiteral("G%1").arg(i), QStringLiteral("-0000000,00"));
        G[k]->setAlignment(Qt::AlignRight);
        for (QLineEdit* e : {D[k].data(), B[k].data(), G[k].data()}) {
            // Each box is linked to the one before it, and vorher moves along: Notizen, D0, B0,
            // G0, D1 and so on.
            setTabOrder(vorher, e);
            vorher = e;
            connect(e, &QLineEdit::textChanged, this, [this] { bearbeitet = true; });
        }
        // i is captured by value, since the handlers run long after the loop has ended. An empty
        // text from D_LostFocus means that there is nothing to report.
        common::beimVerlassenMelden(D[k], [this, i] { return D_LostFocus(i); });
        common::FocusWatcher::onLostFocus(G[k], [this] { Berechnen(); });
    }
}

void Zahlungseingang::Form_Load() {
    setStatus(QStringLiteral("Status"));
    bearbeitet = false;
}

// The status bar may not exist yet or no longer, for instance when a step ends after the window
// has gone; the text is then dropped.
void Zahlungseingang::setStatus(const QString& text) {
    if (StatusBar1)
        StatusBar1->setStatus(text);
}

QString Zahlungseingang::statusText() const {
    return StatusBar1 ? StatusBar1->status() : QString();
}

// Copies the boxes as they stand, unchecked and not reformatted; whoever needs valid amounts or
// dates has to test the record. The boxes must exist, so callers that can run outside the window's
// lifetime ask isFormLoaded() first.
belege::OBDatensatz Zahlungseingang::maske() const {
    belege::OBDatensatz m;
    // Kind and document type have no box here, as this window deals with invoices only, and are
    // therefore filled in as constants.
    m.Kennung = QStringLiteral("RG");
    m.Belegnummer = ABRGNR->text();
    m.Datum = Datum->text();
    m.KDNr = KDNr->text();
    m.KDName = KDName->text();
    m.Ansprechpartner = Ansprechpartner->text();
    m.Straße = Straße->text();
    m.PLZ = PLZ->text();
    m.Wohnort = Wohnort->text();
    m.Belegart = QStringLiteral("Rechnung");
    m.Betrag = Betrag->text();
    m.Restbetrag = Restbetrag->text();
    m.Summe = Summe->text();
    m.Notizen = Notizen->toPlainText();
    for (int i = 0; i < kZahlungen; ++i) {
        m.D[size_t(i)] = D[size_t(i)]->text();
        m.B[size_t(i)] = B[size_t(i)]->text();
        m.G[size_t(i)] = G[size_t(i)]->text();
    }
    m.MD1 = MD1->text();
    m.MD2 = MD2->text();
    m.MD3 = MD3->text();
    m.Mahngebühr = Mahngebühr->text();
    // All fields of the record are filled, the later ones for payments and dunning included, so
    // the field count is set to the maximum.
    m.Feldanzahl = belege::OBDatensatz::kMaxFelder;
    return m;
}

// Entry point for OBsuche, which passes the line just read from the table. The order matters: load
// the window so that the boxes exist, fill them, calculate, and only then reset bearbeitet,
// because each setText() before has set it.
void Zahlungseingang::RechnungZeigen(const belege::OBDatensatz& r) {
    ensureLoaded();
    // Kept unchanged as the state the table had at reading. Storing, settling and deleting hand it
    // over for comparison; the boxes cannot serve for that, as the user edits them.
    gelesen_ = r;
    KDNr->setText(r.KDNr);
    KDName->setText(r.KDName);
    Ansprechpartner->setText(r.Ansprechpartner);
    Straße->setText(r.Straße);
    PLZ->setText(r.PLZ);
    Wohnort->setText(r.Wohnort);
    ABRGNR->setText(r.Belegnummer);
    Datum->setText(r.Datum);
    Betrag->setText(r.Betrag);
    Notizen->setPlainText(r.Notizen);
    Show();
    for (int i = 0; i < kZahlungen; ++i) {
        D[size_t(i)]->setText(r.D[size_t(i)]);
        B[size_t(i)]->setText(r.B[size_t(i)]);
        G[size_t(i)]->setText(r.G[size_t(i)]);
    }
    MD1->setText(r.MD1);
    MD2->setText(r.MD2);
    MD3->setText(r.MD3);
    Mahngebühr->setText(r.Mahngebühr);
    Berechnen();
    // Check_Mahndate() may follow this line because it only shows or hides buttons and changes no
    // text.
    bearbeitet = false;
    Check_Mahndate();
}

// Works on a copy: maske() collects the boxes, offeneposten::berechnen changes the record, and
// amounts, sum, balance and fee are written back. Dates, remarks and address are left alone. The
// guard is needed because a box can lose the focus while the window is being closed.
void Zahlungseingang::Berechnen() {
    if (!isFormLoaded())
        return;
    belege::OBDatensatz m = maske();
    offeneposten::berechnen(m);
    // Only amounts that really changed are written back, since setText() moves the cursor to the
    // end and clears the undo history. An amount that comes back in another notation does count as
    // an edit.
    for (int i = 0; i < kZahlungen; ++i)
        if (G[size_t(i)]->text() != m.G[size_t(i)])
            G[size_t(i)]->setText(m.G[size_t(i)]);
    Summe->setText(m.Summe);
    Restbetrag->setText(m.Restbetrag);
    if (Mahngebühr->text() != m.Mahngebühr)
        Mahngebühr->setText(m.Mahngebühr);
}

// Shows the removing buttons that fit the dates present. It is needed after filling and after a
// new letter; the three removing handlers set the visibility themselves.
void Zahlungseingang::Check_Mahndate() {
    if (!isFormLoaded())
        return;
    const offeneposten::Mahnknoepfe k = offeneposten::checkMahndate(MD1->text(), MD2->text(), MD3->text());
    Command6->setVisible(k.c6);
    Command7->setVisible(k.c7);
    Command8->setVisible(k.c8);
}

// With the first date gone there is nothing left to remove, so all three buttons disappear. The
// cleared box sets bearbeitet; the table keeps the old date until the invoice is stored.
void Zahlungseingang::Command6_Click() {
    MD1->clear();
    Command6->hide();
    Command7->hide();
    Command8->hide();
}

// Dates are taken back from the last to the first: once the second is removed, the first becomes
// the one that can go, so its button appears. With three dates set the way is Command8, Command7,
// Command6.
void Zahlungseingang::Command7_Click() {
    MD2->clear();
    Command7->hide();
    Command8->hide();
    Command6->show();
}

// Leaves two dates, so the button of the second is offered next and not that of the first, whose
// removal would leave a gap that Command5_Click rejects.
void Zahlungseingang::Command8_Click() {
    MD3->clear();
    Command8->hide();
    Command6->hide();
    Command7->show();
}

// Returns the notice instead of showing it, which leaves the moment of display to the watcher that
// called. An empty box is valid, as unused payment rows have no date.
QString Zahlungseingang::D_LostFocus(int index) const {
    const QString text = D[size_t(index)]->text();
    if (text.isEmpty() || common::parseGermanDate(text))
        return QString();
    return QStringLiteral("ungültiges Datum erkannt!\nBitte Datum korrigieren!");
}

// Stores the boxes and answers whether it worked; on false the window must stay open, since the
// entries exist nowhere else. Callers reset bearbeitet or close only after true. A missing
// gelesen_ is passed as a null pointer, that is, without a state to compare with.
bool Zahlungseingang::ZahlungenSpeichern() {
    setStatus(QStringLiteral("Daten speichern..."));
    const offeneposten::Speicherergebnis e =
        offeneposten::zahlungenSpeichern(BC::DBPath, maske(), gelesen_ ? &*gelesen_ : nullptr);
    using Art = offeneposten::Speicherergebnis::Art;
    if (e.art == Art::Gespeichert) {
        // The line just written becomes the new state for comparison. With the old one kept, a
        // second save in the same window would take its own first change for one made elsewhere.
        gelesen_ = belege::OBDatensatz::fromLine(e.zeile);
        // Every road that stores ("Speichern", "Beenden", the close box, the program's end)
        // leaves the open-documents list showing it.
        if (forms::isLoaded<OBsuche>())
            forms::get<OBsuche>().neuLesen();
        setStatus(QStringLiteral("Daten erfolgreich gespeichert..."));
        return true;
    }
    // The status line says what happened before the notice says why.
    nichtGespeichert();
    // The success case was dealt with above and stands here so that the switch covers each outcome
    // by name. KeinBetrag and KeinDatum matter for the way through aufgabeFreigeben(), which
    // stores without calling eingabenPruefen() first.
    switch (e.art) {
    case Art::Gespeichert:
        break;
    case Art::Abgelehnt:
        platform::MsgBox(e.fehler, MsgButtons::OK, QStringLiteral("Nicht gespeichert"),
                         platform::MsgIcon::Exclamation);
        break;
    case Art::NichtGefunden:
        platform::MsgBox(QStringLiteral("Die Rechnung RG") + ABRGNR->text() +
                         QStringLiteral(" steht nicht mehr in den offenen Belegen.\n"
                                        "Die Zahlungen wurden nicht gespeichert."));
        break;
    case Art::KeinBetrag:
        // Relies on the result carrying its detail whenever this outcome is given; the optional is
        // read without a test. The same holds for the date below.
        keinBetragMelden(*e.keinBetrag);
        break;
    case Art::KeinDatum:
        keinDatumMelden(*e.keinDatum);
        break;
    case Art::KeineTabelle:
        platform::MsgBox(QStringLiteral("Die Tabelle der offenen Belege fehlt.\n"
                                        "Die Zahlungen wurden nicht gespeichert."));
        break;
    case Art::Fehler:
        platform::MsgBox(e.fehler + QStringLiteral("\nDie Zahlungen wurden nicht gespeichert."));
        break;
    }
    return false;
}

// Amounts are looked at before dates, and only the first problem is reported, so the user gets one
// message box and the cursor lands in one place.
bool Zahlungseingang::eingabenPruefen() {
    const belege::OBDatensatz m = maske();
    if (const auto k = offeneposten::keinBetrag(m))
        keinBetragMelden(*k);
    else if (const auto d = offeneposten::keinDatum(m))
        keinDatumMelden(*d);
    else
        return true;
    return false;
}

void Zahlungseingang::nichtGespeichert() {
    setStatus(QStringLiteral("Daten nicht gespeichert!"));
}

// Sets the status, shows the notice and puts the cursor into the box at fault with its text
// selected, ready to be typed over. The window may have been closed while the message box was
// open, so it is asked for again before a box is touched.
void Zahlungseingang::keinBetragMelden(const offeneposten::KeinBetrag& k) {
    nichtGespeichert();
    platform::MsgBox(k.meldung, MsgButtons::OK, QStringLiteral("Kein Betrag"),
                     platform::MsgIcon::Exclamation);
    if (!isFormLoaded())
        return;
    // zeile is either one of two markers, for the fee or the invoice amount, or the index of a
    // payment: 2 means the third payment and leads to G[2].
    QLineEdit* box = k.zeile == offeneposten::KeinBetrag::kGebuehr           ? Mahngebühr.data()
                     : k.zeile == offeneposten::KeinBetrag::kRechnungsbetrag ? Betrag.data()
                                                                             : G[size_t(k.zeile)].data();
    forms::zumFeld(box);
    box->selectAll();
}

void Zahlungseingang::keinDatumMelden(const offeneposten::KeinDatum& k) {
    nichtGespeichert();
    // The notice of a date box just left (D_LostFocus) is dropped meanwhile, and the focus
    // returns to the box: this one stands for both.
    const common::VerlassensmeldungPause pause;
    platform::MsgBox(k.meldung, MsgButtons::OK, QStringLiteral("Ungültiges Datum"),
                     platform::MsgIcon::Exclamation);
    if (!isFormLoaded())
        return;
    QLineEdit* box = D[size_t(k.zeile)];
    forms::zumFeld(box);
    box->selectAll();
}

// Asks before unsaved entries are given up; with bearbeitet false there is nothing to lose. The
// function passed in reports whether storing worked, so a failed save can keep the window open.
bool Zahlungseingang::aufgabeFreigeben() {
    // "Nein" stores what the window shows, the sum and balance computed as leaving an amount
    // computes them.
    return common::anderenSatzFreigeben(
        this, bearbeitet, QStringLiteral("Beleg wurde geändert. Ohne speichern beenden?"), [this] {
            Berechnen();
            return ZahlungenSpeichern();
        });
}

void Zahlungseingang::listeNeuZeigen() {
    forms::get<OBsuche>().NeuZeigen();
}

// Common to settling and deleting. An error text goes first; without one the reasons in vergeben
// are joined, one per line. When the table was locked the reason stands alone, otherwise the
// remark that nothing was changed follows.
void Zahlungseingang::nichtAusgetragen(const offeneposten::Entfernergebnis& e) {
    // Settled, deleted or changed elsewhere since it was read: said, and the boxes stay.
    const QString grund = e.fehler.isEmpty() ? e.vergeben.join(QLatin1Char('\n')) : e.fehler;
    platform::MsgBox(e.gesperrt ? grund : grund + QStringLiteral("\nEs wurde nichts geändert."));
    setStatus(QStringLiteral("Status"));
}

// Takes the invoice out of the open documents as settled; the argument true is what sets it apart
// from deleting in Command3_Click. Number and state at reading are passed on, not the boxes. If it
// fails, the window stays with everything that was typed.
void Zahlungseingang::erledigen() {
    setStatus(QStringLiteral("Bitte warten!"));
    const offeneposten::Entfernergebnis e =
        offeneposten::rechnungAustragen(BC::DBPath, ABRGNR->text(), true, gelesen_ ? &*gelesen_ : nullptr);
    if (!e.fehler.isEmpty() || !e.vergeben.isEmpty()) {
        nichtAusgetragen(e);
        return;
    }
    platform::MsgBox(QStringLiteral("Beleg wurde als erledigt markiert und\n"
                                    "aus der Offenen Belege - Liste ordnungsgemäß gelöscht!"));
    // The list is shown before this window hides, so the user returns to a list that no longer has
    // the invoice.
    listeNeuZeigen();
    Hide();
}

// Calculates, checks, offers to settle if the balance is zero and otherwise stores. Calculating
// comes first because a save can be started without the amount box having been left, and both the
// check and the balance need the current values.
void Zahlungseingang::Command1_Click() {
    Berechnen();
    if (!eingabenPruefen())
        return;
    // Compared as text, which works because Berechnen() has just written the balance in its fixed
    // notation. An overpaid invoice with -5,00 is not offered for settling and goes straight on to
    // storing.
    if (Restbetrag->text() == QLatin1String("0,00")) {
        const MsgResult a =
            platform::MsgBox(QStringLiteral("Der Betrag wurde ausgeglichen!\nWollen Sie Belege RG") +
                                 ABRGNR->text() + QStringLiteral(" als erledigt markieren?"),
                             MsgButtons::YesNoCancel, QStringLiteral("Beleg erledigt?"));
        // Cancel ends the whole save, so nothing is stored; No declines just the settling and goes
        // on to ZahlungenSpeichern().
        if (a == MsgResult::Cancel)
            return;
        if (a == MsgResult::Yes) {
            // The invoice's line is gone with the settling: there is nothing left to save.
            erledigen();
            bearbeitet = false;
            return;
        }
    }
    if (ZahlungenSpeichern())
        bearbeitet = false;
}

// Settles without looking at the balance, so an invoice with an open rest can be closed too.
// Cancel and No have the same effect here.
void Zahlungseingang::Command2_Click() {
    if (platform::MsgBox(QStringLiteral("Wollen Sie Belege RG") + ABRGNR->text() +
                             QStringLiteral(" wirklich als erledigt markieren?"),
                         MsgButtons::YesNoCancel,
                         QStringLiteral("Beleg wirklich erledigt?")) == MsgResult::Yes)
        erledigen();
}

// Same course as erledigen(), but with false, so the invoice is deleted and not marked as settled.
// The question points out that printing the invoice again brings it back into the list.
void Zahlungseingang::Command3_Click() {
    if (platform::MsgBox(QStringLiteral("Wollen Sie Belege RG") + ABRGNR->text() +
                             QStringLiteral(" wirklich als löschen?\n"
                                            "Beim erneuten Ausdrucks der Rechnung würde dieser Belege\n"
                                            "wieder in die Offenen Belege - Liste aufgenommen!"),
                         MsgButtons::YesNoCancel,
                         QStringLiteral("Belege wirklich löschen?")) != MsgResult::Yes)
        return;
    setStatus(QStringLiteral("Bitte warten!"));
    const offeneposten::Entfernergebnis e =
        offeneposten::rechnungAustragen(BC::DBPath, ABRGNR->text(), false, gelesen_ ? &*gelesen_ : nullptr);
    // Either field filled means that the invoice was not taken out: fehler for a failure, vergeben
    // for a line that no longer matches what was read.
    if (!e.fehler.isEmpty() || !e.vergeben.isEmpty()) {
        nichtAusgetragen(e);
        return;
    }
    platform::MsgBox(QStringLiteral("Beleg ordnungsgemäß gelöscht!"));
    listeNeuZeigen();
    Hide();
}

// Unsaved entries are settled first; if the user stays or storing fails, the window remains. The
// list is brought to the front before the window unloads.
void Zahlungseingang::Command4_Click() {
    if (!aufgabeFreigeben())
        return;
    listeNeuZeigen();
    Unload();
}

// Fills a dunning letter in Word and enters today's date only after the letter is on screen. Each
// earlier way out leaves the date boxes untouched, so a letter that failed does not use up a
// dunning level.
void Zahlungseingang::Command5_Click() {
    setStatus(QStringLiteral("Vorlage öffnen..."));
    const int stufe = offeneposten::mahnstufe(MD1->text(), MD2->text(), MD3->text());
    // A level from 1 to 3 is the letter to write now. 0 says that all three have gone out, a
    // negative value that the dates have a gap, for example a second date without a first.
    if (stufe <= 0) {
        platform::MsgBox(stufe == 0 ? QStringLiteral("Es wurden bereits drei Mahnungen verschickt!\n"
                                                     "Vorgang abgebrochen!")
                                    : QStringLiteral("Die Mahndaten dieser Rechnung sind lückenhaft!\n"
                                                     "Vorgang abgebrochen!"));
        setStatus(QStringLiteral("Vorgang abgebrochen..."));
        return;
    }
    platform::WordXChange& word = platform::word();
    const QString vorlage = offeneposten::mahnvorlage(stufe);
    if (!word.OpenDocument(platform::findFile(BC::DBPath, vorlage))) {
        platform::MsgBox(
            QStringLiteral("Die Vorlage ") + vorlage +
            QStringLiteral(" konnte nicht geöffnet werden.\nEs wurde kein Mahndatum eingetragen."));
        setStatus(QStringLiteral("Vorgang abgebrochen..."));
        return;
    }
    setStatus(QStringLiteral("Daten übernehmen..."));
    const QDate heute = platform::clock().today();
    const QString datum = common::germanDate(heute);
    // The letter is built from the boxes as they stand, saved or not. Today's date goes into this
    // copy alone: level 2 sets m.MD2, so the letter can show it while the box MD2 is still empty.
    belege::OBDatensatz m = maske();
    (stufe == 1 ? m.MD1 : stufe == 2 ? m.MD2 : m.MD3) = datum;
    for (const kunden::Briefeintrag& e :
         offeneposten::mahnfelder(m, kunden::briefAnrede(BC::DBPath, m.KDNr), heute)) {
        // Body, header and footer of a Word document are separate areas, so each entry states
        // where its field is and is written with the matching call.
        switch (e.ort) {
        case kunden::Briefeintrag::Ort::Text:
            word.SetField(e.feld, e.wert);
            break;
        case kunden::Briefeintrag::Ort::Kopfzeile:
            word.SetHeaderField(e.feld, e.wert);
            break;
        case kunden::Briefeintrag::Ort::Fusszeile:
            word.SetFooterField(e.feld, e.wert);
            break;
        }
    }
    // Showing the letter is the last step that can fail; from here on the date may be entered.
    if (!word.ShowWord()) {
        platform::MsgBox(platform::nichtAngezeigtMeldung(word, QStringLiteral("Die Mahnung")) +
                         QStringLiteral("\n\nEs wurde kein Mahndatum eingetragen."));
        setStatus(QStringLiteral("Vorgang abgebrochen..."));
        return;
    }
    // The date stands for a letter that exists.
    if (!isFormLoaded())
        return;
    (stufe == 1 ? MD1 : stufe == 2 ? MD2 : MD3)->setText(datum);
    // The new date changes which one may be removed, so the buttons are worked out again. Setting
    // the box has also set bearbeitet, and the date reaches the table only when the invoice is
    // stored.
    Check_Mahndate();
    setStatus(QStringLiteral("Benutzerwahl Mahnung drucken..."));
}
