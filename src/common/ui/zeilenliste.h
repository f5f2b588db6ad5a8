#pragma once
// A result list that asks for room for a number of rows, so that a search window opens with that
// many rows in sight where the screen has room; the opening bounds it to the screen, and the list
// keeps a smallest number of rows however small its window is made.
#include <QTreeWidget>

namespace common {

// The rows a list asks for, counted under its heading: `wunsch` in sight when its window opens
// where the screen has room, at least `kleinste` in a window made as small as it goes.
struct Zeilen {
    int wunsch = 0;
    int kleinste = 0;
};

class Zeilenliste : public QTreeWidget {
    Q_OBJECT
public:
    Zeilenliste(Zeilen zeilen, QWidget* parent);

    // The wished rows' room under the heading, within the frame.
    QSize sizeHint() const override;
    // The smallest rows' room, in the list's font as it stands when the window is laid out.
    QSize minimumSizeHint() const override;

private:
    // The height that shows `zeilen` rows whole under the heading.
    int hoeheFuer(int zeilen) const;
    Zeilen zeilen_;
};

// A click leaves the list where it stands: the row clicked stays under the pointer, a row half in
// sight at the bottom too, so that the next click lands where the person aims. (The view would
// scroll the clicked row into sight once the double-click time has passed.) Keys still bring the
// current row into sight.
void klickVerschiebtNicht(QAbstractItemView* liste);

// A result list `name` of `parent`: with rows wished a Zeilenliste asking for them, else a plain
// list; a click leaves either where it stands (`klickVerschiebtNicht`).
QTreeWidget* listeMitZeilen(QWidget* parent, const QString& name, Zeilen zeilen);

} // namespace common
