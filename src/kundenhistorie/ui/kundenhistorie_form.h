#pragma once
// "Kundenhistorie": a customer's stored documents of a period in four lists (offers, invoices,
// delivery notes, credit notes) with net and gross totals, each document shown in the preview.
#include "kundenhistorie/kundenhistorie.h"
#include "platform/widgets/forms.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <array>
#include <optional>

class Kundenhistorie_Form : public forms::FormBase {
    Q_OBJECT
public:
    Kundenhistorie_Form();

    // A click into a list sets its flag; its "Vorschau" acts only then. The flags stay set for
    // the rest of the run.
    bool ABSuchergebnis_Auswahl = false;
    bool RGSuchergebnis_Auswahl = false;
    bool LSSuchergebnis_Auswahl = false;
    bool GSSuchergebnis_Auswahl = false;

    QPointer<QTreeWidget> ABSuchergebnis, RGSuchergebnis, LSSuchergebnis, GSSuchergebnis;
    QPointer<QLabel> ABNetto, ABBrutto, RGNetto, RGBrutto, LSNetto, LSBrutto, GSNetto, GSBrutto;
    QPointer<QLabel> Suchzeitraum;
    QPointer<QPushButton> Command1, Command2, Command3, Command4; // "Vorschau"
    QPointer<QPushButton> CancelButton;                           // "Beenden"

    // The hand-over of the history command: shows the window with the customer's name and the
    // period, and the lists of the kinds scanned (the other kinds empty, totals "0,00"). Rows of
    // an earlier filling are removed first.
    void HistorieZeigen(const QString& kdName, const QDate& von, const QDate& bis,
                        const std::array<std::optional<kundenhistorie::Historienteil>, 4>& teile);

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void CancelButton_Click();
    // Sorts list `art` (0 offers .. 3 credit notes) by column k (0..3), ascending and
    // descending in turn.
    void ColumnClick(int art, int k);

protected:
    void buildControls() override;

private:
    // The preview of the selected row of list `art` (0 offers, 1 invoices, 2 delivery notes,
    // 3 credit notes).
    void vorschau(int art);
    QTreeWidget* liste(int art) const;
    bool& auswahl(int art);
    std::array<bool, 4> sortiert_{};
};
