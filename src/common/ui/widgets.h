#pragma once
// Small controls the windows share.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <initializer_list>
#include <type_traits>
#include <utility>

namespace common {

// A text box shows the beginning of its value whenever nobody types in it: QLineEdit puts the
// cursor behind a text set by code and leaves it behind a typed one, so a value longer than the
// box would show only its end (a supplier "90002 Meyer Computer-Großhandel Würzburg" as
// "er Computer-Großhandel Würzburg"). The cursor goes to the start of a text set by code while the
// box has no focus, and of every text when the focus moves on to another control (not when another
// window or a menu takes it). A value wider than the box is its tool tip, so that it is never out
// of reach, also in a read-only box.
void anfangZeigen(QLineEdit* e);

// A control of class W with its object name, the name tests and style sheets find it by. Further
// arguments go to W's constructor before the parent: makeControl<QPushButton>(this, "OK", text).
// Every text box made here shows the beginning of its value (anfangZeigen).
template <class W, class... Args> W* makeControl(QWidget* parent, const QString& name, Args&&... args) {
    auto* w = new W(std::forward<Args>(args)..., parent);
    w->setObjectName(name);
    if constexpr (std::is_base_of_v<QLineEdit, W>)
        anfangZeigen(w);
    return w;
}

// A label that reports clicks (labels that serve as a check box's text, "?" labels).
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            emit clicked();
        QLabel::mouseReleaseEvent(e);
    }
};

} // namespace common

#include <QAbstractItemView>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QValidator>
#include <functional>

