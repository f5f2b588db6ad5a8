#pragma once
// The support side's window: generates the support key, listens on port 5134, lists the
// customer connections, logs every event and chats with each identified customer. The
// connections and their protocol are fernwartung::SupportServerBetrieb; the window shows what
// it reports. Rows, tabs and chat boxes belong to a connection number, never to an address.
#include "fernwartung/dateitransfer.h"
#include "fernwartung/supportserverbetrieb.h"
#include "fernwartung/ui/logbox.h"
#include "fernwartung/ui/transferanzeige.h"
#include "platform/widgets/forms.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QTabBar>
#include <QTreeWidget>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class Support_Server : public forms::FormBase {
    Q_OBJECT
public:
    Support_Server();
    ~Support_Server() override;

    // Where the server listens and its intervals; tests choose a free port (0) and short times.
    static inline quint16 port = fernwartung::SupportPort;
    static inline fernwartung::ServerZeiten zeiten{};

    QString SupportKey;

    QPointer<QPushButton> Command2, Command3, Command4, Command5, Command6, Senden;
    QPointer<QLineEdit> SupportKeyTXT, Text1;
    QPointer<QLabel> Label1, Label2, Label3, Label4, Label5;
    QPointer<QTreeWidget> Listview1;
    QPointer<QTabBar> TabStrip;
    QPointer<fernwartung::Logbox> Protokoll;
    // The chat box of each connection, by connection number.
    std::map<int, QPointer<fernwartung::Logbox>> SrvStatus;
    QPointer<QCheckBox> Check1, Check2;
    QPointer<QMenu> Closeit;
    QPointer<QAction> Closetab;

    void Command2_Click();
    void Command3_Click();
    // "Dateien anfordern", "Dateien senden", "Backup Client": the support actions (file transfer).
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Senden_Click();
    void Listview1_Click();
    void Listview1_DblClick();
    void TabStrip_Click();
    void Closetab_Click();

    // The support actions' lists and folder: the list last requested, the files last offered to
    // a customer and their folder (ending with "/").
    QString Anforderungsliste, Sendeliste, Transferordner;
    // "Dateien senden" after the file choice: full paths of files in one folder.
    void dateienSenden(const QStringList& pfade);
    // The file transfer of a connection, nullptr when it has none.
    fernwartung::Dateitransfer* transfer(int nummer) const;

    fernwartung::SupportServerBetrieb* betrieb() const { return betrieb_.get(); }
    // The row and the tab of a connection, -1 / nullptr when it has none.
    QTreeWidgetItem* zeileVon(int nummer) const;
    int tabVon(int nummer) const;

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    void clearControlArrays() override { SrvStatus.clear(); }

private:
    void protokollieren(const QString& eintrag);
    void aufgebaut(int nummer, const QString& adresse, const QTime& seit);
    void identifiziert(int nummer, const fernwartung::Ident& ident);
    void chatEmpfangen(int nummer, const QString& eintrag);
    void beendet(int nummer, const QString& adresse);
    void zaehlerZeigen();
    void aktionenSperren();
    fernwartung::Logbox* statusbox(int nummer);
    // Adds the connection's tab when it has none and brings its chat box to the front.
    void tabZeigen(int nummer, const QString& adresse);
    void boxZeigen(fernwartung::Logbox* box);

    // Support actions and file transfer.
    void befehl(int nummer, const QString& wort, const QString& zeile);
    void transferAnlegen(int nummer);
    void transferSteuerung(bool gesperrt);
    void abbrechenGedrueckt();
    void dateiauswahlPruefen();
    void anfordern();
    void sendeangebotBeantworten(int nummer, const QString& liste);
    void configUmlenken(const QString& ordner, const QString& name, const QString& pfad);
    // The connections of the selected row's address, or (nachTab) the connected ones of the
    // selected tab's address.
    std::vector<int> adressiert(bool nachTab) const;
    QString adresseVon(int nummer) const;
    QString keyOrdner() const;

    struct Sendeauftrag {
        QString liste, ordner;
        qint64 gesamt = 0;
    };
    std::map<int, std::unique_ptr<fernwartung::Dateitransfer>> transfers_;
    // What each connection was asked and has not answered yet: only an answer to a request of
    // ours starts anything.
    std::map<int, QString> anforderungen_;
    // The connections (number and address) "Dateien anfordern" was begun for, while its file
    // choice is open.
    std::vector<std::pair<int, QString>> anfrageFuer_;
    std::map<int, Sendeauftrag> sendeauftraege_;
    // The connections asked for a backup ("MakeBackup!") that have not reported it done.
    std::set<int> sicherungen_;
    void sicherungAnzeigen();
    std::unique_ptr<fernwartung::Transferanzeige> anzeige_;
    QMetaObject::Connection dialogWarten_;

    std::unique_ptr<fernwartung::SupportServerBetrieb> betrieb_;
    QPointer<QStackedLayout> boxen_;
};
