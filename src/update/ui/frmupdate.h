#pragma once
// The update window: what the version file says about a newer version, the switch of the
// automatic check, "Update starten" (backup into the program folder's Datensicherung, then the
// program ends and the external updater starts) and "Abbrechen".
#include "common/ui/widgets.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/richtextbox.h"
#include "update/updatepruefung.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

class frmUpdate : public forms::FormBase {
    Q_OBJECT
public:
    frmUpdate();

    QPointer<QLabel> Image1, Label9;
    QPointer<QLabel> lblVersion, akt_Version, Label1, inst_version, Label7, akt_Datum, Label6, Prioritaet,
        Label5, Kosten;
    QPointer<QLabel> Label2, Label3, Label4;
    QPointer<platform::RichTextBox> News, Newform, Aenderungen;
    QPointer<QCheckBox> Check1;
    QPointer<common::ClickLabel> Label8;
    QPointer<QFrame> Line1, Line2;
    QPointer<QPushButton> cmdOK, Command1;

    // The hand-over of a check that found a newer version: shows the window (loading it on first
    // use) and fills every value field anew.
    void UpdateZeigen(const update::Pruefung& pruefung);

    void Check1_Click();
    void cmdOK_Click();
    void Command1_Click();

    // The backup before the update into Datensicherung, with the progress window. Whether it
    // completed; a failure or a cancel has been reported to the user.
    bool UpdateBackup();

protected:
    void buildControls() override;
    void Form_Load() override;
};
