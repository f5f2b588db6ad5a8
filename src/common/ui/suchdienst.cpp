/*
 * Keeps whom the search serves and whether it only looks things up, and derives the hand-over
 * button from both. Each change of task runs through aufgabeWechseln first, then the state is set,
 * then the button.
 */
#include "common/ui/suchdienst.h"

#include "platform/widgets/forms.h"
#include "platform/widgets/nachvorn.h"

#include <QPushButton>

namespace common {

void Suchdienst::Bedienen(const Dienst& fuer) {
    if (!fuer) {
        OhneUebernahmeZeigen();
        return;
    }
    if (!fenster_.isVisible())
        fenster_.Show();
    // Also over the window it serves where that opens only now.
    forms::nachVornUeber(&fenster_, fuer);
    // Has to precede the next two assignments, since it compares the new task with the old state.
    aufgabeWechseln(fuer, false);
    nachschlagen_ = false;
    empfaenger_.dienen(fuer, &fenster_, [this] { knopfSetzen(); });
    knopfSetzen();
}

void Suchdienst::OhneUebernahmeZeigen() {
    fenster_.Show();
    aufgabeWechseln({}, true);
    empfaenger_ = nullptr;
    nachschlagen_ = true;
    knopfSetzen();
}

void Suchdienst::uebernahmeKnopf(QPushButton* knopf) {
    knopf_ = knopf;
}

void Suchdienst::dienstLaden() {
    empfaenger_ = nullptr;
    editor_ = nullptr;
    nachschlagen_ = false;
    knopfSetzen();
}

void Suchdienst::dienstEntladen() {
    empfaenger_ = nullptr;
    editor_ = nullptr;
}

void Suchdienst::aufgabeWechseln(const Dienst& fuer, bool nachschlagen) {
    if (nachschlagen != nachschlagen_ || !empfaenger_.selbeAufgabe(fuer))
        neueSucheBeginnen();
}

void Suchdienst::knopfSetzen() {
    // Hidden for a look-up; otherwise shown when no window is served or the served one still shows
    // its task.
    if (knopf_)
        knopf_->setVisible(!nachschlagen_ && (!empfaenger_ || empfaenger_.dientNoch()));
}

} // namespace common
