#pragma once
// A result list that asks for room for a number of rows, so that a search window opens with that
// many rows in sight where the screen has room; the opening bounds it to the screen, and the
// list's smallest size stays its own.
#include <QTreeWidget>

namespace common {

class Zeilenliste : public QTreeWidget {
    Q_OBJECT
public:
    Zeilenliste(int zeilen, QWidget* parent);

    // The rows' room under the heading, within the frame.
    QSize sizeHint() const override;

private:
    // The height that shows `zeilen` rows whole under the heading.
    int hoeheFuer(int zeilen) const;
    int zeilen_;
};

// A list control `name` of `parent`: with `zeilen` a Zeilenliste asking for them, else a plain list.
QTreeWidget* listeMitZeilen(QWidget* parent, const QString& name, int zeilen);

} // namespace common
