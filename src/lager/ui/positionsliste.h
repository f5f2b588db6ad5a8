#pragma once
// The list of stock positions of the stock centre and the minimum-stock window. It asks for the
// height of many rows, so that its window opens as tall as the screen allows and the list takes
// what the details leave.
#include <QHeaderView>
#include <QTreeWidget>

namespace lager {

class Positionsliste : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    QSize sizeHint() const override {
        return {QTreeWidget::sizeHint().width(), header()->sizeHint().height() + fontMetrics().height() * 30};
    }
};

} // namespace lager
