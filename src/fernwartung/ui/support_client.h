#pragma once
// The customer's support window: the key told by telephone, the support server, connect and
// disconnect, chat, and the connection's state in two log boxes. The connection and its
// protocol are fernwartung::ClientVerbindung; the window switches its buttons as it reports.
#include "fernwartung/clientverbindung.h"
#include "fernwartung/dateitransfer.h"
#include "fernwartung/fernsicherung.h"
#include "fernwartung/ui/logbox.h"
#include "fernwartung/ui/transferanzeige.h"
#include "platform/widgets/forms.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QTabBar>
#include <memory>

class Support_Client : public forms::FormBase {
    Q_OBJECT
public:
    Support_Client();
    ~Support_Client() override;

    // The default support server and the hotline shown above the key.
    static inline QString standardServer = QStringLiteral("support.belegwerk.example");
    static inline QString hotline = QStringLiteral("01234 / 567 89-0");
    // The server's port and the intervals; tests use their own server and short times.
    static inline quint16 port = fernwartung::SupportPort;
    static inline fernwartung::ClientZeiten zeiten{};

    QPointer<QLabel> Label1, Label2, Label3, Label4, Label5;
    QPointer<QLineEdit> Text1, Text2, Text3;
    QPointer<QCheckBox> Check1;
    QPointer<QPushButton> Command1, Command2, Command3, Command4;
    QPointer<QTabBar> TabStrip;
    QPointer<fernwartung::Logbox> Status, Protokoll;

    void Check1_Click();
    void Text2_Change();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    // "Datei(en) senden": the customer's own files, with the file transfer.
    void Command4_Click();
    void TabStrip_Click();

    fernwartung::ClientVerbindung* verbindung() const { return verbindung_.get(); }
    fernwartung::Dateitransfer* transfer() const { return transfer_.get(); }
    fernwartung::Fernsicherung* sicherung() const { return sicherung_.get(); }

    // The customer's own files on offer ("Datei(en) senden") and their folder (ending with "/").
    QString SendDateienListe, Ordnerpfad;
    // "Datei(en) senden" after the file choice: full paths of files in one folder.
    void dateienAnbieten(const QStringList& pfade);

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    void bereit();
    void getrennt();

    void befehl(const QString& wort, const QString& zeile);
    void transferAnlegen();
    void transferSteuerung(bool gesperrt);
    void abbrechenGedrueckt();
    void anforderungSenden(const QString& liste);
    void eigeneDateienSenden();
    void sicherungStarten();
    void sicherungFertig(const admin::Kopierergebnis& e);

    std::unique_ptr<platform::TcpVerbindung> socket_;
    std::unique_ptr<fernwartung::ClientVerbindung> verbindung_;
    QPointer<QStackedLayout> boxen_;
    // Declared after the connection: they go first.
    std::unique_ptr<fernwartung::Transferanzeige> anzeige_;
    std::unique_ptr<fernwartung::Dateitransfer> transfer_;
    std::unique_ptr<fernwartung::Fernsicherung> sicherung_;
    // A "GETFILES" is served once per Yes to "DateienRCV?"; "SendDateienTrue" once per offer.
    bool getfilesErlaubt_ = false;
    bool angebotOffen_ = false;
    // Stands for the connection in the questions and notices about it: made with the first one,
    // gone when the connection ends, and the boxes with it (fernwartung::Rueckfragen).
    std::unique_ptr<QObject> sitzung_;
    const QObject* sitzung();
};
