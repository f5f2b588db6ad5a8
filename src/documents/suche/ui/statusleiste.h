#pragma once
// The four-panel status bar of the search and drafts windows: an empty panel, the date and the
// time (in the order the window names), and the status text, which rests at "Status".
#include <QLabel>
#include <QPointer>
#include <QStatusBar>

namespace documents::suche {

class Statusleiste : public QStatusBar {
    Q_OBJECT
public:
    // `datumZuerst`: date, time, empty panel; otherwise empty panel, date, time.
    Statusleiste(QWidget* parent, bool datumZuerst);
    void setStatus(const QString& text);
    QString status() const;

private:
    QPointer<QLabel> status_;
};

} // namespace documents::suche
