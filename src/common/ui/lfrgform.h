#pragma once
// The one small choice dialog: the caller fills it, waits for LFRGNr and reads the position of the
// chosen entry, or the cancel answer (named in common/auswahl.h).
#include "common/ui/widgets.h"
#include "platform/widgets/forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <optional>

class LFRGForm : public forms::FormBase {
    Q_OBJECT
public:
    LFRGForm();

    // "" while waiting, then auswahl::eintrag(position) or auswahl::Abgebrochen.
    QString LFRGNr;

    QPointer<QLabel> Label1;
    QPointer<QComboBox> Combo;
    QPointer<QCheckBox> Check1;
    QPointer<common::ClickLabel> Label2;
    QPointer<QPushButton> OKButton, CancelButton;

    void OKButton_Click();
    void CancelButton_Click();

    // What one use of the dialog shows. Every use sets all of it afresh.
    struct Request {
        QString caption = QStringLiteral("Lieferscheine / Rechnungen drucken?");
        QStringList entries; // at most auswahl::kMaxEintraege; empty: the design entries
        int selected = 0;
        bool listEnabled = true;
        std::optional<QString> checkText; // shows Check1 and Label2 with this text
        bool checked = false;
        const QWidget* fuer = nullptr; // the window asking; none: the active one
    };
    // Shows the dialog, waits (processing events) for the person's answer and returns it (also in
    // LFRGNr); the cancel answer also when the program ends. None, at once and without asking,
    // while another question waits for its answer (forms::frageFrei has told the person): the
    // person cancelled nothing.
    std::optional<QString> ask(const Request& request);

    static QStringList designEntries();

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    void setResult(const QString& r);
    // The answer given in this dialog, which ends a wait; LFRGNr may be written by others.
    QString antwort_;
};
