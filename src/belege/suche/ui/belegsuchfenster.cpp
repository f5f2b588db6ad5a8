/*
 * Supplies the common parts of a document search window as building blocks, while the deriving
 * window implements the search and the button handlers. The window calls the building methods
 * first and fertigstellen last, because that one connects the controls the others created. A
 * search passes through sucheBeginnen, ergebnisZeigen and sucheBeendet, which share the result
 * list and the status bar. A clicked row is then fetched with gewaehlteZeile and can go on to
 * vorschauZeigen, or to the editor once editorFrei agrees. ABRGauswahl and the sort state in
 * sortiert_ and sortSpalte_ connect these steps.
 */
#include "belege/suche/ui/belegsuchfenster.h"

#include "belege/editor/ui/abrgform.h"
#include "belege/suche/belegsuche.h"
#include "belege/suche/ui/abrgvorschau.h"
#include "belege/suche/vorschau.h"
#include "common/belegwerk_ctrl.h"
#include "common/ui/bereitsgeoeffnet.h"
#include "common/ui/widgets.h"
#include "common/ui/zeilenliste.h"
#include "platform/dialogs.h"

#include <QButtonGroup>
#include <QHeaderView>
#include <QStyledItemDelegate>

namespace B = Belegwerk_Ctrl;

namespace belege::suche {

namespace {

// One delegate for the columns that stand right instead of an alignment on every cell of
// thousands of rows.
class RechtsbuendigDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base class fills the option from the model, alignment included, so it has to run first
    // or it would overwrite the value set here.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
};

} // namespace

// The controls are only created and sized here; placing them in a layout is left to the deriving
// window.
void Belegsuchfenster::suchfelderBauen(const QString& nummerText, const QString& listenText) {
    menuBar = common::makeControl<QMenuBar>(this, QStringLiteral("menuBar"));
    Label1 = common::makeControl<QLabel>(this, QStringLiteral("Label1"), nummerText);
    Label2 = common::makeControl<QLabel>(this, QStringLiteral("Label2"), QStringLiteral("oder"));
    Label3 = common::makeControl<QLabel>(this, QStringLiteral("Label3"), QStringLiteral("Suchtext:"));
    Label4 = common::makeControl<QLabel>(this, QStringLiteral("Label4"), QStringLiteral("Anzeigen:"));
    Label5 = common::makeControl<QLabel>(this, QStringLiteral("Label5"), listenText);
    ABRGnummer = common::makeControl<QLineEdit>(this, QStringLiteral("ABRGnummer"));
    Suchtext = common::makeControl<QLineEdit>(this, QStringLiteral("Suchtext"));
    common::breiteFuer(ABRGnummer, QStringLiteral("0000/0000"));
    common::breiteFuer(Suchtext, QStringLiteral("Bäckerei Müller Feinkost GmbH"));
}

// Buttons in `davor` come first in arten_, and with one of them it holds five. All of them get
// ArtButton_Click in fertigstellen, but artDerKnoepfe knows only the four made here.
void Belegsuchfenster::artenBauen(std::initializer_list<QRadioButton*> davor) {
    AngeboteButton =
        common::makeControl<QRadioButton>(this, QStringLiteral("AngeboteButton"), QStringLiteral("Angebote"));
    RechnungenButton = common::makeControl<QRadioButton>(this, QStringLiteral("RechnungenButton"),
                                                         QStringLiteral("Rechnungen"));
    LieferscheinButton = common::makeControl<QRadioButton>(this, QStringLiteral("LieferscheinButton"),
                                                           QStringLiteral("Lieferscheine"));
    GutschriftenButton = common::makeControl<QRadioButton>(this, QStringLiteral("GutschriftenButton"),
                                                           QStringLiteral("Gutschriften"));
    arten_.assign(davor.begin(), davor.end());
    arten_.insert(arten_.end(), {AngeboteButton, RechnungenButton, LieferscheinButton, GutschriftenButton});
    // The group belongs to the first button, which is AngeboteButton when `davor` is empty.
    auto* gruppe = new QButtonGroup(arten_.front());
    for (QRadioButton* r : arten_)
        gruppe->addButton(r);

    Command1 = common::makeControl<QPushButton>(this, QStringLiteral("Command1"), QStringLiteral("Suchen"));
    // Wide enough for its second caption from the start.
    Command1->setMinimumWidth(Command1->fontMetrics().horizontalAdvance(QStringLiteral("Neue Suche")) + 24);
}

