#include "common/ui/widgets.h"

#include "platform/widgets/forms.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPalette>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionViewItem>
#include <QTextDocument>
#include <QTreeWidget>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace common {

namespace {

// The rule of anfangZeigen for one box. The whole value is the box's tool tip while the box is
// narrower than it; a tool tip a window gave the box itself is left alone.
class Anfangsanzeige : public QObject {
public:
    explicit Anfangsanzeige(QLineEdit* e) : QObject(e) {
        e->installEventFilter(this);
        QObject::connect(e, &QLineEdit::textChanged, this, [this, e] {
            // setText clears the modified flag before it reports the change; typing sets it.
            if (!e->isModified() && !e->hasFocus())
                e->setCursorPosition(0);
            tippSetzen(e);
        });
    }

protected:
    bool eventFilter(QObject* o, QEvent* ev) override {
        // A box half destroyed is no QLineEdit any longer.
        auto* e = qobject_cast<QLineEdit*>(o);
        if (!e)
            return false;
        if (ev->type() == QEvent::Resize || ev->type() == QEvent::FontChange) {
            tippSetzen(e);
        } else if (ev->type() == QEvent::FocusOut) {
            // Another window or a menu taking the focus leaves the cursor where the person types.
            if (eigenerFokus(static_cast<QFocusEvent*>(ev)->reason()))
                e->setCursorPosition(0);
        }
        return false;
    }

private:
    void tippSetzen(QLineEdit* e) {
        if (e->toolTip() != tipp_)
            return;
        // A hidden password is never shown.
        const QString text = e->echoMode() == QLineEdit::Normal ? e->text() : QString();
        tipp_ = !text.isEmpty() && noetigeBreite(e, text) > e->width() ? text : QString();
        e->setToolTip(tipp_);
    }
    QString tipp_;
};

} // namespace

