#include "common/ui/widgets.h"

#include "platform/widgets/forms.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPalette>
#include <QPersistentModelIndex>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionViewItem>
#include <QTreeWidget>
#include <QWidget>
#include <algorithm>

namespace common {

void anfangZeigen(QLineEdit* e) {
    // setText clears the modified flag before it reports the change; typing sets it.
    QObject::connect(e, &QLineEdit::textChanged, e, [e] {
        if (!e->isModified() && !e->hasFocus())
            e->setCursorPosition(0);
    });
}

void anzeigefeld(QLineEdit* e) {
    e->setEnabled(true);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    lesbarGesperrt(e);
}

int noetigeBreite(const QLineEdit* e, const QString& wert) {
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    const QMargins m = e->textMargins();
    // QLineEdit keeps a small horizontal margin on each side of its text (2 px) and the cursor.
    const int text = e->fontMetrics().horizontalAdvance(wert) + m.left() + m.right() + 2 * 2 + 2;
    return e->style()
        ->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(text, e->fontMetrics().height()), e)
        .width();
}

void breiteFuer(QLineEdit* e, const QString& laengsterWert) {
    e->setMinimumWidth(noetigeBreite(e, laengsterWert));
}

void breiteFuer(QLineEdit* e, const QStringList& laengsteWerte) {
    int breite = 0;
    for (const QString& w : laengsteWerte)
        breite = std::max(breite, noetigeBreite(e, w));
    e->setMinimumWidth(breite);
}

namespace {
constexpr int kZellrand = 16; // cell padding and the sort mark

// A list's width for columns `spalten` wide: its frame and a scroll bar beside them.
void listeMindestens(QTreeWidget* liste, int spalten) {
    liste->setMinimumWidth(spalten + 2 * liste->frameWidth() +
                           liste->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, liste));
}
} // namespace

void spaltenBreiten(QTreeWidget* liste, const QStringList& laengsteWerte) {
    const QFontMetrics fm(liste->font());
    const QFontMetrics kopf(liste->header()->font());
    for (int c = 0; c < laengsteWerte.size() && c < liste->columnCount(); ++c) {
        const int breite = std::max(fm.horizontalAdvance(laengsteWerte[c]),
                                    kopf.horizontalAdvance(liste->headerItem()->text(c)));
        liste->setColumnWidth(c, breite + kZellrand);
    }
    liste->header()->setStretchLastSection(true);
}

void spaltenZeigen(QTreeWidget* liste) {
    const QHeaderView* kopf = liste->header();
    int breite = 0;
    for (int c = 0; c < kopf->count(); ++c)
        breite += kopf->sectionSize(c);
    listeMindestens(liste, breite);
}

void breiteFuerWerte(QTreeWidget* liste, const QStringList& werte) {
    const QFontMetrics fm(liste->font());
    int breite = 0;
    for (const QString& w : werte)
        breite += fm.horizontalAdvance(w) + kZellrand;
    listeMindestens(liste, breite);
}

namespace {

// Keeps the columns of one list shared as spaltenTeilen describes. The widest value of each column
// is measured as rows come in (a row's text once, by its advance in its font), so a list of
// thousands of rows is not measured again for every row or every resize; the cell found widest is
// then asked of the item delegate for its whole need (margins, a tick box).
class Spaltenteiler : public QObject {
public:
    Spaltenteiler(QTreeWidget* liste, std::initializer_list<int> textspalten)
        : QObject(liste), liste_(liste), textspalten_(textspalten) {
        liste->header()->setStretchLastSection(false);
        const QAbstractItemModel* m = liste->model();
        connect(m, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex& eltern, int von, int bis) {
                    if (!eltern.isValid() && messen(von, bis, 0, liste_->columnCount() - 1))
                        verteilen();
                });
        connect(m, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& von, const QModelIndex& bis, const QList<int>& rollen) {
                    if (von.parent().isValid() || !betrifftBreite(rollen))
                        return;
                    if (messen(von.row(), bis.row(), von.column(), bis.column()))
                        verteilen();
                });
        // An emptied list starts anew (also a list being destroyed: its model empties it, so the
        // widths follow later, never while the list goes).
        connect(m, &QAbstractItemModel::modelReset, this, [this] {
            breitester_.clear();
            zelle_.clear();
            vonHand_ = false;
            spaeterVerteilen();
        });
        // Rows that leave never cut a value; the widths are measured again once the removal is over.
        connect(m, &QAbstractItemModel::rowsRemoved, this, [this] {
            neuMessen_ = true;
            spaeterVerteilen();
        });
        connect(liste->header(), &QHeaderView::sectionResized, this, [this] {
            if (!setzt_)
                vonHand_ = true;
        });
        liste->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Resize && o == liste_->viewport())
            verteilen();
        return QObject::eventFilter(o, e);
    }