void Belegsuchfenster::ergebnislisteBauen(const QStringList& spalten, const QStringList& breiteste,
                                          int rechtsAb, int zeilen, std::initializer_list<int> textspalten) {
    Suchergebnis = common::listeMitZeilen(this, QStringLiteral("Suchergebnis"), {});
    Suchergebnis->setColumnCount(int(spalten.size()));
    Suchergebnis->setHeaderLabels(spalten);
    // A view does not take ownership of its delegate, so the list is made its parent. One instance
    // serves all the right-hand columns.
    auto* rechts = new RechtsbuendigDelegate(Suchergebnis);
    // With six columns and `rechtsAb` 4, columns 4 and 5 stand right; a value of 6 leaves all of
    // them as they are. The header is not drawn by the delegate and needs its own alignment.
    for (int k = rechtsAb; k < Suchergebnis->columnCount(); ++k) {
        Suchergebnis->headerItem()->setTextAlignment(k, Qt::AlignRight | Qt::AlignVCenter);
        Suchergebnis->setItemDelegateForColumn(k, rechts);
    }
    Suchergebnis->setRootIsDecorated(false);
    // The view may then take one row's height for all instead of measuring thousands, which
    // requires that no row is taller than the others.
    Suchergebnis->setUniformRowHeights(true);
    Suchergebnis->setSelectionMode(QAbstractItemView::SingleSelection);
    // Without this the header emits no sectionClicked, and Suchergebnis_ColumnClick would not run.
    Suchergebnis->header()->setSectionsClickable(true);
    common::spaltenBreiten(Suchergebnis, breiteste, textspalten);
    Suchergebnis->setMinimumHeight(zeilen * Suchergebnis->fontMetrics().height());
}

// Command3, Command4 and StatusBar1 are not created by the building methods here, so the deriving
// window must have made them before this call.
void Belegsuchfenster::fertigstellen(QVBoxLayout* fenster, int hoehe) {
    fenster->addWidget(StatusBar1);
    // The size hint is read after the status bar has joined the layout. A hint of 1280 by 600 with
    // `hoehe` 700 gives 1280 by 700.
    resize(std::max(sizeHint().width(), 1100), std::max(sizeHint().height(), hoehe));

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    for (QRadioButton* r : arten_)
        connect(r, &QRadioButton::clicked, this, [this] { ArtButton_Click(); });
    connect(Suchergebnis, &QTreeWidget::itemClicked, this, [this] { Suchergebnis_Click(); });
    // A double click delivers an ordinary click first, so Suchergebnis_Click has already run when
    // this handler starts.
    connect(Suchergebnis, &QTreeWidget::itemDoubleClicked, this, [this] { Suchergebnis_DblClick(); });
    connect(Suchergebnis->header(), &QHeaderView::sectionClicked, this,
            [this](int k) { Suchergebnis_ColumnClick(k); });
    for (QLineEdit* e : {ABRGnummer.data(), Suchtext.data()})
        common::FocusWatcher::onEnter(e, [this] {
            Command1_Click();
            return true;
        });
}

void Belegsuchfenster::setStatus(const QString& text) {
    common::statusSetzen(StatusBar1, text);
}

QString Belegsuchfenster::statusText() const {
    return common::statusVon(StatusBar1);
}

// Clearing deletes the row items, so a pointer obtained from aktuelleZeile must not be kept across
// a new search.
void Belegsuchfenster::sucheBeginnen() {
    Suchergebnis->clear();
    setStatus(QStringLiteral("Suche...."));
}

// The list takes ownership of the items. After a descending header click sortiert_ is false, and
// new rows stay in the order they were passed in.
void Belegsuchfenster::ergebnisZeigen(const QList<QTreeWidgetItem*>& zeilen) {
    Suchergebnis->addTopLevelItems(zeilen);
    if (sortiert_)
        Suchergebnis->sortItems(sortSpalte_, Qt::AscendingOrder);
}