namespace common {

// A box the program fills and the user may not type into: read-only and left enabled, so that
// its value is drawn as ordinary text (never disabled grey) and can be selected and copied. It is
// skipped by the Tab key.
void anzeigefeld(QLineEdit* e);
// A box whose enabled state the window's logic switches (a locked number, a locked editor, the
// detail boxes of a search): while disabled it keeps the text colour of an enabled box, on the
// background of the window, so the value stays readable.
void lesbarGesperrt(QWidget* w);

// Makes a box wide enough to show `laengsterWert` (the longest value it is meant to hold) whole in
// its own font; the layout may still make it wider.
void breiteFuer(QLineEdit* e, const QString& laengsterWert);
// The same for values of one length whose letters differ in width: room for the widest of them.
void breiteFuer(QLineEdit* e, const QStringList& laengsteWerte);
// The widest of `werte` laid out in `schrift`: of several values of one kind, the one a list
// column is laid out for.
QString breitester(const QFont& schrift, const QStringList& werte);
// The width a box needs for that value: text, text margins and the style's frame.
int noetigeBreite(const QLineEdit* e, const QString& wert);
// The columns of a list share its width by what they hold: each is as wide as its heading and its
// widest value, and the room left over goes in equal parts to the text columns `textspalten`
// (names, streets, towns, descriptions) that hold a value; without any, to the last column holding
// a value. A list narrower than its columns' values together never cuts a value: every column
// keeps its need and the list scrolls sideways. The widths follow the rows and the list's width (a
// window made wider, a scroll bar that comes or goes), settled once for each change of the rows
// when the event loop next runs (or by spaltenAusgleichen), until a person drags a column's edge;
// from then on the widths are theirs until the list is emptied. An emptied list shows its first
// rows again, so that a list filled anew opens at its top. Called again, it only takes the new
// text columns.
void spaltenTeilen(QTreeWidget* liste, std::initializer_list<int> textspalten);
// The same, with the columns first as wide as `laengsteWerte` (the longest value each is meant to
// hold) and their headings need, so that spaltenZeigen can make the list wide enough for them.
void spaltenBreiten(QTreeWidget* liste, const QStringList& laengsteWerte,
                    std::initializer_list<int> textspalten = {});
// Settles now the widths of every list whose rows changed since the event loop last ran.
void spaltenAusgleichen();
// A list at least as wide as its columns are now, with room for its scroll bar, so that every
// column stands whole in it.
void spaltenZeigen(QTreeWidget* liste);
// A list at least as wide as columns holding `werte` (one value a column) need, with room for its
// scroll bar.
void breiteFuerWerte(QTreeWidget* liste, const QStringList& werte);
// Narrow side margins for a window's outer layout (the style's spacing between two controls), so
// that a wide list fits a laptop screen; top and bottom keep theirs.
void schmaleSeitenraender(QLayout* layout);
// A control that is shown and hidden while a person works keeps its place in the layout when
// hidden, so that showing it never grows or moves the window.
void platzHalten(QWidget* w);
// Every control of a layout (through its nested layouts and into the frames and group boxes it
// holds) keeps its room while hidden: details that a click on a list shows appear in room kept for
// them from the opening, so the list and the row under the pointer never move.
void platzHaltenIn(QLayout* l);
// A window at least as wide as its caption needs in the title bar, so the caption is not cut
// (forms::titelbreite, the width its opening gives it too).
void titelPlatz(QWidget* fenster);
// A button with room for its whole caption beside the style's margin and frame, already while the
// window is built (forms::knopfPlatzGeben, which its opening runs for every button).
void knopfPlatz(QPushButton* knopf);
// Rows that stand close (2 px apart), so that a window fits a laptop screen; a grid's columns keep
// the style's distance.
void engeZeilen(QLayout* l);
// The same for the layout of a window, frame or group box, with narrow margins as well.
void engerRahmen(QLayout* l);
// Controls side by side at the style's distance, also inside a layout whose rows stand close (a
// row layout would otherwise take the close rows' distance, or none inside such a grid).
QHBoxLayout* reihe();
// A caption and the box it names.
struct Beschriftet {
    QWidget* beschriftung;
    QWidget* feld;
};
// Captions beside their boxes in a grid, `jeZeile` pairs a row from row `zeile` and column
// `spalte` on: each caption in its column, its box in the next; the box of a last row with fewer
// pairs spans the columns left free. Gives the row after the last pair's.
int beschriftetInRaster(QGridLayout* g, std::initializer_list<Beschriftet> paare, int jeZeile = 1,
                        int zeile = 0, int spalte = 0);
// How notes of a few lines take their height: at least their lines, or exactly them.
enum class Notizhoehe { Mindestens, Genau };
// Notes that show `zeilen` lines of their font within their frame and the text's margin.
void notizZeilen(QPlainTextEdit* notizen, int zeilen, Notizhoehe hoehe);

// Keeps a window above all others (or returns it to the normal order), leaving it where it is.
void setStayOnTop(QWidget* window, bool onTop);

// True for a focus move inside the program's windows; false when the focus moves because another
// window or a menu became active (or comes back from one).
bool eigenerFokus(Qt::FocusReason r);

// Runs handlers when a control gains or loses the focus inside the program's windows. Focus
// that moves because another window or a menu became active does not count.
class FocusWatcher : public QObject {
    Q_OBJECT
public:
    static void onGotFocus(QWidget* w, std::function<void()> f);
    static void onLostFocus(QWidget* w, std::function<void()> f);
    // Enter or keypad Enter; the key is consumed when the handler returns true.
    static void onEnter(QWidget* w, std::function<bool()> f);
    // Every key press, before the control sees it (and before onEnter); the key is consumed
    // when the handler returns true.
    static void onKeyDown(QWidget* w, std::function<bool(QKeyEvent*)> f);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    explicit FocusWatcher(QObject* parent) : QObject(parent) {}
    static FocusWatcher* of(QWidget* w);
    std::function<void()> got_, lost_;
    std::function<bool()> enter_;
    std::function<bool(QKeyEvent*)> key_;
};

// Runs `f` once for every left click in a list: on a row, beside the rows, or in an empty list.
// It runs when the button is released inside the list; a list with single selection has moved
// its selection when the button went down, so `f` reads the row just clicked (beside the rows, the
// row selected before, which stays selected). The release that ends a double click does not count.
void beiKlickInListe(QAbstractItemView* liste, std::function<void()> f);

// A maximum length for what the user types. Unlike QLineEdit::setMaxLength it leaves a text set
// by code whole, as a longer amount or description must not be cut.
class TypingLimit : public QValidator {
    Q_OBJECT
public:
    // parent: the line edit the limit belongs to.
    TypingLimit(int max, QLineEdit* parent) : QValidator(parent), max_(max), laenge_(parent->text().size()) {
        connect(parent, &QLineEdit::textChanged, this, [this](const QString& t) { laenge_ = t.size(); });
    }
    State validate(QString& input, int&) const override {
        // A longer text set by code can still be shortened, never lengthened.
        return input.size() <= max_ || input.size() < laenge_ ? Acceptable : Invalid;
    }
    int limit() const { return max_; }

private:
    int max_;
    qsizetype laenge_; // length of the text as it stands
};

} // namespace common
