#pragma once
// The control centre: the first window of the run and the last one to go. Its load handler is
// the start-up; unloading it ends the program. Six centres (customers, orders, documents,
// suppliers, articles, stock) with their commands and counters, two alarms (stock below minimum,
// overdue open documents), the appointment strip and the menus.
#include "app/zaehler.h"
#include "common/belegwerk_ctrl.h"
#include "common/ui/widgets.h"
#include "platform/widgets/forms.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDate>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <vector>

namespace common {
class Table;
}

class QFileSystemWatcher;

class StartForm : public forms::FormBase {
    Q_OBJECT
public:
    StartForm();

    // The program runs the start-up when the window loads. Tests of other windows switch it off
    // and get the window in the state the start-up leaves before it reads the settings.
    static inline bool runStartupOnLoad = true;

    // Menus.
    QPointer<QMenuBar> menuBar;
    QPointer<QAction> EinstellungenButton, Administration;
    QPointer<QMenu> Extras, Help;
    QPointer<QAction> Updates, Autoupdate, SuportClient, SupportServer;
    QPointer<QAction> Handbuch, Support, Info;

    // Title and pictures.
    QPointer<QLabel> Label1, Image1;
    QPointer<common::ClickLabel> Image2, Image3;

    // Centre headings: customers, orders, documents, suppliers, articles, stock.
    QPointer<QLabel> Label2, Label3, Label4, Label15, Label8, Label9;
    // Picture buttons of the centres: Command1, 2, 3, 12, 19, 20; program end Command10.
    QPointer<QPushButton> Command1, Command2, Command3, Command4, Command5, Command6, Command7, Command8,
        Command9, Command10, Command11, Command12, Command13, Command14, Command15, Command16, Command17,
        Command18, Command19, Command20, Command21, Command22, Command23, Command24, Command25, Command26,
        Command27, Command28, Command29;
    // Counters: caption labels and value labels.
    QPointer<QLabel> Label5, KDAnz;                                      // customers
    QPointer<QLabel> Label6, AuftrAnz, Label13, Label14;                 // orders
    QPointer<QLabel> Label7, EntwurfAnz, Label12, ABAnz, Label11, RGAnz; // documents
    QPointer<QLabel> Label18, LFAnz;                                     // suppliers
    QPointer<QLabel> Label22, ArtAnz;                                    // articles
    QPointer<QLabel> Label19, Label20;                                   // below minimum
    QPointer<QLabel> Label23;                                            // overdue warning
    QPointer<QLabel> Label10;                                            // "Belegwerk beenden"

    // Appointment strip.
    QPointer<QLabel> Label25, lblTermin, Label24;
    QPointer<QCalendarWidget> MonthView;
    QPointer<QTreeWidget> ListView;

    // Timers.
    QPointer<QTimer> Timer, AktivFenster, Daybold, Listview_Select, Listview_Deselect;

    // Shared procedures other windows call.
    // Counts the stock positions below minimum, shows or hides that alarm, then OffeneBelegePruefen.
    void MindestbestandZaehlen();
    // Counts the open and the overdue documents (unless the documents centre is open).
    void OffeneBelegePruefen();
    // The data folder was replaced: the folder watched, the counters, alarms and appointments read
    // again.
    void DatenNeuLesen();
    // Rebuilds the appointment strip for the day selected in MonthView.
    // From the appointment table at hand (as just written), else as read from the folder.
    void Termin_Check(const common::Table* tabelle = nullptr);
    // Shows what a settings reading found: with settings missing (a first start) the control
    // centre hides and the terms dialog opens; otherwise the control centre is made visible (not
    // raised: a reset of the editor reads the settings too) and takes the update-check mark. A rate
    // that is none is told and the settings open on its box; `fuer`, the window whose work that
    // stopped, comes back in front once they are saved.
    static void KonfigbefundZeigen(const Belegwerk_Ctrl::Konfigbefund& befund, QWidget* fuer = nullptr);
    // Marks a day bold in MonthView or takes the mark away (the appointment deletion does that).
    void setDayBold(const QDate& day, bool bold);

