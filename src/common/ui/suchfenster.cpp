/*
 * Builds the controls that the search windows have in common and gives their result lists one
 * behaviour. The building methods make buttons, menu and status bar as children of the window
 * passed in and route clicks to the virtual handlers, which each window implements. The free
 * functions set up a list, make its rows, read them back, sort them and ask before a deletion.
 * They share no state: the list, and for sorting the direction flag, come from the caller.
 */
#include "common/ui/suchfenster.h"

#include "common/toolbase.h"
#include "common/ui/widgets.h"
#include "platform/dialogs.h"
#include "platform/widgets/forms.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>

namespace common {

QString Suchfenster::statusText() const {
    return statusVon(StatusBar1);
}

void Suchfenster::setStatus(const QString& text) {
    statusSetzen(StatusBar1, text);
}

void Suchfenster::druckErgebnisZeigen(const Listenergebnis& e) {
    // A failure without a text of its own brings no message box and shows only in the status.
    if (e.art == Listenergebnis::Art::Fehlgeschlagen && !e.fehler.isEmpty())
        platform::MsgBox(e.fehler);
    setStatus(e.status);
}

void Suchfenster::knoepfeBauen(QWidget* fenster, const QString& command8Text) {
    Command5 = makeControl<QPushButton>(fenster, "Command5", QStringLiteral("Suchen"));
    Command7 = makeControl<QPushButton>(fenster, "Command7", QStringLiteral("Abbrechen"));
    Command8 = makeControl<QPushButton>(fenster, "Command8", command8Text);
    Command9 = makeControl<QPushButton>(fenster, "Command9", QStringLiteral("EK anzeigen"));
    // This class is no QObject, so the window serves as the context of the connections: they end
    // when it is destroyed. The handlers are virtual, so a click reaches the window's own version.
    QObject::connect(Command5, &QPushButton::clicked, fenster, [this] { Command5_Click(); });
    QObject::connect(Command7, &QPushButton::clicked, fenster, [this] { Command7_Click(); });
    QObject::connect(Command8, &QPushButton::clicked, fenster, [this] { Command8_Click(); });
    QObject::connect(Command9, &QPushButton::clicked, fenster, [this] { Command9_Click(); });
}

void Suchfenster::menueBauen(QWidget* fenster, const QString& datenblatt) {
    menuBar = makeControl<QMenuBar>(fenster, "menuBar");
    Drucken = untermenue(menuBar, QStringLiteral("Drucken"), QStringLiteral("Drucken"));
    aktSuchergebnis =
        menueeintrag(Drucken, QStringLiteral("aktSuchergebnis"), QStringLiteral("aktuelles Suchergebnis"),
                     [this] { aktSuchergebnis_Click(); });
    Artikeldruck =
        menueeintrag(Drucken, QStringLiteral("Artikeldruck"), datenblatt, [this] { Artikeldruck_Click(); });
}

void Suchfenster::statusleisteBauen(QWidget* fenster) {
    ArtikelRTF = makeControl<platform::RichTextBox>(fenster, "ArtikelRTF");
    // Hidden explicitly, as a child widget would otherwise appear together with its window.
    ArtikelRTF->hide();
    StatusBar1 = new Statusleiste(fenster);
}

// Call it last, once the layout is complete and the details are still shown, because the smallest
// size is taken from the layout as it stands.
void Suchfenster::fertigstellen(QWidget* fenster, const std::vector<QLineEdit*>& suchboxen) {
    for (QLineEdit* e : suchboxen)
        FocusWatcher::onEnter(e, [this] {
            Command5_Click();
            return true;
        });
    // Its smallest size with the details shown, which the building leaves shown: room for them.
    forms::kleinsteGroesseNachLayout(fenster);
    titelPlatz(fenster);
}

QAction* menueeintrag(QWidget* menue, const QString& name, const QString& text, std::function<void()> klick,
                      QAction* vor) {
    auto* a = new QAction(text, menue);
    a->setObjectName(name);
    // With `vor` null, Qt appends the entry at the end. The menu is the action's parent and
    // deletes it.
    menue->insertAction(vor, a);
    QObject::connect(a, &QAction::triggered, menue, [klick = std::move(klick)] { klick(); });
    return a;
}

QMenu* untermenue(QMenuBar* leiste, const QString& name, const QString& text, QAction* vor) {
    auto* m = new QMenu(text, leiste);
    m->setObjectName(name);
    leiste->insertMenu(vor, m);
    return m;
}

QBoxLayout* knopfleiste(Qt::Orientation richtung, std::initializer_list<QPushButton*> vorn,
                        std::initializer_list<QPushButton*> hinten) {
    auto* l = new QBoxLayout(richtung == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    for (QPushButton* b : vorn)
        l->addWidget(b);
    // The stretch takes up the spare room between the groups and so pushes `hinten` to the far
    // end; with `hinten` empty it keeps `vorn` together at the start.
    l->addStretch();
    for (QPushButton* b : hinten)
        l->addWidget(b);
    return l;
}

void listeEinrichten(QTreeWidget* liste, const QStringList& koepfe, const QStringList& laengste,
                     std::initializer_list<int> rechts, std::initializer_list<int> textspalten) {
    liste->setHeaderLabels(koepfe);
    // Set the alignment here before any rows are made: listenzeile copies it from the headings.
    for (const int k : rechts)
        liste->headerItem()->setTextAlignment(k, Qt::AlignRight | Qt::AlignVCenter);
    liste->setRootIsDecorated(false);
    // Lets the view measure one row for all of them, which holds only while every row has the same
    // height.
    liste->setUniformRowHeights(true);
    liste->setSelectionMode(QAbstractItemView::SingleSelection);
    liste->header()->setSectionsClickable(true);
    spaltenBreiten(liste, laengste, textspalten);
}

// The row is not yet in the list; it belongs to the caller until inserted. Only right alignment is
// copied, other cells keep the default.
QTreeWidgetItem* listenzeile(const QTreeWidget* liste, const QStringList& texte) {
    auto* item = new QTreeWidgetItem(texte);
    const QTreeWidgetItem* kopf = liste->headerItem();
    for (int k = 0; k < texte.size(); ++k)
        if (kopf->textAlignment(k) & Qt::AlignRight)
            item->setTextAlignment(k, Qt::Alignment(kopf->textAlignment(k)));
    return item;
}

std::vector<QStringList> listenTexte(const QTreeWidget* liste) {
    std::vector<QStringList> zeilen;
    // Read through the model, so the rows come in their present sorted order. A null list leaves
    // the model null and gives an empty result.
    const QAbstractItemModel* m = liste ? liste->model() : nullptr;
    for (int r = 0; m && r < m->rowCount(); ++r) {
        QStringList& texte = zeilen.emplace_back();
        for (int k = 0; k < m->columnCount(); ++k)
            texte << m->index(r, k).data().toString();
    }
    return zeilen;
}

QString gewaehlterSchluessel(const QTreeWidget* liste) {
    if (!liste)
        return QString();
    const QList<QTreeWidgetItem*> gewaehlt = liste->selectedItems();
    // No list or no selection gives an empty key, which nachFrageLoeschen takes as nothing to
    // delete.
    return gewaehlt.isEmpty() ? QString() : GetWord(gewaehlt.first()->text(0), 1);
}

bool spalteSortieren(QTreeWidget* liste, int k, bool& absteigend) {
    // Columns count from 1 here but from 0 in Qt: in a list of five, k = 5 sorts index 4, while 0
    // and 6 are refused and leave the flag alone.
    if (!liste || k < 1 || k > liste->columnCount())
        return false;
    liste->sortItems(k - 1, absteigend ? Qt::DescendingOrder : Qt::AscendingOrder);
    // Flipped after sorting, so a flag starting at false gives ascending, then descending. It is
    // one flag for whatever column comes next, not one per column.
    absteigend = !absteigend;
    return true;
}

namespace {
// Hands every event of the object it is put on to `f`, which lets it pass.
class Zuschauer : public QObject {
public:
    // The watched object becomes the parent, so the filter lives as long as it does and needs no
    // delete elsewhere.
    Zuschauer(QObject* ziel, std::function<void(const QEvent&)> f) : QObject(ziel), f_(std::move(f)) {
        ziel->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        f_(*e);
        // False passes the event on; true would keep it from the watched object.
        return false;
    }

private:
    std::function<void(const QEvent&)> f_;
};
} // namespace

void beiPfeiltaste(QAbstractItemView* liste, std::function<void()> f) {
    new Zuschauer(liste, [f = std::move(f)](const QEvent& e) {
        // Waits for the release because the list moves its selection on the press, so `f` finds
        // the new row selected. The type test also makes the cast to QKeyEvent below valid.
        if (e.type() != QEvent::KeyRelease)
            return;
        const int key = static_cast<const QKeyEvent&>(e).key();
        if (key == Qt::Key_Up || key == Qt::Key_Down)
            f();
    });
}

bool loeschenBestaetigt(const QString& was, const QString& key) {
    // For "Artikel" and "4711" the question reads "Artikel 4711 wirklich löschen?" and the caption
    // leaves the key out. Any answer but Yes counts as a refusal.
    return platform::MsgBox(was + QLatin1Char(' ') + key + QStringLiteral(" wirklich löschen?"),
                            platform::MsgButtons::YesNo,
                            was + QStringLiteral(" wirklich löschen?")) == platform::MsgResult::Yes;
}

void nichtsGeloeschtZeigen(const QString& fehler) {
    platform::MsgBox(fehler + QStringLiteral("\nEs wurde nichts gelöscht."));
}

} // namespace common