private:
    void spaeterVerteilen() {
        if (!spaeter_) {
            spaeter_ = true;
            QMetaObject::invokeMethod(
                this, [this] { verteilen(); }, Qt::QueuedConnection);
        }
    }

    static bool betrifftBreite(const QList<int>& rollen) {
        if (rollen.isEmpty())
            return true;
        return std::any_of(rollen.begin(), rollen.end(), [](int r) {
            return r == Qt::DisplayRole || r == Qt::FontRole || r == Qt::CheckStateRole ||
                   r == Qt::DecorationRole;
        });
    }

    // The widest values of the rows `von` to `bis` in the columns `links` to `rechts`; true when a
    // column got a wider one.
    bool messen(int von, int bis, int links, int rechts) {
        const QAbstractItemModel* m = liste_->model();
        const int spalten = liste_->columnCount();
        breitester_.resize(spalten, 0);
        zelle_.resize(spalten);
        const QFontMetrics fm(liste_->font());
        bool breiter = false;
        for (int r = von; r <= bis; ++r)
            for (int c = std::max(links, 0); c <= rechts && c < spalten; ++c) {
                const QModelIndex i = m->index(r, c);
                const QVariant schrift = i.data(Qt::FontRole);
                const QString text = i.data(Qt::DisplayRole).toString();
                const int b = schrift.isValid() ? QFontMetrics(schrift.value<QFont>()).horizontalAdvance(text)
                                                : fm.horizontalAdvance(text);
                if (b > breitester_[c] || !zelle_[c].isValid()) {
                    breitester_[c] = std::max(b, breitester_[c]);
                    zelle_[c] = i;
                    breiter = true;
                }
            }
        return breiter;
    }

    // What column c needs: its heading and its widest cell as the delegate draws it.
    int bedarf(int c) const {
        int b = liste_->header()->sectionSizeHint(c);
        if (c < int(zelle_.size()) && zelle_[c].isValid()) {
            QStyleOptionViewItem opt;
            opt.initFrom(liste_->viewport());
            opt.font = liste_->font();
            opt.fontMetrics = liste_->fontMetrics();
            const QModelIndex i = zelle_[c];
            int zellbreite = liste_->itemDelegateForIndex(i)->sizeHint(opt, i).width();
            if (c == 0 && liste_->rootIsDecorated())
                zellbreite += liste_->indentation();
            b = std::max(b, zellbreite);
        }
        return b;
    }

    void verteilen() {
        spaeter_ = false;
        if (setzt_ || vonHand_)
            return;
        QHeaderView* kopf = liste_->header();
        const int spalten = liste_->columnCount();
        if (neuMessen_) {
            neuMessen_ = false;
            breitester_.assign(spalten, 0);
            zelle_.assign(spalten, QPersistentModelIndex());
            messen(0, liste_->model()->rowCount() - 1, 0, spalten - 1);
        }
        std::vector<int> breite(spalten, 0), text;
        int summe = 0, letzte = -1;
        for (int c = 0; c < spalten; ++c) {
            if (liste_->isColumnHidden(c))
                continue;
            breite[c] = bedarf(c);
            summe += breite[c];
            letzte = c;
            if (std::find(textspalten_.begin(), textspalten_.end(), c) != textspalten_.end())
                text.push_back(c);
        }
        if (letzte < 0)
            return;
        if (text.empty())
            text.push_back(letzte);
        const int platz = liste_->viewport()->width();
        if (summe <= platz) {
            // The room left over in equal parts, what does not divide to the last text column.
            const int rest = platz - summe;
            for (const int c : text)
                breite[c] += rest / int(text.size());
            breite[text.back()] += rest % int(text.size());
        } else {
            // The widest text columns give up room first, each down to its heading: all of them are
            // cut to the widest width with which the columns fit.
            int fest = summe;
            int hoechste = 0;
            for (const int c : text) {
                fest -= breite[c];
                hoechste = std::max(hoechste, breite[c]);
            }
            const auto zusammen = [&](int grenze) {
                int s = fest;
                for (const int c : text)
                    s += std::max(kopf->sectionSizeHint(c), std::min(breite[c], grenze));
                return s;
            };
            int unten = 0, oben = hoechste;
            while (unten < oben) {
                const int mitte = (unten + oben + 1) / 2;
                if (zusammen(mitte) <= platz)
                    unten = mitte;
                else
                    oben = mitte - 1;
            }
            for (const int c : text)
                breite[c] = std::max(kopf->sectionSizeHint(c), std::min(breite[c], unten));
        }
        setzt_ = true;
        for (int c = 0; c < spalten; ++c)
            if (!liste_->isColumnHidden(c) && kopf->sectionSize(c) != breite[c])
                liste_->setColumnWidth(c, breite[c]);
        setzt_ = false;
    }

    QTreeWidget* liste_;
    std::vector<int> textspalten_;
    std::vector<int> breitester_;              // advance of the widest value per column
    std::vector<QPersistentModelIndex> zelle_; // the cell that holds it
    bool setzt_ = false;                       // the widths are being set here
    bool vonHand_ = false;                     // a person has set a column's width
    bool neuMessen_ = false;                   // rows have left: measure all again
    bool spaeter_ = false;                     // a distribution after the removal is on its way
};

} // namespace