void anfangZeigen(QLineEdit* e) {
    new Anfangsanzeige(e);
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

QString breitester(const QFont& schrift, const QStringList& werte) {
    const QFontMetrics fm(schrift);
    QString b;
    for (const QString& w : werte)
        if (b.isNull() || fm.horizontalAdvance(w) > fm.horizontalAdvance(b))
            b = w;
    return b;
}

void breiteFuer(QLineEdit* e, const QStringList& laengsteWerte) {
    breiteFuer(e, breitester(e->font(), laengsteWerte));
}

namespace {
constexpr int kZellrand = 16; // cell padding and the sort mark

// A list's width for columns `spalten` wide: its frame and a scroll bar beside them.
void listeMindestens(QTreeWidget* liste, int spalten) {
    liste->setMinimumWidth(spalten + 2 * liste->frameWidth() +
                           liste->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, liste));
}

// The advances of single characters in one font, so that the values of thousands of rows are
// estimated by sums instead of being laid out one by one. Shaping moves a laid-out text away from
// that sum by its kerning pairs: most lay a pair out narrower, some wider ("LA" and "AA" in DejaVu
// Sans by a third of a pixel, "-Q" by more), and along a long value those add up to pixels. So
// each pair laid out wider adds what it widens (measured once, the first time it is met), and the
// estimate falls short of the laid-out text only by the rounding of its glyphs' positions. Text
// beyond Latin-1 is not estimated.
class Zeichenbreiten {
public:
    explicit Zeichenbreiten(const QFont& f) : schrift_(f), fm_(f) { breite_.fill(-1); }
    const QFont& schrift() const { return schrift_; }
    // The estimate of the text's advance (whole pixels, rounded up), or -1 for text to lay out.
    int schaetzen(const QString& text) {
        qreal summe = 0;
        char16_t vor = kZeichen; // none yet
        for (const QChar ch : text) {
            const char16_t u = ch.unicode();
            if (u >= kZeichen)
                return -1;
            summe += breite(u);
            if (vor < kZeichen)
                summe += zuschlag(vor, u);
            vor = u;
        }
        return int(std::ceil(summe - 1e-6));
    }

private:
    static constexpr char16_t kZeichen = 0x100;
    static constexpr std::uint8_t kUnbekannt = 0xff;

    qreal breite(char16_t u) {
        qreal& b = breite_[u];
        if (b < 0)
            b = fm_.horizontalAdvance(QChar(u));
        return b;
    }
    // What the pair a, b lays out wider than its two characters' advances, in 64ths of a pixel
    // rounded up; a pair laid out narrower adds nothing.
    qreal zuschlag(char16_t a, char16_t b) {
        if (zuschlag_.empty())
            zuschlag_.assign(std::size_t(kZeichen) * kZeichen, kUnbekannt);
        std::uint8_t& z = zuschlag_[std::size_t(a) * kZeichen + b];
        if (z == kUnbekannt) {
            const qreal mehr = fm_.horizontalAdvance(QString(QChar(a)) + QChar(b)) - breite(a) - breite(b);
            z = std::uint8_t(std::clamp(std::ceil(mehr * 64 - 1e-6), 0.0, 254.0));
        }
        return z / 64.0;
    }

    QFont schrift_;
    QFontMetricsF fm_;
    std::array<qreal, kZeichen> breite_; // Latin-1
    std::vector<std::uint8_t> zuschlag_; // by pair, once the first pair is met
};

// Keeps the columns of one list shared as spaltenTeilen describes. Rows that come in or change are
// noted and measured together once the change is over (one pass for a whole fill, not one per
// row): each value is estimated by its characters' advances, and only the cells that may be the
// widest of their column are laid out exactly; the cell found widest is then asked of the item
// delegate for its whole need (margins, a tick box, its own font).
class Spaltenteiler : public QObject {
public:
    Spaltenteiler(QTreeWidget* liste, std::vector<int> textspalten)
        : QObject(liste), liste_(liste), viewport_(liste->viewport()), senkrecht_(liste->verticalScrollBar()),
          textspalten_(std::move(textspalten)) {
        setObjectName(kName);
        liste->header()->setStretchLastSection(false);
        const QAbstractItemModel* m = liste->model();
        connect(m, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex& eltern, int von, int bis) {
                    if (!eltern.isValid())
                        vormerken(von, bis, true);
                });
        connect(m, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& von, const QModelIndex& bis, const QList<int>& rollen) {
                    if (!von.parent().isValid() && betrifftBreite(rollen))
                        vormerken(von.row(), bis.row(), false);
                });
        // Rows sorted before they were measured stand elsewhere now: every row is measured where
        // it stands.
        connect(m, &QAbstractItemModel::layoutChanged, this, [this] {
            if (von_ >= 0) {
                alle_ = true;
                spaeter();
            }
        });
        // An emptied list starts anew (also a list being destroyed: its model empties it, so the
        // widths follow later, never while the list goes), and at its top: rows filled in before
        // the list has taken the emptying would otherwise show from where the last rows were
        // scrolled to. The scroll bar goes before the model when the list is destroyed.
        connect(m, &QAbstractItemModel::modelReset, this, [this] {
            if (senkrecht_)
                senkrecht_->setValue(senkrecht_->minimum());
            spalten_.clear();
            von_ = bis_ = -1;
            vonHand_ = false;
            spaeter();
        });
        // Rows that leave never cut a value; the widths are measured again once the removal is over.
        connect(m, &QAbstractItemModel::rowsRemoved, this, [this] {
            alle_ = true;
            spaeter();
        });
        connect(liste->header(), &QHeaderView::sectionResized, this, [this] {
            if (!setzt_)
                vonHand_ = true;
        });
        liste->viewport()->installEventFilter(this);
        spaeter();
    }
    ~Spaltenteiler() override {
        auto& w = wartende();
        w.erase(std::remove(w.begin(), w.end(), this), w.end());
    }

    void textspaltenSetzen(std::vector<int> textspalten) {
        textspalten_ = std::move(textspalten);
        spaeter();
    }

    // Measures what came in and shares the width out again.
    void ausgleichen() {
        spaeter_ = false;
        auto& w = wartende();
        w.erase(std::remove(w.begin(), w.end(), this), w.end());
        messen();
        verteilen();
    }

    // Its name among the list's children (the class has no meta-object of its own to be found by).
    static constexpr const char* kName = "Spaltenteiler";

    static std::vector<Spaltenteiler*>& wartende() {
        static std::vector<Spaltenteiler*> w;
        return w;
    }

