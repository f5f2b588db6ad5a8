#pragma once
// The four-panel status bar of the program's windows: the current date, the current time, an
// empty panel (in the order the window names), and the status text, which rests at "Status".
// Date and time follow the program's clock while the window is open.
#include <QLabel>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>

namespace common {

class Statusleiste : public QStatusBar {
    Q_OBJECT
public:
    // Where the empty panel stands among the first three.
    enum class Anordnung {
        DatumZeitLeer, // date, time, empty panel, status text
        LeerDatumZeit, // empty panel, date, time, status text
    };
    explicit Statusleiste(QWidget* parent, Anordnung anordnung = Anordnung::DatumZeitLeer);

    void setStatus(const QString& text);
    QString status() const;
    // Panel 1 to 4, counted from the left.
    QString panel(int n) const;
    // Writes the date and time as the clock reads now; the bar's timer calls it every second.
    void tick();

private:
    QPointer<QLabel> panels_[4];
    QPointer<QLabel> datum_, zeit_;
    QTimer uhr_;
};

// The status text of a window's bar, and setting it; nothing when the bar is gone.
void statusSetzen(Statusleiste* leiste, const QString& text);
QString statusVon(const Statusleiste* leiste);

} // namespace common