void spaltenTeilen(QTreeWidget* liste, std::initializer_list<int> textspalten) {
    new Spaltenteiler(liste, textspalten);
}

void platzHalten(QWidget* w) {
    QSizePolicy sp = w->sizePolicy();
    sp.setRetainSizeWhenHidden(true);
    w->setSizePolicy(sp);
}

namespace {
void platzHaltenInItem(QLayoutItem* item) {
    if (QWidget* w = item->widget()) {
        platzHalten(w);
        // A frame or group box of the details: its controls keep their room inside it too, or
        // the frame would grow when they are shown.
        if (QLayout* innen = w->layout())
            platzHaltenIn(innen);
    } else if (QLayout* l = item->layout()) {
        platzHaltenIn(l);
    }
}
} // namespace

void platzHaltenIn(QLayout* l) {
    for (int i = 0; i < l->count(); ++i)
        platzHaltenInItem(l->itemAt(i));
}

void titelPlatz(QWidget* fenster) {
    if (const int noetig = forms::titelbreite(fenster); fenster->minimumWidth() < noetig)
        fenster->setMinimumWidth(noetig);
}

void knopfPlatz(QPushButton* knopf) {
    forms::knopfPlatzGeben(knopf);
}

namespace {
int spaltenAbstand() {
    return QApplication::style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
}
} // namespace

void engeZeilen(QLayout* l) {
    if (auto* raster = qobject_cast<QGridLayout*>(l)) {
        raster->setVerticalSpacing(2);
        // Its columns keep the style's distance instead of taking the rows' from a tight parent.
        raster->setHorizontalSpacing(spaltenAbstand());
    } else {
        l->setSpacing(2);
    }
}

QHBoxLayout* reihe() {
    auto* l = new QHBoxLayout;
    l->setSpacing(spaltenAbstand());
    return l;
}

void engerRahmen(QLayout* l) {
    l->setContentsMargins(6, 3, 6, 3);
    engeZeilen(l);
}

