#pragma once
// "Kunden suchen": finds customers by one typed text, shows one customer in detail with its
// open documents, and from there edits, deletes, hands over, writes to, mails or prints it.
#include "common/ui/suchdienst.h"
#include "kunden/ui/kundenkarte.h"
#include "platform/widgets/richtextbox.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <vector>

class KDsuchen : public kunden::KundenKarte, public common::Suchdienst {
    Q_OBJECT
public:
    KDsuchen();

    // A customer is shown in the detail view; the commands on one customer test it.
    bool KundeGewaehlt = false;
    // Whom the search serves (Empfaenger: the order window or the document editor that asked for
    // it last), said by its openers through Bedienen and OhneUebernahmeZeigen: common::Suchdienst.

    QPointer<QMenuBar> menuBar;
    QPointer<QMenu> KDDrucken, Briefschreiben;
    QPointer<QAction> KDAdresse_Drucken, KDBelege_Drucken;
    QPointer<QAction> kein_Ansprechpartner, AP1, AP2, AP33, AP4, AP5;
    QPointer<QAction> KDneu, Kdkill, Kundenhistorie;

    QPointer<QLineEdit> Erfassdatum; // never shown
    // Label1 to Label12, Command1, Command5 to Command11, Suchergebnis and StatusBar1 are the
    // KundenKarte's.
    QPointer<QLabel> Label13, Label14, Label15, Label16, Label17, Label18, Label19, Label20, Label21, Label22;
    QPointer<QPushButton> Command2, Command3, Command4, Command12;
    QPointer<QTreeWidget> Suchergebnis2;
    QPointer<platform::RichTextBox> KundeRTF;

    void SucheKunde();
    void Command1_Click(); // "Suchen" / "Neue Suche"
    void Command2_Click(); // "Abbrechen"
    void Command3_Click(); // "Kunde übernehmen"
    void Command4_Click(); // "bearbeiten"
    void KDneu_Click();    // "Neu anlegen"
    void Kdkill_Click();   // "Kunde löschen"
    void Suchergebnis_Click() override;
    void Suchergebnis_DblClick();
    // Sorts by column k (1..5), ascending and descending in turn.
    void Suchergebnis_ColumnClick(int k);
    void Suchergebnis2_DblClick();
    void Command12_Click(); // "offene Belege öffnen"
    // Windows of other parts that "offene Belege öffnen" closes or shows. The order window closes
    // after its closing question where it holds changes (a new order nothing was typed into goes
    // without one): false where the person keeps it.
    bool AuftragserfassungSchliessen();
    void OBsucheZeigen();
    void KDAdresse_Drucken_Click();
    void KDBelege_Drucken_Click();
    void Kundenhistorie_Click();

    void kein_Ansprechpartner_Click();
    // Letter to contact k (1..5): the menu entries AP1, AP2, AP33, AP4, AP5.
    void AP_Click(int k);
    void BriefErstellen();

    // The shown customer (fields 1 to 31 from the detail boxes).
    kunden::Kunde gezeigterKunde() const;

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    // The search state: the card, its labels and buttons and the open documents hidden.
    void karteVerbergen() override;
    void neueSucheBeginnen() override;

private:
    QString gezeigteZeile_; // the stored line of the customer on the card, as read
    // Reads the customer of the number box as stored and shows it; where it is gone, empties the
    // card and says so (without a row chosen only when a customer was on view).
    void kundeLesen(bool zeileGewaehlt);
    // The rows of open documents in sight beside their totals.
    static constexpr int kOffeneZeilen = 4;
    void setKundenMenues(bool enabled);
    void offeneBelegeZeigen();
    void nachSortierung();

    QString BriefAnsprechpartner;
    bool sortiert_ = false; // the sort flag: on while the list stays sorted ascending
    int sortSpalte_ = 0;
};
