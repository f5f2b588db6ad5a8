/*
 * Shows one document read-only and offers to print its saved files again, to take it into the
 * editor or to open its notes. Everything starts in Oeffnen, which unloads an earlier preview,
 * stores the key, the customer and the editing target, shows the window, sets the buttons and then
 * writes the content. The handlers work from these stored values and not from the search window,
 * which may have moved on or closed. Unloading clears them, so they must be set after the unload
 * and before the window loads.
 */
#include "belege/suche/ui/abrgvorschau.h"

#include "belege/suche/nachdruck.h"
#include "belege/suche/ui/abrgsuche.h"
#include "belege/suche/vorschau.h"
#include "belege/ui/notizform.h"
#include "common/belegwerk_ctrl.h"
#include "common/ui/widgets.h"
#include "platform/dialogs.h"
#include "platform/waituntil.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QVBoxLayout>

namespace B = Belegwerk_Ctrl;
using belege::suche::Nachdrucklage;

namespace {

// Appended to each message that tells why the saved files could not be printed; the way left is to
// print from the editor.
const QString kBearbeitenHinweis =
    QStringLiteral("Bitte bearbeiten Sie den Beleg, Speichern und Drucken Sie ihn in der Belegemaske.");

// Builds the list of positions with seven columns. inhaltSchreiben relies on their order when it
// aligns the quantity and the prices.
QTreeWidget* positionsliste(QWidget* parent) {
    auto* t = common::makeControl<QTreeWidget>(parent, QStringLiteral("Artikel"));
    t->setColumnCount(7);
    t->setHeaderLabels({QStringLiteral("Pos"), QStringLiteral("LagerNr"), QStringLiteral("ArtikelNr"),
                        QStringLiteral("Stck"), QStringLiteral("Beschreibung"), QStringLiteral("Einzelpreis"),
                        QStringLiteral("Gesamtpreis")});
    t->setRootIsDecorated(false);
    // Lets the tree skip measuring each row, which is valid only while all rows have the same
    // height.
    t->setUniformRowHeights(true);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    common::spaltenBreiten(t,
                           {QStringLiteral("000"), QStringLiteral("#00000"), QStringLiteral("ABC00000"),
                            QStringLiteral("00000"),
                            QStringLiteral("Notebook 15,6 Zoll mit Tasche und Maus, Seriennummer 00000"),
                            QStringLiteral("000000,00"), QStringLiteral("*000000,00")},
                           {4});
    return t;
}

} // namespace

ABRGvorschau::ABRGvorschau() {
    setObjectName(QStringLiteral("ABRGvorschau"));
}

