/*
 * Shows a customer's documents in a grid of four lists, one per kind, with totals and a preview
 * button under each. buildControls() makes the controls; HistorieZeigen() fills them and can be
 * called again while the window is open, replacing what stood there. A number from 0 to 3 ties the
 * parts together: it picks the list, its labels, its click flag, its sort direction and the kind
 * in kArten. Previews by button and by double click both go through vorschau(), which reads the
 * customer's name back from the window title.
 */
#include "kundenhistorie/ui/kundenhistorie_form.h"

#include "belege/suche/ui/abrgvorschau.h"
#include "common/toolbase.h"
#include "common/ui/widgets.h"
#include "kundenhistorie/ui/historienbefehle.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

using kundenhistorie::Historienteil;

Kundenhistorie_Form::Kundenhistorie_Form() {
    setObjectName(QStringLiteral("Kundenhistorie_Form"));
}

void Kundenhistorie_Form::buildControls() {
    setWindowTitle(QStringLiteral("Kundenhistorie"));
    // These arrays run in parallel and must keep the order of kArten, since position i later
    // selects the kind to preview: position 1 is RGSuchergebnis, RGNetto, RGBrutto and Command2.
    const char* namen[] = {"ABSuchergebnis", "RGSuchergebnis", "LSSuchergebnis", "GSSuchergebnis"};
    const char* abschnitte[] = {"Angebote:", "Rechnungen:", "Lieferscheine:", "Gutschriften:"};
    QPointer<QTreeWidget>* listen[] = {&ABSuchergebnis, &RGSuchergebnis, &LSSuchergebnis, &GSSuchergebnis};
    QPointer<QLabel>* netto[] = {&ABNetto, &RGNetto, &LSNetto, &GSNetto};
    QPointer<QLabel>* brutto[] = {&ABBrutto, &RGBrutto, &LSBrutto, &GSBrutto};
    QPointer<QPushButton>* knoepfe[] = {&Command1, &Command2, &Command3, &Command4};
    const char* kuerzel[] = {"AB", "RG", "LS", "GS"};

    Suchzeitraum = common::makeControl<QLabel>(this, "Suchzeitraum", QString());
    CancelButton = common::makeControl<QPushButton>(this, "CancelButton", QStringLiteral("Beenden"));
    auto* root = new QVBoxLayout(this);
    auto* kopf = new QHBoxLayout;
    kopf->addWidget(Suchzeitraum, 1);
    kopf->addWidget(CancelButton);
    root->addLayout(kopf);
    auto* gitter = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        auto* t = common::makeControl<QTreeWidget>(this, namen[i]);
        t->setColumnCount(4);
        t->setHeaderLabels({"Beleg Nr.", "Datum", "Betrag Netto", "Betrag Brutto"});
        t->setRootIsDecorated(false);
        t->setUniformRowHeights(true);
        t->setSelectionMode(QAbstractItemView::SingleSelection);
        t->header()->setSectionsClickable(true);
        // The sample texts set the column widths, so a longer number or amount format needs a
        // longer sample here.
        common::spaltenBreiten(t, {QStringLiteral("0000/0000"), QStringLiteral("00.00.0000"),
                                   QStringLiteral("000.000,00"), QStringLiteral("000.000,00")});
        t->setMinimumHeight(8 * t->fontMetrics().height());
        *listen[i] = t;
        *netto[i] = common::makeControl<QLabel>(this, QStringLiteral("%1Netto").arg(kuerzel[i]),
                                                QStringLiteral("0,00"));
        *brutto[i] = common::makeControl<QLabel>(this, QStringLiteral("%1Brutto").arg(kuerzel[i]),
                                                 QStringLiteral("0,00"));
        for (QLabel* l : {netto[i]->data(), brutto[i]->data()}) {
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("0000000,00")) + 8);
        }
        *knoepfe[i] = common::makeControl<QPushButton>(this, QStringLiteral("Command%1").arg(i + 1),
                                                       QStringLiteral("Vorschau"));

        auto* teil = new QVBoxLayout;
        teil->addWidget(new QLabel(QString::fromUtf8(abschnitte[i]), this));
        teil->addWidget(t, 1);
        auto* summen = new QHBoxLayout;
        summen->addWidget(*knoepfe[i]);
        summen->addStretch();
        summen->addWidget(new QLabel(QStringLiteral("Gesamt:"), this));
        summen->addWidget(*netto[i]);
        summen->addWidget(*brutto[i]);
        teil->addLayout(summen);
        // i / 2 is the row and i % 2 the column, so list 2 stands at row 1, column 0, under list
        // 0.
        gitter->addLayout(teil, i / 2, i % 2);

        connect(t, &QTreeWidget::itemClicked, this, [this, i] { auswahl(i) = true; });
        // The flag is set here as well, because vorschau() returns at once without it.
        connect(t, &QTreeWidget::itemDoubleClicked, this, [this, i] {
            auswahl(i) = true;
            vorschau(i);
        });
        connect(t->header(), &QHeaderView::sectionClicked, this, [this, i](int k) { ColumnClick(i, k); });
    }
    root->addLayout(gitter, 1);
    resize(std::max(sizeHint().width(), 900), std::max(sizeHint().height(), 640));

    connect(Command1, &QPushButton::clicked, this, &Kundenhistorie_Form::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Kundenhistorie_Form::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Kundenhistorie_Form::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Kundenhistorie_Form::Command4_Click);
    connect(CancelButton, &QPushButton::clicked, this, &Kundenhistorie_Form::CancelButton_Click);
}

