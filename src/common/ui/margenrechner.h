#pragma once
// Margin calculator.
#include "common/preisrechner.h"
#include "common/ui/rechnerfenster.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <optional>
#include <vector>

class Margenrechner : public common::RechnerFenster {
    Q_OBJECT
public:
    Margenrechner();

    // Editor row that "Werte übernehmen" fills; row 0 while unset.
    std::optional<int> Lastindex;

    QPointer<QLineEdit> NEK, MargeP, Marge, VKNetto, VKBrutto;
    QPointer<QLabel> Label11;
    QPointer<QPushButton> Command1, Command2, Command3, Command4, Command5, Command6;

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void MWST2_Check_Click();

    // Opened for a row of the document editor `fuer`: "Werte übernehmen" shown for it and the
    // row's second-rate flag taken over; without a row only the copy buttons are shown.
    void ZielzeileSetzen(std::optional<int> zeile, bool mwst2, const QWidget* fuer);
    // True while "Werte übernehmen" fills a row of the document editor.
    bool dientBeleg() const;
    // True while "Werte übernehmen" fills the article or stock item editor.
    bool dientStamm() const;
    // Opened for the article or stock editor `fuer`: the purchase price `ek` given, only
    // "übernehmen" into that editor shown, its second-rate flag taken over, the focus on the
    // margin; it opens where it hides least of that editor and leaves the boxes `inSicht` (its
    // price box first) and every button of the editor in sight.
    void FuerStammpreisZeigen(const QString& ek, bool mwst2, const QWidget* fuer,
                              const std::vector<const QWidget*>& inSicht);
    // The purchase price of one of the three suppliers, chosen in the choice dialog, a dialog of
    // the window `fuer`: chosen, cancelled by the person, or not asked at all (another question
    // waits; the person has been told which).
    struct Einkaufspreiswahl {
        enum class Ausgang { Gewaehlt, Abgebrochen, NichtGefragt } ausgang;
        QString preis; // the chosen price
    };
    static Einkaufspreiswahl EinkaufspreisWaehlen(const QString& ek1, const QString& ek2, const QString& ek3,
                                                  const QWidget* fuer);
    // The caption, and a result still shown as worked out worked out again at the rate now set.
    void SteuersaetzeGelesen() override;

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    void clearFour();
    bool suppressClear_ = false;
    // The window "Werte übernehmen" fills: the one the calculator was last opened for; none in
    // the copy mode.
    QPointer<const QWidget> zielfenster_;
    // What "Berechnen" was given and what it showed.
    std::optional<common::Rechnung<common::MargenFelder>> letzteRechnung_;
    common::MargenFelder felder() const;
    void felderSetzen(const common::MargenFelder& f);
};