    // Centre buttons.
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command12_Click();
    void Command19_Click();
    void Command20_Click();
    // Command buttons of the centres.
    void Command4_Click();
    void Command5_Click();
    void Command24_Click();
    void Command6_Click();
    void Command7_Click();
    void Command23_Click();
    void Command8_Click();
    void Command9_Click();
    void Command11_Click();
    void Command21_Click();
    void Command13_Click();
    void Command14_Click();
    void Command15_Click();
    void Command16_Click();
    void Command17_Click();
    void Command18_Click();
    void Command22_Click();
    // Program end and appointment strip.
    void Command10_Click();
    void Command25_Click();
    void Command26_Click();
    void Command28_Click();
    void Command29_Click();
    void MonthView_DateClick(const QDate& dateClicked);
    void MonthView_Click();
    void ListView_MouseMove(const QPoint& pos);
    // Menus and logos.
    void EinstellungenButton_Click();
    void Administration_Click();
    void Updates_Click();
    void Autoupdate_Click();
    // The switch of the automatic update check (the mark of Autoupdate), shared with the update
    // window's check box: sets the mark and writes it to UpdateCheck.txt.
    void AutoupdateSetzen(bool an);
    bool AutoupdateAn() const { return Autoupdate && Autoupdate->isChecked(); }
    void SuportClient_Click();
    void SupportServer_Click();
    void Handbuch_Click();
    void Support_Click();
    void Info_Click();
    void Image2_Click();
    void Image3_Click();
    // Timers.
    void Timer_Timer();
    void AktivFenster_Timer();
    void Daybold_Timer();
    void Listview_Select_Timer();
    void Listview_Deselect_Timer();
    // The mouse-move handler of every command button Command1 to Command29: the button takes the
    // focus while the hub is the active window.
    void Command_MouseMove(QPushButton* button);

    // A second opening of the guarded windows is refused: when `visible`, the notice with the
    // sentence and "Bitte Fenster schließen und erneut versuchen." is shown, the open window
    // `fenster` comes to the front (common::bereitsGeoeffnet) and true is returned.
    static bool guardOpen(bool visible, const QString& sentence, QWidget* fenster = nullptr);
    // The guards' sentences.
    static const QString kGuardKDanlegen; // Command4
    static const QString kGuardKDsuchen;  // Command6, Command8
    static const QString kGuardLFanlegen; // Command13
    static const QString kGuardLFsuchen;  // Command23

    // The controls a centre shows, in the order of the centres (0 customers ... 5 stock).
    QList<QWidget*> centreControls(int centre) const;
    // The 29 command buttons.
    QList<QPushButton*> commandButtons() const;

    bool isFensterAktiv() const { return FensterAktiv; }

    // Texts of the firm notices.
    static QString supportText();

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    // The program's end as the person ends it ("Belegwerk beenden", the close box): every other
    // window shown is asked first (FreigabeEinholen: a window holding typed work asks its own
    // question); false, nothing closed, where the person keeps one, and the program goes on.
    // Only then does the unload close the windows.
    bool aufgabeFreigeben() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Every other loaded window, in the order the program's end asks and closes them.
    std::vector<forms::FormBase*> andereFenster() const;
    // The end the other windows were freed for does not come: each asks again when next closed.
    void freigabenVerfallen() const;
    void runStartup();
    // The start-up's alarms: the tables are read and counted off the GUI thread while the
    // window keeps answering; the results are shown here when the counting is done.
    void startzahlenZeigen();
    // The alarms of MindestbestandZaehlen and OffeneBelegePruefen from counts already made.
    void mindestbestandZeigen(int n);
    void offeneBelegeZeigen(int offen, int ueberfaellig);
    // Steps 1 to 3 of the start-up: today in the strip, 17 rows, every centre closed.
    void prepareHub();
    void openCentre(int centre);
    // Automatic update check at start (switched on by the Autoupdate mark).
    void AutoUpdateCheck();
    QWidget* buildCentres();
    QWidget* buildStrip();
    // The centre figures follow the tables they count: every table write replaces its file in the
    // database folder, and a change there recounts the open centre and the two alarms.
    void tabellenBeobachten();
    void ZaehlerNachfuehren();
    QPointer<QFileSystemWatcher> Tabellenwaechter;
    QPointer<QTimer> Nachzaehlen; // gathers the changes of one save
    int offeneZentrale = -1;
    // ZaehlerNachfuehren's last counts: by figure, the stamps of the tables it counted
    // (platform::dateiStempel); the two alarms' figures with them.
    QHash<QString, QByteArray> nachgezaehlt;
    int nachgezaehltUnterMindestbestand = 0;
    zaehler::OffeneBelege nachgezaehltOffen;
    QDate nachgezaehltAm;

    bool FensterAktiv = false;
};