// Gives null for a number outside 0 to 3, and also when the widget is gone, as its QPointer is
// then null.
QTreeWidget* Kundenhistorie_Form::liste(int art) const {
    const QPointer<QTreeWidget> l[] = {ABSuchergebnis, RGSuchergebnis, LSSuchergebnis, GSSuchergebnis};
    return art >= 0 && art < 4 ? l[art].data() : nullptr;
}

// Returns a reference, so that callers can set the flag through it. The number is not checked
// here: `art` must be 0 to 3.
bool& Kundenhistorie_Form::auswahl(int art) {
    bool* f[] = {&ABSuchergebnis_Auswahl, &RGSuchergebnis_Auswahl, &LSSuchergebnis_Auswahl,
                 &GSSuchergebnis_Auswahl};
    return *f[art];
}

void Kundenhistorie_Form::HistorieZeigen(const QString& kdName, const QDate& von, const QDate& bis,
                                         const std::array<std::optional<Historienteil>, 4>& teile) {
    // Loading comes first, because the labels and lists written below are created in
    // buildControls().
    ensureLoaded();
    setWindowTitle(QStringLiteral("Kundenhistorie für ") + kdName);
    common::titelPlatz(this);
    Show();
    Suchzeitraum->setText(kundenhistorie::suchzeitraumText(von, bis));
    const QPointer<QLabel> netto[] = {ABNetto, RGNetto, LSNetto, GSNetto};
    const QPointer<QLabel> brutto[] = {ABBrutto, RGBrutto, LSBrutto, GSBrutto};
    for (int i = 0; i < 4; ++i) {
        QTreeWidget* t = liste(i);
        // List and totals are reset before the check below, so a kind not chosen this time shows
        // nothing of an earlier call.
        t->clear();
        netto[i]->setText(QStringLiteral("0,00"));
        brutto[i]->setText(QStringLiteral("0,00"));
        if (!teile[i])
            continue;
        // Rows stand in table order (newest first), also in a list sorted before.
        t->setSortingEnabled(false);
        for (const auto& z : teile[i]->zeilen) {
            auto* item = new QTreeWidgetItem(t);
            item->setText(0, z.nummer);
            item->setText(1, z.datum);
            // Without amounts, columns 2 and 3 stay blank instead of showing a zero.
            if (z.mitBetraegen) {
                item->setText(2, z.netto);
                item->setText(3, z.brutto);
            }
        }
        netto[i]->setText(teile[i]->netto);
        brutto[i]->setText(teile[i]->brutto);
    }
}

void Kundenhistorie_Form::ColumnClick(int art, int k) {
    QTreeWidget* t = liste(art);
    if (!t || k < 0 || k > 3)
        return;
    // The direction flag belongs to the list, not to the column: after a click that sorted column
    // 0 ascending, the next click sorts descending, whichever column it hits.
    t->sortItems(k, sortiert_[art] ? Qt::DescendingOrder : Qt::AscendingOrder);
    sortiert_[art] = !sortiert_[art];
}

void Kundenhistorie_Form::vorschau(int art) {
    // The flag tells that a row was clicked at some time. HistorieZeigen() empties the list
    // without clearing the flag, so the selection is checked as well.
    if (!auswahl(art))
        return;
    QTreeWidget* t = liste(art);
    // Only a row the user has selected is previewed.
    const QList<QTreeWidgetItem*> gewaehlt = t ? t->selectedItems() : QList<QTreeWidgetItem*>();
    // With nothing selected the preview is closed, so that it does not go on showing a document
    // chosen earlier.
    if (gewaehlt.isEmpty()) {
        forms::unload<ABRGvorschau>();
        return;
    }
    const QString nummer = kundenhistorie::nummerAusHistorienzeile(gewaehlt.first()->text(0));
    // The name starts at the title's third word: "Kundenhistorie für Beispiel GmbH" gives
    // "Beispiel GmbH". The title set in HistorieZeigen() must therefore keep exactly two words
    // before the name.
    QString name = GetWordsFrom(windowTitle(), 3);
    if (name.startsWith(QLatin1Char(' ')))
        name.remove(0, 1);
    if (nummer.isEmpty()) {
        forms::unload<ABRGvorschau>();
        return;
    }
    kundenhistorie::BelegVorschau(kundenhistorie::kArten[art], nummer, name);
}

void Kundenhistorie_Form::Command1_Click() {
    vorschau(0);
}
void Kundenhistorie_Form::Command2_Click() {
    vorschau(1);
}
void Kundenhistorie_Form::Command3_Click() {
    vorschau(2);
}
void Kundenhistorie_Form::Command4_Click() {
    vorschau(3);
}

void Kundenhistorie_Form::CancelButton_Click() {
    Unload();
}
