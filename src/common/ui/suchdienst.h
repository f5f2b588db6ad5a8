#pragma once
// What the customer and the supplier search share in serving another window's task: whom the
// search serves, whether it offers its hand-over ("Kunde übernehmen", "Lieferant übernehmen") and
// with it the double click, and the one step that shows the search and names whom it serves; and
// the one rule which waiting window takes what a search or an editor hands over.
#include "common/ui/dienst.h"

#include <QPointer>

class QPushButton;
namespace forms {
class FormBase;
}

namespace common {

class Suchdienst {
public:
    // The window the search serves (the one that asked for it last); its hand-over goes to that
    // window alone. None: shown for no window, or to look up. Said through the two steps below.
    const Dienst& Empfaenger = empfaenger_;

    // The one step that opens the search for a window, whatever it served before: shown where it
    // is not, brought to the front, and serving `fuer`. The hand-over button shows while `fuer`
    // still shows the task it showed when it was named; once that task ends the button goes, and
    // a double click says why nothing is handed over. None named (the editors' "Suche" where the
    // editor served no window): opened to look up, as OhneUebernahmeZeigen.
    // Asked for another window or task than the one it served, or to hand over after a look-up,
    // the search begins anew (neueSucheBeginnen): nothing chosen for one task reaches another.
    // Asked again for the same task it keeps what it shows.
    void Bedienen(const Dienst& fuer);
    // Opened to look up ("Kunden bearbeiten", "Lieferanten suchen"), whatever it served before:
    // it serves no window, shows no hand-over button, and a double click hands nothing over.
    // After a hand-over's task it begins anew as Bedienen does; a look-up stays as it is.
    void OhneUebernahmeZeigen();

protected:
    explicit Suchdienst(forms::FormBase* fenster) : fenster_(*fenster) {}
    virtual ~Suchdienst() = default;
    Suchdienst(const Suchdienst&) = delete;
    Suchdienst& operator=(const Suchdienst&) = delete;

    // The window's hand-over button (made in its buildControls), shown as the serving says.
    void uebernahmeKnopf(QPushButton* knopf);
    // Loaded, the search serves no window and offers the hand-over; unloaded, it serves none.
    void dienstLaden();
    void dienstEntladen();
    // A double click on a result hands it over: the search was not opened to look up.
    bool uebergibtBeiDoppelklick() const { return !nachschlagen_; }
    // The editor this search opened on the party it shows ("bearbeiten"), with the task it shows
    // then. Closing the search closes only what it opened: the editor, while it still shows that
    // task (editorGeoeffnet().dientNoch()); one opened elsewhere ("Neukunden anlegen"), or closed
    // and opened again since, is not the search's to close or ask about.
    void editorOeffnet(const QWidget* editor) { editor_ = editor; }
    const Dienst& editorGeoeffnet() const { return editor_; }
    // The window's "Neue Suche" where a party is shown: the search box, no party on view and none
    // to hand over. Nothing where none is shown: the result list and a typed text stay.
    virtual void neueSucheBeginnen() = 0;

private:
    void knopfSetzen();
    // Begins anew where the search is asked for another task than it served (a look-up counts as
    // one task of no window).
    void aufgabeWechseln(const Dienst& fuer, bool nachschlagen);

    forms::FormBase& fenster_;
    QPointer<QPushButton> knopf_;
    Dienst empfaenger_;
    Dienst editor_;
    bool nachschlagen_ = false;
};

// Whether a window that waits for a customer or supplier (`wartet`) takes the one that a search
// or editor serving `fuer` hands over: named, `fenster` takes it only when it is that window;
// none named, only when it holds a new document or order (`neu`). A stored document or order
// takes a customer or supplier only from a search or editor it asked for itself.
inline bool nimmt(const Dienst& fuer, const QWidget* fenster, bool wartet, bool neu) {
    return wartet && (fuer ? fuer == fenster : neu);
}

} // namespace common