void ABRGvorschau::buildControls() {
    setWindowTitle(QStringLiteral("Belegvorschau"));
    menuBar = common::makeControl<QMenuBar>(this, QStringLiteral("menuBar"));
    Ok = menuBar->addAction(QStringLiteral("OK"));
    Ok->setObjectName(QStringLiteral("Ok"));

    ABRGtext = common::makeControl<platform::RichTextBox>(this, QStringLiteral("ABRGtext"));
    ABRGBetrag = common::makeControl<platform::RichTextBox>(this, QStringLiteral("ABRGBetrag"));
    ABRGZusatz = common::makeControl<platform::RichTextBox>(this, QStringLiteral("ABRGZusatz"));
    for (platform::RichTextBox* r : {ABRGtext.data(), ABRGBetrag.data(), ABRGZusatz.data()})
        r->setReadOnly(true);
    Artikel = positionsliste(this);
    Label1 = common::makeControl<QLabel>(this, QStringLiteral("Label1"), QStringLiteral("Gesamt: "));
    Label2 = common::makeControl<QLabel>(this, QStringLiteral("Label2"), QStringLiteral("MWST: "));
    Label4 = common::makeControl<QLabel>(this, QStringLiteral("Label4"), QStringLiteral("MWST2: "));
    Label3 = common::makeControl<QLabel>(this, QStringLiteral("Label3"), QStringLiteral("Betrag: "));
    Command1 =
        common::makeControl<QPushButton>(this, QStringLiteral("Command1"), QStringLiteral("Beleg drucken"));
    Command3 = common::makeControl<QPushButton>(this, QStringLiteral("Command3"),
                                                QStringLiteral("Beleg bearbeiten"));
    Command4 = common::makeControl<QPushButton>(this, QStringLiteral("Command4"), QStringLiteral("Notizen"));
    Command2 = common::makeControl<QPushButton>(this, QStringLiteral("Command2"), QStringLiteral("Beenden"));
    for (QPushButton* b : {Command1.data(), Command3.data(), Command4.data()})
        common::platzHalten(b);
    StatusBar1 = new common::Statusleiste(this, common::Statusleiste::Anordnung::LeerDatumZeit);

    // The amount labels stand one text line apart, each beside one line of the amounts.
    const int zeile = ABRGBetrag->fontMetrics().lineSpacing();
    auto* labels = new QVBoxLayout;
    labels->setSpacing(0);
    // The top margin equals the frame plus the inner margin of the amounts box, so that the first
    // label starts level with the first line of text.
    labels->setContentsMargins(0, ABRGBetrag->frameWidth() + int(ABRGBetrag->document()->documentMargin()), 0,
                               0);
    // The order on screen is Label1, Label2, Label4, Label3: total, first and second tax, final
    // amount. It has to match the order of the lines in the amounts text.
    for (QLabel* l : {Label1.data(), Label2.data(), Label4.data(), Label3.data()}) {
        l->setFixedHeight(zeile);
        labels->addWidget(l);
    }
    // Takes up the spare height below, so the four labels keep their line spacing.
    labels->addStretch();
    ABRGBetrag->setFixedWidth(ABRGBetrag->fontMetrics().horizontalAdvance(QStringLiteral("0000000,00")) + 30);
    // Room for five lines plus frame and margin above and below. With lines of 16 pixels, a frame
    // of 1 and a margin of 4 this makes 80 + 2 + 8 = 90.
    ABRGBetrag->setFixedHeight(5 * zeile + 2 * ABRGBetrag->frameWidth() +
                               2 * int(ABRGBetrag->document()->documentMargin()));
    ABRGZusatz->setFixedHeight(ABRGBetrag->height());
    ABRGtext->setMinimumHeight(13 * zeile);

    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar);
    root->addWidget(ABRGtext, 2);
    root->addWidget(Artikel, 3);
    auto* unten = new QHBoxLayout;
    unten->addWidget(ABRGZusatz, 1);
    unten->addLayout(labels);
    unten->addWidget(ABRGBetrag);
    root->addLayout(unten);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(Command1);
    knoepfe->addWidget(Command3);
    knoepfe->addWidget(Command4);
    knoepfe->addStretch();
    knoepfe->addWidget(Command2);
    root->addLayout(knoepfe);
    root->addWidget(StatusBar1);
    // The window starts with at least 980 by 760 pixels, and larger if the layout asks for it.
    resize(std::max(sizeHint().width(), 980), std::max(sizeHint().height(), 760));

    connect(Command1, &QPushButton::clicked, this, &ABRGvorschau::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &ABRGvorschau::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &ABRGvorschau::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &ABRGvorschau::Command4_Click);
    connect(Ok, &QAction::triggered, this, &ABRGvorschau::Ok_Click);
}

// Runs while the window loads and so needs VorschauBeleg set beforehand. An empty key hides the
// print button, and enabling it undoes the lock a failed reprint may have left.
void ABRGvorschau::Form_Load() {
    Command1->setVisible(!VorschauBeleg.isEmpty());
    Command1->setEnabled(true);
}

// Clears what belongs to the opener, so the next opening cannot act on the former document.
void ABRGvorschau::Form_Unload(bool&) {
    VorschauBeleg.clear();
    KDName.clear();
    bearbeitbar_.reset();
}

// The status bar exists only once the controls are built; before that the text is dropped, and
// statusText returns an empty string.
void ABRGvorschau::setStatus(const QString& text) {
    if (StatusBar1)
        StatusBar1->setStatus(text);
}

QString ABRGvorschau::statusText() const {
    return StatusBar1 ? StatusBar1->status() : QString();
}

void ABRGvorschau::Oeffnen(const Oeffnung& o, const belege::suche::Vorschau& inhalt) {
    // Comes first because Form_Unload clears the very fields set below. If the window refuses to
    // unload, the old preview stays as it is and the new document is not shown.
    if (!Unload())
        return;
    // Before the load, whose handler offers "Beleg drucken" by the key.
    VorschauBeleg = o.beleg;
    KDName = o.kunde;
    // From RG0150/2007 the prefix RG gives the kind and the rest, 0150/2007, the number. If
    // editing is not wanted or the prefix is unknown, bearbeitbar_ stays empty and the edit button
    // hidden.
    if (const auto typ = belege::typAusKuerzel(o.beleg.left(2)); o.bearbeiten && typ)
        bearbeitbar_ = Bearbeitbar{*typ, o.beleg.mid(2), o.art};
    if (o.neben)
        ShowNeben(o.neben);
    else
        Show();
    // The window may not be loaded after the show call, and then there are no controls to fill.
    if (!isFormLoaded())
        return;
    const bool gespeichert = !o.beleg.isEmpty();
    Command1->setVisible(gespeichert);
    Command1->setEnabled(gespeichert);
    // The button follows the stored target, so it is visible only when Command3_Click has
    // something to work with.
    Command3->setVisible(bearbeitbar_.has_value());
    // Notes need a stored document as well as the opener's wish, because the notes window is
    // opened by number.
    Command4->setVisible(o.notizen && gespeichert);
    inhaltSchreiben(inhalt);
    Command2->setFocus();
}