protected:
    // A new width shares the room out again; rows noted are measured before the list is drawn.
    bool eventFilter(QObject* o, QEvent* e) override {
        // The viewport kept from the start: while the list is destroyed its viewport still gets
        // events, when the list can no longer be asked for it.
        if (o == viewport_ && (e->type() == QEvent::Resize || (e->type() == QEvent::Paint && spaeter_)))
            ausgleichen();
        return QObject::eventFilter(o, e);
    }

private:
    // The widest value of one column: its advance, the cell holding it, and that cell's own
    // advance (below the width where a value too alike to lay out each was bounded by its sum).
    struct Spalte {
        int breite = 0;
        QPersistentModelIndex zelle;
        int zellbreite = 0;
    };

    // A pass once the event loop runs, one for every change that comes before it.
    void spaeter() {
        if (spaeter_)
            return;
        spaeter_ = true;
        wartende().push_back(this);
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (spaeter_)
                    ausgleichen();
            },
            Qt::QueuedConnection);
    }

    // Rows `von` to `bis` to measure; rows inserted move the rows noted behind them.
    void vormerken(int von, int bis, bool eingefuegt) {
        if (von_ < 0) {
            von_ = von;
            bis_ = bis;
        } else {
            if (eingefuegt && von <= bis_)
                bis_ += bis - von + 1;
            von_ = std::min(von_, von);
            bis_ = std::max(bis_, bis);
        }
        spaeter();
    }

    static bool betrifftBreite(const QList<int>& rollen) {
        if (rollen.isEmpty())
            return true;
        return std::any_of(rollen.begin(), rollen.end(), [](int r) {
            return r == Qt::DisplayRole || r == Qt::FontRole || r == Qt::CheckStateRole ||
                   r == Qt::DecorationRole;
        });
    }

    // The widest values among the rows noted (all rows after a removal).
    void messen() {
        const int zeilen = liste_->topLevelItemCount();
        const int spalten = liste_->columnCount();
        int von = von_, bis = std::min(bis_, zeilen - 1);
        von_ = bis_ = -1;
        if (alle_ || int(spalten_.size()) != spalten) {
            alle_ = false;
            spalten_.assign(spalten, Spalte{});
            von = 0;
            bis = zeilen - 1;
        }
        if (von < 0 || von > bis)
            return;
        if (!zeichen_ || zeichen_->schrift() != liste_->font())
            zeichen_ = std::make_unique<Zeichenbreiten>(liste_->font());
        const QFontMetrics fm(liste_->font());
        std::vector<std::pair<int, int>> kandidaten; // estimate, row
        for (int c = 0; c < spalten; ++c) {
            Spalte& s = spalten_[c];
            const auto nehmen = [&](int breite, int zeile, int zellbreite) {
                s.breite = breite;
                s.zelle = liste_->model()->index(zeile, c);
                s.zellbreite = zellbreite;
            };
            // Whether a value of this estimate may be wider than the widest so far, laid out.
            const auto koennteBreiter = [&](int schaetzung) {
                return !s.zelle.isValid() || schaetzung + spielraum(schaetzung) > s.breite;
            };
            kandidaten.clear();
            for (int r = von; r <= bis; ++r) {
                const QTreeWidgetItem* item = liste_->topLevelItem(r);
                const QString text = item->text(c);
                const QVariant schrift = item->data(c, Qt::FontRole);
                int b = schrift.isValid() ? -1 : zeichen_->schaetzen(text);
                if (b < 0) {
                    // Laid out as it is: its own font, or characters the estimate does not know.
                    b = schrift.isValid() ? QFontMetrics(schrift.value<QFont>()).horizontalAdvance(text)
                                          : fm.horizontalAdvance(text);
                    if (b > s.breite || !s.zelle.isValid())
                        nehmen(b, r, b);
                } else if (koennteBreiter(b)) {
                    kandidaten.emplace_back(b, r);
                }
            }
            if (kandidaten.empty())
                continue;
            const auto genau = [&](int r) {
                const int b = fm.horizontalAdvance(liste_->topLevelItem(r)->text(c));
                if (b > s.breite || !s.zelle.isValid())
                    nehmen(b, r, b);
            };
            // The widest estimate laid out first; only the estimates that could still beat it
            // even by their kerning stay candidates.
            const auto erster = std::max_element(kandidaten.begin(), kandidaten.end());
            genau(erster->second);
            std::iter_swap(erster, kandidaten.end() - 1);
            kandidaten.pop_back();
            kandidaten.erase(
                std::remove_if(kandidaten.begin(), kandidaten.end(),
                               [&](const std::pair<int, int>& k) { return !koennteBreiter(k.first); }),
                kandidaten.end());
            // Those laid out widest first, until none left can beat the widest; of many alike
            // values (dates, amounts) the rest are bounded by their estimate and that allowance.
            std::sort(kandidaten.begin(), kandidaten.end(), std::greater<>());
            int gemessen = 1;
            for (const auto& [schaetzung, r] : kandidaten) {
                if (!koennteBreiter(schaetzung))
                    break;
                if (gemessen == kHoechstensGemessen) {
                    s.breite = schaetzung + spielraum(schaetzung);
                    break;
                }
                ++gemessen;
                genau(r);
            }
        }
    }

    // How far a laid-out text may exceed its estimate (which counts the pairs kerned wider): the
    // rounding of its glyphs' positions, a pixel for every 64 of them and one more.
    static int spielraum(int schaetzung) { return 1 + schaetzung / 64; }

    // What column c needs: its heading and its widest cell as the delegate draws it.
    int bedarf(int c) const {
        int b = liste_->header()->sectionSizeHint(c);
        if (c < int(spalten_.size()) && spalten_[c].zelle.isValid()) {
            const Spalte& s = spalten_[c];
            QStyleOptionViewItem opt;
            opt.initFrom(liste_->viewport());
            opt.font = liste_->font();
            opt.fontMetrics = liste_->fontMetrics();
            int zellbreite = liste_->itemDelegateForIndex(s.zelle)->sizeHint(opt, s.zelle).width() +
                             (s.breite - s.zellbreite);
            if (c == 0 && liste_->rootIsDecorated())
                zellbreite += liste_->indentation();
            b = std::max(b, zellbreite);
        }
        return b;
    }

    bool hatWert(int c) const { return c < int(spalten_.size()) && spalten_[c].breite > 0; }

    void verteilen() {
        if (setzt_ || vonHand_)
            return;
        QHeaderView* kopf = liste_->header();
        const int spalten = liste_->columnCount();
        std::vector<int> breite(spalten, 0), text, mitWert;
        int summe = 0, letzte = -1, letzteMitWert = -1;
        for (int c = 0; c < spalten; ++c) {
            if (liste_->isColumnHidden(c))
                continue;
            breite[c] = bedarf(c);
            summe += breite[c];
            letzte = c;
            if (hatWert(c))
                letzteMitWert = c;
            if (std::find(textspalten_.begin(), textspalten_.end(), c) != textspalten_.end()) {
                text.push_back(c);
                if (hatWert(c))
                    mitWert.push_back(c);
            }
        }
        if (letzte < 0)
            return;
        // The room left over goes to the text columns that hold a value, to all of them while none
        // does; without text columns to the last column holding a value. A list too narrow for
        // its columns keeps every value whole and scrolls sideways.
        if (!mitWert.empty())
            text = mitWert;
        if (text.empty())
            text.push_back(letzteMitWert >= 0 ? letzteMitWert : letzte);
        const int rest = liste_->viewport()->width() - summe;
        if (rest > 0) {
            for (const int c : text)
                breite[c] += rest / int(text.size());
            breite[text.back()] += rest % int(text.size());
        }
        setzt_ = true;
        for (int c = 0; c < spalten; ++c)
            if (!liste_->isColumnHidden(c) && kopf->sectionSize(c) != breite[c])
                liste_->setColumnWidth(c, breite[c]);
        setzt_ = false;
    }

    static constexpr int kHoechstensGemessen = 32; // cells laid out exactly per column and pass

    QTreeWidget* liste_;
    const QObject* viewport_;
    QPointer<QScrollBar> senkrecht_;
    std::vector<int> textspalten_;
    std::vector<Spalte> spalten_;             // the widest value of each column
    std::unique_ptr<Zeichenbreiten> zeichen_; // advances in the list's font
    int von_ = -1, bis_ = -1;                 // rows that came in or changed, to measure
    bool alle_ = false;                       // rows have left: measure all again
    bool setzt_ = false;                      // the widths are being set here
    bool vonHand_ = false;                    // a person has set a column's width
    bool spaeter_ = false;                    // a pass is on its way
};

