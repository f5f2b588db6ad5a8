#include "common/ui/zeilenliste.h"

#include "common/ui/widgets.h"

#include <QHeaderView>
#include <QStyleOptionViewItem>
#include <QTimer>

namespace common {

Zeilenliste::Zeilenliste(Zeilen zeilen, QWidget* parent) : QTreeWidget(parent), zeilen_(zeilen) {}

QSize Zeilenliste::sizeHint() const {
    return QSize(QTreeWidget::sizeHint().width(), hoeheFuer(zeilen_.wunsch));
}

QSize Zeilenliste::minimumSizeHint() const {
    return QSize(QTreeWidget::minimumSizeHint().width(), hoeheFuer(zeilen_.kleinste));
}

int Zeilenliste::hoeheFuer(int zeilen) const {
    // A row is as high as the style makes a line of text in the list's font: the list is often
    // empty when the window is laid out, so the first row cannot be asked.
    QStyleOptionViewItem opt;
    opt.initFrom(viewport());
    opt.font = font();
    opt.fontMetrics = fontMetrics();
    opt.features = QStyleOptionViewItem::HasDisplay;
    opt.text = QStringLiteral("Ägy");
    const int zeile = style()->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), this).height();
    const int kopf = isHeaderHidden() ? 0 : header()->sizeHint().height();
    return kopf + zeilen * zeile + 2 * frameWidth();
}

void klickVerschiebtNicht(QAbstractItemView* liste) {
    // The view starts its delayed scroll right after `pressed`, and only with auto-scroll on; it
    // is on again once the press is handled, for the keys and for dragging along the rows.
    QObject::connect(liste, &QAbstractItemView::pressed, liste, [liste] {
        if (!liste->hasAutoScroll())
            return;
        liste->setAutoScroll(false);
        QTimer::singleShot(0, liste, [liste] { liste->setAutoScroll(true); });
    });
}

QTreeWidget* listeMitZeilen(QWidget* parent, const QString& name, Zeilen zeilen) {
    QTreeWidget* liste = zeilen.wunsch > 0 ? makeControl<Zeilenliste>(parent, name, zeilen)
                                           : makeControl<QTreeWidget>(parent, name);
    klickVerschiebtNicht(liste);
    return liste;
}

} // namespace common
