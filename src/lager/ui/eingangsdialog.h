#pragma once
// What the two goods-receipt dialogs share: the purchase price, chosen from the article's
// supplier prices (Option1, ComboEK) or typed (Option2, aktEK), the OK button and the two result
// flags. Shown without blocking; the caller waits for OKPress or Abbruch, reads the fields,
// resets the flag it saw and unloads the dialog.
#include "platform/widgets/forms.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <initializer_list>
#include <optional>
#include <vector>

namespace lager {

class Eingangsdialog : public forms::FormBase {
    Q_OBJECT
public:
    // A dialog of the window that asks for the receipt.
    Eingangsdialog() { alsDialog(); }

    bool OKPress = false; // OK accepted the input; the dialog is still open
    bool Abbruch = false; // the dialog was closed without accepted input

    QPointer<QRadioButton> Option1, Option2;
    QPointer<QComboBox> ComboEK;
    QPointer<QLineEdit> aktEK;
    QPointer<QPushButton> OKButton;

    virtual void OKButton_Click() = 0;
    void Option2_Click();

    // The caller's price offer: each non-empty price in order into ComboEK. Without any, the
    // list and its option button are hidden and the typed price is chosen; otherwise the first
    // entry is selected and Option1 chosen.
    void PreiseAnbieten(const QStringList& preise);
    // The price the receipt takes: the selected entry with Option1, else the typed one.
    QString gewaehlterEK() const;
    // Shows the dialog in the middle of the window that asks (the window of the first of its
    // `knoepfe`), not where the window manager puts a new window.
    void zeigenUeber(std::initializer_list<QPushButton*> knoepfe);

protected:
    // The price row (Option1, ComboEK, Option2, aktEK and "€") under the caption, with the focus
    // rules of the price source.
    QLayout* preisZeile();
    void Form_Unload(bool& cancel) override;
    // Option2 chosen with an empty typed price, or a chosen price that is no number ("1.5"):
    // the notice, the focus into aktEK for a typed one, false.
    bool preisPruefen();
    void annehmen();
};

// Marks a window as waiting for a receipt dialog while it lives: its receipt and edit buttons
// are disabled, so that no second receipt or edit starts meanwhile.
class Eingangssperre {
public:
    Eingangssperre(bool& wartet, std::initializer_list<QPushButton*> knoepfe) : wartet_(wartet) {
        wartet_ = true;
        for (QPushButton* k : knoepfe)
            if (k) {
                knoepfe_.emplace_back(k);
                k->setEnabled(false);
            }
    }
    ~Eingangssperre() {
        wartet_ = false;
        for (const QPointer<QPushButton>& k : knoepfe_)
            if (k)
                k->setEnabled(true);
    }
    Eingangssperre(const Eingangssperre&) = delete;
    Eingangssperre& operator=(const Eingangssperre&) = delete;

private:
    bool& wartet_;
    std::vector<QPointer<QPushButton>> knoepfe_;
};

// A window's question for its receipt dialog: not asked while another question waits (the person
// is told); else `oeffnen` shows and fills the dialog, and the window waits with its receipt and
// edit buttons `knoepfe` locked (Eingangssperre). True after OK, the dialog still open for the
// caller to read; false (Abbruch reset, the dialog unloaded) when it was closed or the program
// ends.
template <class Dialog, class Oeffnen>
bool eingangFragen(Dialog& d, Oeffnen oeffnen, bool& wartet, std::initializer_list<QPushButton*> knoepfe) {
    std::optional<Eingangssperre> sperre;
    const auto ausgang = forms::fragen(
        d,
        [&] {
            oeffnen();
            sperre.emplace(wartet, knoepfe);
        },
        [&d] { return d.OKPress || d.Abbruch; });
    sperre.reset();
    if (ausgang == forms::Frageausgang::NichtGefragt)
        return false;
    if (ausgang != forms::Frageausgang::Beantwortet || !d.OKPress) {
        forms::unload<Dialog>();
        d.Abbruch = false;
        return false;
    }
    return true;
}

} // namespace lager
