#pragma once
// What a person sees of a window's layout, measured on an opened window: its size against the
// one its layout asks for, controls lying over one another, and buttons whose caption has no
// room. Shared by the desktop test (real frames) and the laptop screens of the offscreen run.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QTextEdit>
#include <QWidget>
#include <utility>
#include <vector>

namespace apptest {

inline QString groesseText(const QSize& s) {
    return QStringLiteral("%1×%2").arg(s.width()).arg(s.height());
}

// The size the window's layout asks for, at least its smallest size.
inline QSize erbeteneGroesse(QWidget& fenster) {
    if (QLayout* l = fenster.layout())
        l->activate();
    return fenster.sizeHint().expandedTo(fenster.minimumSize()).expandedTo(fenster.minimumSizeHint());
}

// The size a window must open with: what its layout asks for, bounded to the free area with
// room for its frame, its smallest size permitting.
inline QSize sollGroesse(QWidget& fenster, const QRect& frei, const QMargins& rahmen) {
    return erbeteneGroesse(fenster)
        .boundedTo(frei.size().shrunkBy(rahmen))
        .expandedTo(fenster.minimumSize())
        .expandedTo(fenster.minimumSizeHint());
}

// A control a person reads or uses: a box, button, list, check or option box. The parts of
// a compound control (the box of a combo box, the lists of a text edit) count as that control.
inline bool istBedienelement(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w);
}

inline bool teilEinesBedienelements(const QWidget* w, const QWidget* fenster) {
    for (const QWidget* e = w->parentWidget(); e && e != fenster; e = e->parentWidget())
        if (istBedienelement(e))
            return true;
    return false;
}

inline QString name(const QWidget* w) {
    if (!w->objectName().isEmpty())
        return w->objectName();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        return QStringLiteral("\"%1\"").arg(b->text());
    return QString::fromUtf8(w->metaObject()->className());
}

// The part of a control that is seen: inside every widget it stands in (a scrolled area shows
// only what lies in its viewport).
inline QRect sichtbarerTeil(const QWidget* w, const QWidget* fenster) {
    QRect r(w->mapTo(fenster, QPoint(0, 0)), w->size());
    for (const QWidget* e = w->parentWidget(); e && e != fenster; e = e->parentWidget())
        r &= QRect(e->mapTo(fenster, QPoint(0, 0)), e->size());
    return r;
}

// The controls shown in the window (inside its shown containers), with the part of each seen.
inline std::vector<std::pair<QWidget*, QRect>> gezeigteBedienelemente(QWidget& fenster) {
    std::vector<std::pair<QWidget*, QRect>> out;
    for (QWidget* w : fenster.findChildren<QWidget*>()) {
        if (w->window() != &fenster || !istBedienelement(w) || !w->isVisibleTo(&fenster) ||
            teilEinesBedienelements(w, &fenster))
            continue;
        if (const QRect r = sichtbarerTeil(w, &fenster); !r.isEmpty())
            out.emplace_back(w, r);
    }
    return out;
}

// Pairs of shown controls that lie over one another; `geteilt` names places two controls share
// while the program shows one at a time (by object name, either order).
inline QStringList ueberlappungen(QWidget& fenster,
                                  const std::vector<std::pair<QString, QString>>& geteilt = {}) {
    QStringList out;
    const auto elemente = gezeigteBedienelemente(fenster);
    for (size_t i = 0; i < elemente.size(); ++i)
        for (size_t j = i + 1; j < elemente.size(); ++j) {
            const auto& [a, ra] = elemente[i];
            const auto& [b, rb] = elemente[j];
            if (!ra.intersects(rb) || a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            const bool erlaubt = std::any_of(geteilt.begin(), geteilt.end(), [&](const auto& p) {
                return (p.first == a->objectName() && p.second == b->objectName()) ||
                       (p.first == b->objectName() && p.second == a->objectName());
            });
            if (!erlaubt)
                out << QStringLiteral("%1 über %2 (%3)")
                           .arg(name(a), name(b), groesseText(ra.intersected(rb).size()));
        }
    return out;
}

// The room a button must leave beside its caption, both sides together: on each side the
// style's margin and its frame.
inline int knopfRand(const QWidget& w) {
    return 2 * (w.style()->pixelMetric(QStyle::PM_ButtonMargin) +
                w.style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
}

// Shown push buttons whose caption does not fit inside them with the style's margin.
inline QStringList engeKnoepfe(QWidget& fenster) {
    QStringList out;
    for (QPushButton* k : fenster.findChildren<QPushButton*>()) {
        if (k->window() != &fenster || !k->isVisibleTo(&fenster) || k->text().isEmpty())
            continue;
        // The caption's widest line, a mnemonic's '&' not counted.
        int noetig = k->fontMetrics().size(Qt::TextShowMnemonic, k->text()).width() + knopfRand(*k);
        if (!k->icon().isNull())
            noetig += k->iconSize().width() + 4;
        if (noetig > k->width())
            out << QStringLiteral("%1: braucht %2, hat %3").arg(name(k)).arg(noetig).arg(k->width());
    }
    return out;
}

// What a person sees wrong at the size the window stands: controls over one another and buttons
// whose caption has no room, each as a line named `n`.
inline QStringList bedienFehler(QWidget& w, const QString& n) {
    QStringList fehler;
    for (const QString& u : ueberlappungen(w))
        fehler << n + ": " + u;
    for (const QString& k : engeKnoepfe(w))
        fehler << n + ": " + k;
    return fehler;
}

// Everything above for one opened window, named `n`, with its frame `rand` on the free area
// `frei`: what is wrong, each as a line; its size as opened and as asked goes to `zeilen`.
inline QStringList fensterFehler(QWidget& w, const QString& n, const QRect& frei, const QMargins& rand,
                                 QStringList& zeilen) {
    QStringList fehler;
    const QSize soll = sollGroesse(w, frei, rand);
    zeilen << QStringLiteral("%1: geöffnet %2, erbeten %3")
                  .arg(n, groesseText(w.size()), groesseText(erbeteneGroesse(w)));
    if (w.width() < soll.width() || w.height() < soll.height())
        fehler << QStringLiteral("%1 öffnet %2, soll %3").arg(n, groesseText(w.size()), groesseText(soll));
    fehler << bedienFehler(w, n);
    return fehler;
}

} // namespace apptest
