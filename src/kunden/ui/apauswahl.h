#pragma once
// "Auswahl des Ansprechpartners": the contact-person picker that finishes a hand-over. It keeps
// its own copy of the customer, since the window that filled it closes before the user chooses.
#include "common/ui/dienst.h"
#include "kunden/kundendb.h"
#include "platform/widgets/forms.h"

#include <QComboBox>
#include <QPointer>
#include <QPushButton>

class APAuswahl : public forms::FormBase {
    Q_OBJECT
public:
    APAuswahl();

    QPointer<QComboBox> ComboAnsprechpartner;
    QPointer<QPushButton> OKButton, CancelButton;

    // The hidden fields: KDNr, Anrede, KDName, Straße, PLZ, Wohnort, the telephone data, email,
    // Homepage and APemail1 to APemail5 (the other members stay empty).
    kunden::Kunde Felder;

    // Shows the picker with "kein Ansprechpartner" and the five contact names, entry 0 selected,
    // and copies the nineteen fields (alleFelder: for the order window) or only the six address
    // fields (for the document editor); it opens as a dialog of the window it fills. A picker
    // shown for another customer or supplier starts afresh: nothing of that one stays. It serves
    // each window it was filled for while that window shows the task it had: where one ends its
    // task or closes, the picker lets go of that one alone, and closes once it serves none.
    void Fuellen(const kunden::Kunde& quelle, bool alleFelder);
    // The same for a supplier handed to the order window (its number and name in KDNr and
    // KDName): OK serves the order window alone and leaves the customer windows alone.
    void LieferantFuellen(const kunden::Kunde& lieferant);

    // 1 to 5 for a chosen contact person; 0 for "kein Ansprechpartner" or typed text.
    int gewaehlterAnsprechpartner() const;

    void OKButton_Click();
    void CancelButton_Click();

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    // From now on the filling serves `fenster` (its flag `fuer` set, its task watched by `wache`)
    // until that window ends its task or closes.
    void dienen(bool& fuer, common::Dienst& wache, const QWidget* fenster);
    // The windows this filling serves: OK delivers to them only. An order window the program
    // does not show (none to watch) is served while it waits.
    bool fuerAuftrag_ = false;
    bool fuerBeleg_ = false;
    bool fuerLieferant_ = false;
    common::Dienst auftrag_, beleg_;
};
