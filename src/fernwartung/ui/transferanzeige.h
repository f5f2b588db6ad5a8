#pragma once
// The progress window of the support transfers: Fortschritt2 (one for the whole program) shows
// what a transfer reports, and a press of its "Abbrechen" is handed to the support window, which
// asks before it cancels.
#include "fernwartung/dateitransfer.h"

#include <QPointer>
#include <QPushButton>
#include <functional>

namespace fernwartung {

class Transferanzeige : public QObject {
    Q_OBJECT
public:
    // `abbrechen` runs when "Abbrechen" is pressed while this window's transfer shows; the
    // progress window opens as a dialog of the support window `fenster`.
    Transferanzeige(const QWidget* fenster, std::function<void()> abbrechen, QObject* parent = nullptr);
    void verbinden(Dateitransfer* t);

    void zeigen();
    void schliessen();
    void dateibalken(int minimum, int maximum, int wert);
    void gesamtbalken(int minimum, int maximum, int wert);
    void aktion(const QString& text);
    void anzahl(const QString& text);

private:
    // True while the progress window shows this support window's run.
    bool zeigtSich() const;
    QPointer<const QWidget> fenster_;
    std::function<void()> abbrechen_;
    QPointer<QPushButton> knopf_;
};

} // namespace fernwartung