void ABRGvorschau::inhaltSchreiben(const belege::suche::Vorschau& v) {
    ABRGtext->setPlainText(v.kopf);
    ABRGBetrag->setPlainText(v.betraege);
    // Right alignment belongs to the paragraphs, so it is applied over the whole document after
    // the text has created them.
    QTextCursor c(ABRGBetrag->document());
    c.select(QTextCursor::Document);
    QTextBlockFormat rechts;
    rechts.setAlignment(Qt::AlignRight);
    c.mergeBlockFormat(rechts);
    ABRGZusatz->setPlainText(v.zusatz);
    // Removes and deletes the old rows, so repeated writing does not pile up positions.
    Artikel->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(v.zeilen.size()));
    for (const QStringList& z : v.zeilen) {
        auto* item = new QTreeWidgetItem(z);
        // Columns 3, 5 and 6 are quantity, unit price and total price, set flush right so that the
        // figures line up.
        for (int c : {3, 5, 6})
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    Artikel->addTopLevelItems(items);
}

// Runs the reprint and turns its result into a message, a status text and the state of the button.
// After a print or a cancelled dialog the button stays usable; in the other three cases it is
// locked until the preview is opened again, since the user is sent to the editor instead.
void ABRGvorschau::Command1_Click() {
    // The reprint's progress shows here, in the window whose document prints.
    const platform::Arbeitsstatus status([this](const QString& t) { setStatus(t); });
    // The stored key itself changes to the file form, RG0150/2007 to RG0150-2007. A second click
    // changes nothing more, and the notes handler converts the key in the same way.
    VorschauBeleg = belege::suche::dateikennung(VorschauBeleg);
    QString grund;
    // The printer dialog is passed as a function, so it appears only after files were found and
    // accepted.
    const auto lage = belege::suche::belegNachdrucken(
        VorschauBeleg, B::Sortieren, [this] { return platform::dialogs().printDialog(1, this); },
        [this](const QString& t) { setStatus(t); }, &grund);
    switch (lage) {
    // Nothing to set here: belegNachdrucken has already reported the finished print through the
    // status function.
    case Nachdrucklage::Gedruckt:
        break;
    case Nachdrucklage::Ungueltig:
        // grund is filled in exactly this case and names the files concerned.
        platform::MsgBox(grund + QLatin1Char('\n') + kBearbeitenHinweis);
        Command1->setEnabled(false);
        setStatus(QStringLiteral("Kein Word-Dokument des gespeicherten Belegs gefunden. Druckvorgang "
                                 "abgebrochen!"));
        break;
    case Nachdrucklage::KeineDatei:
        platform::MsgBox(QStringLiteral("Es wurde kein Word-Dokument im Belegeordner gefunden!\n") +
                         kBearbeitenHinweis);
        Command1->setEnabled(false);
        setStatus(QStringLiteral("Kein Word-Dokument gefunden. Druckvorgang abgebrochen!"));
        break;
    case Nachdrucklage::Abgebrochen:
        setStatus(QStringLiteral("Druckvorgang abgebrochen!"));
        break;
    case Nachdrucklage::Fehler:
        platform::MsgBox(QStringLiteral("Word-Dokument konnte nicht geöffnet werden.\n") +
                         kBearbeitenHinweis);
        Command1->setEnabled(false);
        setStatus(QStringLiteral("Probleme beim Drucken aufgetreten! - Druckvorgang abgebrochen!"));
        break;
    }
}

void ABRGvorschau::Command3_Click() {
    // Works on a copy because opening the editor could lead to this window being unloaded, which
    // resets the member; the number is handed on by reference and must outlast the call.
    const auto beleg = bearbeitbar_;
    if (!beleg)
        return;
    const auto ergebnis = ABRGsuche::BelegBearbeiten(beleg->typ, beleg->nummer, beleg->art);
    // Once the editor took the document (or it is no longer stored) the search has done its work.
    // The preview stays with what it shows, to print it again or read its notes.
    if (ergebnis != ABRGsuche::Bearbeitung::Abgelehnt)
        forms::unload<ABRGsuche>();
}

void ABRGvorschau::Command4_Click() {
    VorschauBeleg = belege::suche::dateikennung(VorschauBeleg);
    // The last nine characters leave out the two letters of the kind: AB0012-2008 gives 0012-2008.
    Notizform::FuerBelegOeffnen(VorschauBeleg.right(9), KDName, this);
}

void ABRGvorschau::Command2_Click() {
    Unload();
}

// The menu entry does the same as the "Beenden" button; both go through Unload and so clear the
// stored document.
void ABRGvorschau::Ok_Click() {
    Unload();
}