Spaltenteiler* teilerVon(QTreeWidget* liste) {
    return static_cast<Spaltenteiler*>(
        liste->findChild<QObject*>(QLatin1String(Spaltenteiler::kName), Qt::FindDirectChildrenOnly));
}

} // namespace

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

void spaltenBreiten(QTreeWidget* liste, const QStringList& laengsteWerte,
                    std::initializer_list<int> textspalten) {
    const QFontMetrics fm(liste->font());
    const QFontMetrics kopf(liste->header()->font());
    for (int c = 0; c < laengsteWerte.size() && c < liste->columnCount(); ++c) {
        const int breite = std::max(fm.horizontalAdvance(laengsteWerte[c]),
                                    kopf.horizontalAdvance(liste->headerItem()->text(c)));
        liste->setColumnWidth(c, breite + kZellrand);
    }
    spaltenTeilen(liste, textspalten);
}

void schmaleSeitenraender(QLayout* layout) {
    const QWidget* w = layout->parentWidget();
    const QMargins rand = layout->contentsMargins();
    int seite = (w ? w->style() : QApplication::style())->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
    if (seite < 0) // a style that leaves the spacing to each layout
        seite = std::min(rand.left(), rand.right());
    layout->setContentsMargins(seite, rand.top(), seite, rand.bottom());
}

