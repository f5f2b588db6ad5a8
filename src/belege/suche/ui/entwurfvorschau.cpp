/*
 * Builds the read-only preview window and fills it from one draft file. EntwurfAnzeigen resolves
 * the key to a file, has entwurfVorschau turn its text into header, amounts, extra texts and rows,
 * and puts these into the controls that buildControls created. The key stays in schluessel_ until
 * the window unloads. Take-over and both ways of deleting hand that key to Entwurfdialog or the
 * deleting function, and do nothing while it is empty. Printing uses the header box alone and
 * needs no key.
 */
#include "belege/suche/ui/entwurfvorschau.h"

#include "belege/editor/entwurf.h"
#include "belege/suche/ui/entwurfdialog.h"
#include "belege/suche/vorschau.h"
#include "common/belegwerk_ctrl.h"
#include "common/ui/widgets.h"
#include "platform/dialogs.h"
#include "platform/printjob.h"
#include "platform/textfile.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QVBoxLayout>

namespace B = Belegwerk_Ctrl;

Entwurfvorschau::Entwurfvorschau() {
    setObjectName(QStringLiteral("Entwurfvorschau"));
}

void Entwurfvorschau::buildControls() {
    setWindowTitle(QStringLiteral("Vorschau"));
    menuBar = common::makeControl<QMenuBar>(this, QStringLiteral("menuBar"));
    Datenübernahme = menuBar->addAction(QStringLiteral("Daten übernehmen"));
    Datenübernahme->setObjectName(QStringLiteral("Datenübernahme"));
    Enwurflöschen = menuBar->addAction(QStringLiteral("Entwurf löschen"));
    Enwurflöschen->setObjectName(QStringLiteral("Enwurflöschen"));
    Drucken = menuBar->addAction(QStringLiteral("Drucken"));
    Drucken->setObjectName(QStringLiteral("Drucken"));

    // The three text boxes and the table are filled by EntwurfAnzeigen alone; read-only still lets
    // the user select text, which Drucken_Click relies on to print a selection.
    Entwurftext = common::makeControl<platform::RichTextBox>(this, QStringLiteral("Entwurftext"));
    EntwurfBetrag = common::makeControl<platform::RichTextBox>(this, QStringLiteral("EntwurfBetrag"));
    EntwurfZusatz = common::makeControl<platform::RichTextBox>(this, QStringLiteral("EntwurfZusatz"));
    for (platform::RichTextBox* r : {Entwurftext.data(), EntwurfBetrag.data(), EntwurfZusatz.data()})
        r->setReadOnly(true);
    Artikel = common::makeControl<QTreeWidget>(this, QStringLiteral("Artikel"));
    Artikel->setColumnCount(7);
    // The order of the captions is that of the strings in each Vorschau row, which EntwurfAnzeigen
    // passes unchanged to QTreeWidgetItem. Moving a column means changing both, as well as the
    // right-aligned indexes 3, 5 and 6 there.
    Artikel->setHeaderLabels({QStringLiteral("Pos"), QStringLiteral("LagerNr"), QStringLiteral("ArtNr."),
                              QStringLiteral("Stck"), QStringLiteral("Beschreibung"),
                              QStringLiteral("Einzelpreis"), QStringLiteral("Gesamtpreis")});
    Artikel->setRootIsDecorated(false);
    Artikel->setUniformRowHeights(true);
    common::spaltenBreiten(Artikel,
                           {QStringLiteral("000"), QStringLiteral("#00000"), QStringLiteral("ABC00000"),
                            QStringLiteral("00000"),
                            QStringLiteral("Notebook 15,6 Zoll mit Tasche und Maus, Seriennummer 00000"),
                            QStringLiteral("000000,00"), QStringLiteral("*000000,00")},
                           {4});
    Label1 = common::makeControl<QLabel>(this, QStringLiteral("Label1"), QStringLiteral("Gesamt: "));
    Label2 = common::makeControl<QLabel>(this, QStringLiteral("Label2"), QStringLiteral("MWST: "));
    Label4 = common::makeControl<QLabel>(this, QStringLiteral("Label4"), QStringLiteral("MWST2: "));
    Label3 = common::makeControl<QLabel>(this, QStringLiteral("Label3"), QStringLiteral("Betrag: "));
    Command1 = common::makeControl<QPushButton>(this, QStringLiteral("Command1"),
                                                QStringLiteral("Daten übernehmen"));
    Command3 =
        common::makeControl<QPushButton>(this, QStringLiteral("Command3"), QStringLiteral("Entwurf löschen"));
    Command2 = common::makeControl<QPushButton>(this, QStringLiteral("Command2"), QStringLiteral("Beenden"));

    // The captions stand beside the lines of EntwurfBetrag, so each gets exactly the line height
    // of that box's font, with no spacing between them. The top margin repeats the box's frame
    // width and document margin; without it the captions would sit higher than their amounts.
    const int zeile = EntwurfBetrag->fontMetrics().lineSpacing();
    auto* labels = new QVBoxLayout;
    labels->setSpacing(0);
    labels->setContentsMargins(
        0, EntwurfBetrag->frameWidth() + int(EntwurfBetrag->document()->documentMargin()), 0, 0);
    // Label4 comes before Label3 because the amounts arrive in the order Gesamt, MWST, MWST2,
    // Betrag.
    for (QLabel* l : {Label1.data(), Label2.data(), Label4.data(), Label3.data()}) {
        l->setFixedHeight(zeile);
        labels->addWidget(l);
    }
    labels->addStretch();
    EntwurfBetrag->setFixedWidth(
        EntwurfBetrag->fontMetrics().horizontalAdvance(QStringLiteral("0000000,00")) + 30);
    // Five lines for four amounts: the text ends in a line break, which leaves an empty fifth
    // paragraph. Frame and document margin count twice, for top and bottom.
    EntwurfBetrag->setFixedHeight(5 * zeile + 2 * EntwurfBetrag->frameWidth() +
                                  2 * int(EntwurfBetrag->document()->documentMargin()));
    EntwurfZusatz->setFixedHeight(EntwurfBetrag->height());
    Entwurftext->setMinimumHeight(13 * zeile);

    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar);
    root->addWidget(Entwurftext, 2);
    root->addWidget(Artikel, 3);
    auto* unten = new QHBoxLayout;
    unten->addWidget(EntwurfZusatz, 1);
    unten->addLayout(labels);
    unten->addWidget(EntwurfBetrag);
    root->addLayout(unten);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(Command1);
    knoepfe->addWidget(Command3);
    knoepfe->addStretch();
    knoepfe->addWidget(Command2);
    root->addLayout(knoepfe);
    // The size hint may enlarge the window but not take it below 980 by 740.
    resize(std::max(sizeHint().width(), 980), std::max(sizeHint().height(), 740));

    connect(Command1, &QPushButton::clicked, this, &Entwurfvorschau::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Entwurfvorschau::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Entwurfvorschau::Command3_Click);
    // The menu's take-over shares the button's handler, whereas the menu's deletion has its own,
    // which closes the window under a different condition than Command3_Click.
    connect(Datenübernahme, &QAction::triggered, this, &Entwurfvorschau::Command1_Click);
    connect(Enwurflöschen, &QAction::triggered, this, &Entwurfvorschau::Enwurflöschen_Click);
    connect(Drucken, &QAction::triggered, this, &Entwurfvorschau::Drucken_Click);
}

