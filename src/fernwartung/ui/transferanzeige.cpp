#include "fernwartung/ui/transferanzeige.h"

#include "common/ui/fortschritt.h"

namespace fernwartung {

namespace {
// The support window that showed the progress window last answers its "Abbrechen".
QPointer<Transferanzeige> g_besitzer;

Fortschritt2& fenster() {
    auto& f = forms::get<Fortschritt2>();
    f.ensureLoaded();
    return f;
}

void balken(QProgressBar* b, int minimum, int maximum, int wert) {
    // A range the bar cannot show is passed over; the bar keeps its settings.
    if (!b || maximum <= minimum || wert < minimum || wert > maximum)
        return;
    if (b->minimum() != minimum || b->maximum() != maximum)
        b->setRange(minimum, maximum);
    b->setValue(wert);
}
} // namespace

Transferanzeige::Transferanzeige(const QWidget* fenster, std::function<void()> abbrechen, QObject* parent)
    : QObject(parent), fenster_(fenster), abbrechen_(std::move(abbrechen)) {}

void Transferanzeige::verbinden(Dateitransfer* t) {
    connect(t, &Dateitransfer::fortschrittZeigen, this, &Transferanzeige::zeigen);
    connect(t, &Dateitransfer::fortschrittSchliessen, this, &Transferanzeige::schliessen);
    connect(t, &Dateitransfer::dateibalken, this, &Transferanzeige::dateibalken);
    connect(t, &Dateitransfer::gesamtbalken, this, &Transferanzeige::gesamtbalken);
    connect(t, &Dateitransfer::anzahlText, this, &Transferanzeige::anzahl);
    connect(t, &Dateitransfer::aktionText, this, &Transferanzeige::aktion);
}

bool Transferanzeige::zeigtSich() const {
    return forms::isLoaded<Fortschritt2>() && forms::get<Fortschritt2>().zeigtLauf(fenster_);
}

void Transferanzeige::zeigen() {
    Fortschritt2& f = fenster();
    // Opened, or taken over from the other support window, as this support window's dialog. A
    // backup or restore of the program keeps the window; the transfer then goes on without it.
    const QWidget* anderer = g_besitzer && g_besitzer != this ? g_besitzer->fenster_.data() : nullptr;
    if (!(f.isVisible() && g_besitzer == this && zeigtSich()) && !f.FuerLaufZeigen(fenster_, anderer))
        return;
    g_besitzer = this;
    if (knopf_ != f.CancelButton) {
        knopf_ = f.CancelButton;
        connect(knopf_, &QPushButton::clicked, this, [this] {
            if (g_besitzer != this || !zeigtSich())
                return;
            forms::get<Fortschritt2>().Abbruch = false;
            if (abbrechen_)
                abbrechen_();
        });
    }
}

void Transferanzeige::schliessen() {
    if (zeigtSich())
        forms::get<Fortschritt2>().LaufBeenden(fenster_);
}

void Transferanzeige::dateibalken(int minimum, int maximum, int wert) {
    if (zeigtSich())
        balken(fenster().ProgressBar, minimum, maximum, wert);
}

void Transferanzeige::gesamtbalken(int minimum, int maximum, int wert) {
    if (zeigtSich())
        balken(fenster().ProgressBar2, minimum, maximum, wert);
}

void Transferanzeige::aktion(const QString& text) {
    if (zeigtSich())
        fenster().Aktion->setText(text);
}

void Transferanzeige::anzahl(const QString& text) {
    if (zeigtSich())
        fenster().Anzahl->setText(text);
}

} // namespace fernwartung