void spaltenTeilen(QTreeWidget* liste, std::initializer_list<int> textspalten) {
    if (Spaltenteiler* t = teilerVon(liste))
        t->textspaltenSetzen(std::vector<int>(textspalten));
    else
        new Spaltenteiler(liste, textspalten);
}

void spaltenAusgleichen() {
    // A copy: each pass takes its list off the waiting ones.
    const std::vector<Spaltenteiler*> wartend = Spaltenteiler::wartende();
    for (Spaltenteiler* t : wartend)
        t->ausgleichen();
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

int beschriftetInRaster(QGridLayout* g, std::initializer_list<Beschriftet> paare, int jeZeile, int zeile,
                        int spalte) {
    const int anzahl = int(paare.size());
    int i = 0;
    for (const Beschriftet& p : paare) {
        const int r = zeile + i / jeZeile;
        const int s = spalte + (i % jeZeile) * 2;
        // The last pair of a short last row: its box takes the columns of the pairs missing there.
        const int frei = i == anzahl - 1 ? (jeZeile - 1 - i % jeZeile) * 2 : 0;
        g->addWidget(p.beschriftung, r, s);
        g->addWidget(p.feld, r, s + 1, 1, 1 + frei);
        ++i;
    }
    return zeile + (anzahl + jeZeile - 1) / jeZeile;
}

void notizZeilen(QPlainTextEdit* notizen, int zeilen, Notizhoehe hoehe) {
    const int h = zeilen * notizen->fontMetrics().lineSpacing() + 2 * notizen->frameWidth() +
                  2 * int(notizen->document()->documentMargin());
    if (hoehe == Notizhoehe::Genau)
        notizen->setFixedHeight(h);
    else
        notizen->setMinimumHeight(h);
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

bool eigenerFokus(Qt::FocusReason r) {
    return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason;
}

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
        if (got_ && eigenerFokus(static_cast<QFocusEvent*>(e)->reason()))
            got_();
        break;
    case QEvent::FocusOut:
        if (lost_ && eigenerFokus(static_cast<QFocusEvent*>(e)->reason()))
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