void lesbarGesperrt(QWidget* w) {
    QPalette p = w->palette();
    for (QPalette::ColorRole r : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, r, p.color(QPalette::Active, r));
    p.setColor(QPalette::Disabled, QPalette::Base, p.color(QPalette::Active, QPalette::Window));
    // A read-only box draws on the window's background too, so it does not look like one to type into.
    if (auto* e = qobject_cast<QLineEdit*>(w); e && e->isReadOnly())
        for (auto g : {QPalette::Active, QPalette::Inactive})
            p.setColor(g, QPalette::Base, p.color(g, QPalette::Window));
    w->setPalette(p);
}

namespace {
bool countsAsOwnFocus(Qt::FocusReason r) {
    return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason;
}
} // namespace

void setStayOnTop(QWidget* window, bool onTop) {
    if (!window)
        return;
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (visible)
        window->show(); // changing the flags hides a window
}

FocusWatcher* FocusWatcher::of(QWidget* w) {
    auto* fw = w->findChild<FocusWatcher*>(QString(), Qt::FindDirectChildrenOnly);
    if (!fw) {
        fw = new FocusWatcher(w);
        w->installEventFilter(fw);
    }
    return fw;
}

void FocusWatcher::onGotFocus(QWidget* w, std::function<void()> f) {
    of(w)->got_ = std::move(f);
}
void FocusWatcher::onLostFocus(QWidget* w, std::function<void()> f) {
    of(w)->lost_ = std::move(f);
}
void FocusWatcher::onEnter(QWidget* w, std::function<bool()> f) {
    of(w)->enter_ = std::move(f);
}
void FocusWatcher::onKeyDown(QWidget* w, std::function<bool(QKeyEvent*)> f) {
    of(w)->key_ = std::move(f);
}

bool FocusWatcher::eventFilter(QObject*, QEvent* e) {
    switch (e->type()) {
    case QEvent::FocusIn:
        if (got_ && countsAsOwnFocus(static_cast<QFocusEvent*>(e)->reason()))
            got_();
        break;
    case QEvent::FocusOut:
        if (lost_ && countsAsOwnFocus(static_cast<QFocusEvent*>(e)->reason()))
            lost_();
        break;
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (key_ && key_(k))
            return true;
        if (enter_ && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter))
            return enter_();
        break;
    }
    default:
        break;
    }
    return false;
}

namespace {
// Watches the viewport of one list: a press there followed by a release inside it is one click.
// A press beside the rows never reaches the list, so the selected row stays selected (the list
// would drop it) and the window's buttons still act on the row it shows.
class ListenKlick : public QObject {
public:
    ListenKlick(QAbstractItemView* liste, std::function<void()> f)
        : QObject(liste->viewport()), liste_(liste), f_(std::move(f)) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
        case QEvent::MouseButtonPress: {
            const auto* m = static_cast<QMouseEvent*>(e);
            gedrueckt_ = m->button() == Qt::LeftButton;
            daneben_ = gedrueckt_ && !liste_->indexAt(m->position().toPoint()).isValid();
            return daneben_;
        }
        case QEvent::MouseButtonDblClick: {
            const auto* m = static_cast<QMouseEvent*>(e);
            gedrueckt_ = false;
            daneben_ = false;
            return m->button() == Qt::LeftButton && !liste_->indexAt(m->position().toPoint()).isValid();
        }
        case QEvent::MouseButtonRelease: {
            const auto* m = static_cast<QMouseEvent*>(e);
            const bool klick = gedrueckt_ && m->button() == Qt::LeftButton &&
                               static_cast<QWidget*>(o)->rect().contains(m->position().toPoint());
            const bool geschluckt = daneben_ && m->button() == Qt::LeftButton;
            gedrueckt_ = false;
            daneben_ = false;
            if (klick && f_)
                f_();
            return geschluckt;
        }
        default:
            break;
        }
        return false;
    }

private:
    QAbstractItemView* liste_;
    std::function<void()> f_;
    bool gedrueckt_ = false;
    bool daneben_ = false; // the press was beside the rows
};
} // namespace

void beiKlickInListe(QAbstractItemView* liste, std::function<void()> f) {
    liste->viewport()->installEventFilter(new ListenKlick(liste, std::move(f)));
}

} // namespace common
