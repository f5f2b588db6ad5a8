#pragma once
// "Lieferanten suchen": finds suppliers by one typed text, shows one supplier in detail, and from
// there edits, deletes, hands over, writes to, mails or prints it.
#include "common/ui/statusleiste.h"
#include "common/ui/suchdienst.h"
#include "lieferanten/ui/lieferantenmaske.h"
#include "platform/widgets/richtextbox.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>
#include <vector>

class LFsuchen : public lieferanten::LieferantenMaske, public common::Suchdienst {
    Q_OBJECT
public:
    LFsuchen();

    // A supplier chosen from the list is shown; the commands on one supplier test it.
    bool LieferantGewaehlt = false;
    // Whom the search serves (Empfaenger: the article editor for a supplier slot, or the order
    // window that asked for it last), said by its openers through Bedienen and
    // OhneUebernahmeZeigen: common::Suchdienst.

    QPointer<QMenuBar> menuBar;
    QPointer<QMenu> LFData_Druck, Briefschreiben;
    QPointer<QAction> LFDaten_Druck, kein_Ansprechpartner, AP1, AP2, AP3, AP4, AP5, LFneu, LFkill;
    QPointer<QLineEdit> Erfassdatum; // never shown
    QPointer<QLabel> Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9, Label10, Label11,
        Label12, Label13, Label14, Label15, Label16, Label17, Label18, Label19;
    QPointer<QPushButton> Command1, Command2, Command3, Command4;
    QPointer<QPushButton> Command5, Command6, Command7, Command8, Command9, Command10, Command11;
    QPointer<QCheckBox> PasswortZeigen;
    QPointer<QTreeWidget> Suchergebnis;
    QPointer<platform::RichTextBox> KundeRTF;
    QPointer<common::Statusleiste> StatusBar1;

    void SucheLieferant();
    void Command1_Click(); // "Suchen" / "Neue Suche"
    void Command2_Click(); // "Abbrechen"
    void Command3_Click(); // "Lieferant übernehmen"
    void Command4_Click(); // "bearbeiten"
    void LFneu_Click();
    void LFkill_Click();
    void Suchergebnis_Click();
    void Suchergebnis_DblClick();
    void Suchergebnis_ColumnClick(int k); // 1..5
    void LFDaten_Druck_Click();
    void kein_Ansprechpartner_Click();
    void AP_Click(int k); // letter to contact k (1..5)
    void MailVerfassen(const QString& adresse);
    void Command11_Click(); // homepage

    QString statusText() const;
    // The shown supplier (fields 1 to 38 from the detail boxes).
    lieferanten::Lieferant gezeigterLieferant() const;

protected:
    void buildControls() override;
    void clearControlArrays() override;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void neueSucheBeginnen() override;

private:
    void setStatus(const QString& text);
    void setMenues(bool enabled);
    void detailVerbergen();

    QString BriefAnsprechpartner;
    QString gezeigteZeile_; // the stored line of the supplier on view, as read
    // Reads supplier `nr` as stored and shows it; where it is gone, empties the view and says so.
    void lieferantLesen(const QString& nr);
    bool sortiert_ = false;
    bool uebergeben_ = false;
    std::vector<QPointer<QWidget>> detail_;
};