// Without a key the take-over and delete handlers return at once, so a draft shown earlier cannot
// be acted on after unloading.
void Entwurfvorschau::Form_Unload(bool&) {
    schluessel_.clear();
}

// An empty file name counts as empty text. entwurfVorschau then still returns the header's
// captions, with nothing behind them, so the window opens in that case too.
void Entwurfvorschau::EntwurfAnzeigen(const QString& key) {
    const QString datei = belege::entwurfDatei(B::DBPath, key);
    const QString text = datei.isEmpty() ? QString() : platform::readTextFile(datei).text;
    const belege::suche::Vorschau v = belege::suche::entwurfVorschau(text);
    // The control pointers are null until buildControls has run, so the window is shown before any
    // of them is used. The key is set here as well, replacing that of a draft shown before.
    Show();
    schluessel_ = key;
    Entwurftext->setPlainText(v.kopf);
    EntwurfBetrag->setPlainText(v.betraege);
    // Alignment is a property of the paragraphs, so it is applied after the text is in place, and
    // over the whole document so that all the amounts line up on the right.
    QTextCursor c(EntwurfBetrag->document());
    c.select(QTextCursor::Document);
    QTextBlockFormat rechts;
    rechts.setAlignment(Qt::AlignRight);
    c.mergeBlockFormat(rechts);
    EntwurfZusatz->setPlainText(v.zusatz);
    // The window can be reused for another draft; clearing deletes the old rows, and the table
    // takes ownership of the new items when they are added together below.
    Artikel->clear();
    QList<QTreeWidgetItem*> items;
    for (const QStringList& z : v.zeilen) {
        auto* item = new QTreeWidgetItem(z);
        // Quantity, unit price and total price are right-aligned; the other columns keep the
        // default.
        for (int k : {3, 5, 6})
            item->setTextAlignment(k, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    Artikel->addTopLevelItems(items);
}

void Entwurfvorschau::Command1_Click() {
    if (schluessel_.isEmpty())
        return;
    forms::get<Entwurfdialog>().Uebernehmen(schluessel_);
}

void Entwurfvorschau::Command3_Click() {
    if (schluessel_.isEmpty())
        return;
    // The window closes whatever the deletion led to, since no result is looked at here.
    EntwurfLoeschenUndZeigen(schluessel_);
    Unload();
}

void Entwurfvorschau::Enwurflöschen_Click() {
    if (schluessel_.isEmpty())
        return;
    // Here the window stays open, with its key kept, unless Loeschen returns true.
    if (forms::get<Entwurfdialog>().Loeschen(schluessel_, true))
        Unload();
}

void Entwurfvorschau::Command2_Click() {
    // The status is reset only on a drafts dialog that is already loaded; leaving the preview
    // needs no such dialog.
    if (forms::isLoaded<Entwurfdialog>())
        forms::get<Entwurfdialog>().setStatus(QStringLiteral("Status"));
    Unload();
}

void Entwurfvorschau::Drucken_Click() {
    // Read once before the printer dialog opens, so the same choice between selection and full
    // text holds for each copy.
    const bool auswahl = Entwurftext->textCursor().hasSelection();
    const platform::PrintChoice wahl = platform::dialogs().printDialog(1, this);
    if (!wahl.accepted)
        return;
    // The loop below makes the copies, so each job is told to print one. With the chosen number
    // left in, 3 copies would become 3 jobs of 3, or 9 printouts.
    platform::PrintChoice einzeln = wahl;
    einzeln.copies = 1;
    // A copy count of 0 or less still prints once.
    for (int k = 0; k < std::max(1, wahl.copies); ++k) {
        auto job = platform::printing().createJob(einzeln);
        // A job that cannot be created or begun is skipped and the next copy is still tried; end()
        // is called only for a job that has begun.
        if (!job || !job->begin(QStringLiteral("Entwurf")))
            continue;
        Entwurftext->print(*job, auswahl);
        job->end();
    }
}
