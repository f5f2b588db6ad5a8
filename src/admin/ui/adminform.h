#pragma once
// The administration window: template help and editing, the next numbers of delivery notes,
// invoices and offers, the reorganisation of the tables, the backups and the restore. The work
// itself is done by the rules in admin/ (sicherung.h, datenbankpflege.h, vorlagenhilfe.h).
#include "admin/sicherung.h"
#include "platform/widgets/forms.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <optional>
#include <vector>

class AdminForm : public forms::FormBase {
    Q_OBJECT
public:
    AdminForm();

    // Shows the window (from the menu); one already open reads the next numbers again.
    void Zeigen();

    // "Vorlagen bearbeiten"
    QPointer<QLabel> Label3; // the data folder
    QPointer<QComboBox> ComboVorlagen;
    QPointer<QPushButton> Command1; // "bearbeiten"
    QPointer<QLabel> Beschreibung;
    std::vector<QPointer<QLabel>> TXT; // TXT1 .. TXT28 at 0 .. 27

    // "Datenbankänderungen": delivery notes, invoices, offers.
    QPointer<QLineEdit> Text3, Text1, Text2;
    QPointer<QPushButton> Command2, Command3, Command4;
    QPointer<QLabel> LFdbNr, RGdbNr, ABdbNr;

    // "Datenbanken reorganisieren"
    QPointer<QPushButton> Command6;
    QPointer<QProgressBar> ProgressBar_KD, ProgressBar_LF, ProgressBar_AB, ProgressBar_LS, ProgressBar_RG,
        ProgressBar_ART, ProgressBar_LG;

    // Backups and restore
    QPointer<QPushButton> Command10, Command12, Command11, Command13;
    QPointer<QProgressBar> Sicherung, Sicherung2;
    QPointer<QPushButton> Command5; // "Schließen"

    void ComboVorlagen_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command10_Click();
    void Command11_Click();
    void Command12_Click();
    void Command13_Click();

    // The reorganisation's bar of a table, in the order of admin::reorgtabellen().
    QProgressBar* reorgBalken(int index) const;

protected:
    void buildControls() override;
    void Form_Load() override;
    void clearControlArrays() override { TXT.clear(); }

private:
    // The number change of one row (0 delivery notes, 1 invoices, 2 offers).
    void nummerAendern(int zeile, QLineEdit* eingabe, QLabel* anzeige);
    void nummernZeigen();
    // A character the row's box did not take (it holds nine): told with what the box holds.
    void zuLangGetippt(int zeile, QLineEdit* eingabe);
    bool zuLangOffen_ = false;
    // What the window shows of the data folder and the settings: the folder, the template list,
    // the next numbers; the boxes keep what was typed.
    void datenZeigen();
    // The folder choice of the backups and the restore; empty when cancelled.
    QString ordnerWaehlen(const QString& titel);
    void einzelsicherung(const QString& frageTitel, const QString& frage, const QString& dialogTitel,
                         const QStringList& endungen, QProgressBar* balken);
    // The progress of a full backup or restore through Fortschritt2, with its cancel question.
    // The progress window for a backup or restore; none (told) while it shows a run of the remote
    // support.
    std::optional<admin::Fortschrittsmeldung> fortschrittZeigen();
    void laufBeenden(const admin::Kopierergebnis& e, const QString& erfolg);
};