// The boxes are emptied here, so a search has to read its number and text before this call.
void Belegsuchfenster::sucheBeendet() {
    Command1->setText(QStringLiteral("Neue Suche"));
    ABRGnummer->clear();
    Suchtext->clear();
    setStatus(QStringLiteral("Suche beendet!"));
}

// The direction alternates across the whole list, not per column: a first click on column 2 sorts
// ascending, and a following click on column 4 sorts descending.
void Belegsuchfenster::Suchergebnis_ColumnClick(int k) {
    if (!Suchergebnis || k < 0 || k >= Suchergebnis->columnCount())
        return;
    sortSpalte_ = k;
    Suchergebnis->sortItems(k, sortiert_ ? Qt::DescendingOrder : Qt::AscendingOrder);
    sortiert_ = !sortiert_;
}

// ABRGauswahl must be set before Command4_Click, because gewaehlteZeile returns no row without it.
void Belegsuchfenster::Suchergebnis_DblClick() {
    ABRGauswahl = true;
    setStatus(QStringLiteral("Vorschau"));
    Command4_Click();
}

// A child item has no top-level index (-1) and counts as no row. The list keeps ownership of the
// returned item.
QTreeWidgetItem* Belegsuchfenster::aktuelleZeile() const {
    if (!Suchergebnis)
        return nullptr;
    QTreeWidgetItem* item = Suchergebnis->currentItem();
    return item && Suchergebnis->indexOfTopLevelItem(item) >= 0 ? item : nullptr;
}

// The preview is closed even when no row is returned. A list can have a current row without a
// click, for instance through the keyboard, so ABRGauswahl is asked as well.
QTreeWidgetItem* Belegsuchfenster::gewaehlteZeile() {
    forms::unload<ABRGvorschau>();
    return ABRGauswahl ? aktuelleZeile() : nullptr;
}

// The buttons share an exclusive group, so at most one of the four matches and their order here
// does not matter.
std::optional<Belegtyp> Belegsuchfenster::artDerKnoepfe() const {
    const std::pair<QRadioButton*, Belegtyp> knoepfe[] = {{AngeboteButton, Belegtyp::Angebot},
                                                          {RechnungenButton, Belegtyp::Rechnung},
                                                          {LieferscheinButton, Belegtyp::Lieferschein},
                                                          {GutschriftenButton, Belegtyp::Gutschrift}};
    for (const auto& [knopf, typ] : knoepfe)
        if (knopf && knopf->isChecked())
            return typ;
    return std::nullopt;
}

void Belegsuchfenster::vorschauZeigen(Belegtyp typ, const QString& nummer, const QString& kunde,
                                      std::optional<Satzart> bearbeiten) {
    // The rows are read from the table anew on each call, not taken from the result list.
    const QStringList zeilen = zeilenMitNummer(belegtabelleBytes(B::DBPath, typ), nummer);
    ABRGvorschau::Oeffnung o;
    o.beleg = typdaten(typ).kuerzel + nummer;
    o.kunde = kunde;
    o.bearbeiten = bearbeiten.has_value();
    // Without a row kind art falls back to Satzart::Beleg, while bearbeiten is false in that case.
    o.art = bearbeiten.value_or(Satzart::Beleg);
    o.notizen = typ == Belegtyp::Angebot;
    forms::get<ABRGvorschau>().Oeffnen(o, vorschauFuellen(zeilen, nummer, typ == Belegtyp::Rechnung));
}

// The result of the unload is passed on, so a hidden editor that does not go also stops the
// caller.
bool Belegsuchfenster::editorFrei() {
    if (forms::isVisible<ABRGForm>()) {
        common::bereitsGeoeffnet(QStringLiteral("Das Fenster zum Belege schreiben ist bereits geöffnet!"),
                                 &forms::get<ABRGForm>());
        return false;
    }
    // A hidden editor is built afresh with the rows the document needs.
    return forms::unload<ABRGForm>();
}

} // namespace belege::suche
