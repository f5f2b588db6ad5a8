#pragma once
// "Kunden suchen": finds customers by one typed text, shows one customer in detail with its
// open documents, and from there edits, deletes, hands over, writes to, mails or prints it.
#include "common/ui/statusleiste.h"
#include "customers/ui/kundenmaske.h"
#include "platform/widgets/richtextbox.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>
#include <vector>

class KDsuchen : public customers::KundenMaske {
    Q_OBJECT
public:
    KDsuchen();

    // The longest value each box of the detail view is laid out for, by field number
    // (customers::Kunde::feldName); the window shows values of that length whole.
    static const std::vector<std::pair<int, QString>>& laengsteWerte();

    // The editor holds a stored customer: its save replaces instead of adding.
    bool bearbeiten = false;
    // A customer is shown in the detail view; the commands on one customer test it.
    bool KundeGewaehlt = false;

    QPointer<QMenuBar> menuBar;
    QPointer<QMenu> KundendatenDrucken, Briefschreiben;
    QPointer<QAction> KDAdresse_Drucken, KDBelege_Drucken;
    QPointer<QAction> kein_Ansprechpartner, AP1, AP2, AP33, AP4, AP5;
    QPointer<QAction> KDneu, Kdkill, Kundenhistorie;

    QPointer<QLineEdit> Erfassdatum; // never shown
    QPointer<QLabel> Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9, Label10, Label11,
        Label12;
    QPointer<QLabel> Label13, Label14, Label15, Label16, Label17, Label18, Label19, Label20, Label21, Label22;
    QPointer<QPushButton> Command1, Command2, Command3, Command4;
    QPointer<QPushButton> Command5, Command6, Command7, Command8, Command9, Command10, Command11, Command12;
    QPointer<QTreeWidget> Suchergebnis, Suchergebnis2;
    QPointer<platform::RichTextBox> KundeRTF;
    QPointer<common::Statusleiste> StatusBar1;

    void SucheKunde();
    void Command1_Click(); // "Suchen" / "Neue Suche"
    void Command2_Click(); // "Abbrechen"
    void Command3_Click(); // "Kunde übernehmen"
    void Command4_Click(); // "bearbeiten"
    // Opened from the control centre, where no window waits for a customer: without
    // "Kunde übernehmen".
    void OhneUebernahmeZeigen();
    void KDneu_Click();  // "Neu anlegen"
    void Kdkill_Click(); // "Kunde löschen"
    void Suchergebnis_Click();
    void Suchergebnis_DblClick();
    // Sorts by column k (1..5), ascending and descending in turn.
    void Suchergebnis_ColumnClick(int k);
    void Suchergebnis2_DblClick();
    void Command12_Click(); // "offene Belege öffnen"
    // Windows of other parts that "offene Belege öffnen" closes or shows.
    void AuftragserfassungSchliessen();
    void OBsucheZeigen();
    void KDAdresse_Drucken_Click();
    void KDBelege_Drucken_Click();
    void Kundenhistorie_Click();

    void kein_Ansprechpartner_Click();
    // Letter to contact k (1..5): the menu entries AP1, AP2, AP33, AP4, AP5.
    void AP_Click(int k);
    void BriefErstellen();
    void MailVerfassen(const QString& adresse);
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();
    void Command10_Click();
    void Command11_Click(); // homepage

    QString statusText() const;
    // The shown customer (fields 1 to 31 from the detail boxes).
    customers::Kunde gezeigterKunde() const;

protected:
    void buildControls() override;
    void clearControlArrays() override;
    void Form_Load() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void setStatus(const QString& text);
    void setKundenMenues(bool enabled);
    // The search state: detail boxes, labels, open documents and address buttons hidden.
    void detailVerbergen();
    void detailZeigen();
    void offeneBelegeZeigen();
    void nachSortierung();

    QString BriefAnsprechpartner;
    bool sortiert_ = false; // the sort flag: on while the list stays sorted ascending
    int sortSpalte_ = 0;
    std::vector<QPointer<QWidget>> detail_; // everything the detail state shows
};
