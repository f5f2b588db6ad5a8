#pragma once
// The status bar of the customer windows: four panels (date, time, an empty one, the status
// text that rests at "Status"); every status text goes to the fourth.
#include <QLabel>
#include <QPointer>
#include <QStatusBar>

namespace customers {

class Statusleiste : public QStatusBar {
    Q_OBJECT
public:
    explicit Statusleiste(QWidget* parent);

    void setStatus(const QString& text);
    QString status() const;
    // Panel 1 to 4.
    QString panel(int n) const;

private:
    void tick();
    QPointer<QLabel> panels_[4];
};

// The status text of a window's bar, and setting it; nothing when the bar is gone.
void statusSetzen(Statusleiste* leiste, const QString& text);
QString statusVon(const Statusleiste* leiste);

} // namespace customers
