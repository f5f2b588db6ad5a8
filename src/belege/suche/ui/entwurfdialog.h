#pragma once
// "Gespeicherte Entwürfe": the saved drafts, one per index line, to be taken over into the
// editor, previewed or deleted.
#include "belege/editor/entwurf.h"
#include "common/ui/statusleiste.h"
#include "platform/widgets/forms.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

class Entwurfdialog : public forms::FormBase {
    Q_OBJECT
public:
    Entwurfdialog();

    bool Entwurfload = false; // a take-over is under way until this window is unloaded
    QString EntwurfFile;      // the draft file taken over

    QPointer<QLabel> Label1, Label2;
    QPointer<QComboBox> ComboEntwurf;
    QPointer<QPushButton> OKButton;       // "Übernehmen"
    QPointer<QPushButton> VorschauButton; // "Vorschau"
    QPointer<QPushButton> Command1;       // "Entwurf löschen"
    QPointer<QPushButton> CancelButton;   // "Abbrechen"
    QPointer<common::Statusleiste> StatusBar1;

    void OKButton_Click();
    void VorschauButton_Click();
    void Command1_Click();
    void CancelButton_Click();
    // Fills the list from the drafts index (when the window loads).
    void ListeLaden();

    // The chosen entry (empty when none) and its draft key (empty when it names no draft).
    QString gewaehlterEintrag() const;
    QString gewaehlterSchluessel() const;
    // The take-over of a draft into the editor: the chosen one, or the one the draft preview
    // shows. Nothing for an empty key.
    void Uebernehmen(const QString& key);
    // Deletes the draft of `key`, after the question when `fragen`; the list shows what is left.
    // False when nothing was deleted.
    bool Loeschen(const QString& key, bool fragen);
    // Shows the index lines that are left after a deletion and the deleted key in the status.
    void NachLoeschen(const QString& key, const QStringList& eintraege);
    void setStatus(const QString& text);
    QString statusText() const;

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    void listeZeigen(const QStringList& eintraege);
};

// Deletes a draft (EntwurfLoeschen, with `nurWie` only while it stands so) and refreshes the
// drafts list when it is open.
void EntwurfLoeschenUndZeigen(const QString& key, const belege::GespeicherterEntwurf* nurWie = nullptr);
