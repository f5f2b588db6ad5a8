// Several installations on one data folder: payments saved at once by several processes, an
// invoice changed at another workstation while the payment window shows it, and the writes of the
// open documents while another installation holds the data folder's lock.
#include "common/belegwerk_ctrl.h"
#include "common/schreibsperre.h"
#include "common/tabellen.h"
#include "common/toolbase.h"
#include "offeneposten/obliste.h"
#include "offeneposten/ui/zahlungseingang.h"
#include "offeneposten/zahlung.h"
#include "support/beispieldaten.h"
#include "support/fixture.h"
#include "support/fremdesperre.h"
#include "support/mehrplatz.h"
#include "support/textklick.h"

#include <QFile>
#include <functional>

namespace bsp = beispiel;
using belege::OBDatensatz;
using offeneposten::Speicherergebnis;

namespace {

constexpr int kInstallationen = 3;
constexpr int kSpeicherungen = 8;

QString rechnungsnummer(int i) {
    return QStringLiteral("%1/2026").arg(i + 1, 4, 10, QLatin1Char('0'));
}

// The invoice's last line in the table of `ordner`.
std::optional<OBDatensatz> rechnungLesen(const QString& ordner, const QString& nummer) {
    std::optional<OBDatensatz> r;
    const common::Table t = common::Table::read(ordner, tabellen::OffeneBelege);
    for (const QString& z : t.lines())
        if (!z.isEmpty() && GetField(z, 1) == "RG" && GetField(z, 2) == nummer)
            r = OBDatensatz::fromLine(z);
    return r;
}

class ZahlungMehrplatz : public testsupport::BelegwerkTest {
protected:
    void SetUp() override {
        BelegwerkTest::SetUp();
        Belegwerk_Ctrl::resetAll();
        Belegwerk_Ctrl::DBPath = dataDir();
    }
    void TearDown() override {
        BelegwerkTest::TearDown();
        Belegwerk_Ctrl::resetAll();
    }
    QString ob() { return dataDir() + tabellen::OffeneBelege; }
};

} // namespace

// One installation of the test below: a payment into each of its own invoices, one save after the
// other, each invoice as it read it from the table just before.
TEST(ZahlungMehrplatzKind, DISABLED_ZahlungenSpeichern) {
    const QString ordner = testsupport::mehrplatzWert("BELEGWERK_TEST_ORDNER");
    const int n = testsupport::mehrplatzNummer();
    ASSERT_FALSE(ordner.isEmpty());
    for (int j = 0; j < kSpeicherungen; ++j) {
        const QString nummer = rechnungsnummer(n * kSpeicherungen + j);
        const std::optional<OBDatensatz> gelesen = rechnungLesen(ordner, nummer);
        ASSERT_TRUE(gelesen) << nummer.toStdString();
        OBDatensatz m = *gelesen;
        m.D[0] = "01.04.2026";
        m.B[0] = QStringLiteral("Arbeitsplatz %1").arg(n);
        m.G[0] = QString::number(n + 1);
        offeneposten::berechnen(m);
        const Speicherergebnis e = offeneposten::zahlungenSpeichern(ordner, m, &*gelesen);
        ASSERT_EQ(e.art, Speicherergebnis::Art::Gespeichert) << e.fehler.toStdString();
    }
}

TEST_F(ZahlungMehrplatz, GleichzeitigGespeicherteZahlungenBleibenAlle) {
    QList<OBDatensatz> belege;
    for (int i = 0; i < kInstallationen * kSpeicherungen; ++i)
        belege << bsp::offenerBeleg("RG", rechnungsnummer(i), "01.03.2026");
    bsp::tabelleSchreiben(dataDir(), belege);

    const auto laeufe =
        testsupport::mehrplatzStarten("ZahlungMehrplatzKind.DISABLED_ZahlungenSpeichern", kInstallationen,
                                      {{"BELEGWERK_TEST_ORDNER", dataDir()}});
    for (const auto& l : laeufe)
        EXPECT_EQ(l.exitCode, 0) << l.ausgabe.toStdString();

    const common::Table t = common::Table::read(dataDir(), tabellen::OffeneBelege);
    ASSERT_EQ(t.status(), common::Table::Status::Ok);
    QHash<QString, int> zeilen;
    for (const QString& z : t.lines())
        if (!z.isEmpty())
            ++zeilen[GetField(z, 2)];
    EXPECT_EQ(zeilen.size(), kInstallationen * kSpeicherungen);
    for (int i = 0; i < kInstallationen * kSpeicherungen; ++i) {
        const QString nummer = rechnungsnummer(i);
        EXPECT_EQ(zeilen.value(nummer), 1) << nummer.toStdString();
        const auto r = rechnungLesen(dataDir(), nummer);
        ASSERT_TRUE(r);
        const int n = i / kSpeicherungen;
        EXPECT_EQ(r->B[0], QStringLiteral("Arbeitsplatz %1").arg(n)) << nummer.toStdString();
        EXPECT_EQ(r->Summe, QStringLiteral("%1,00").arg(n + 1)) << nummer.toStdString();
    }
}

// The payment window keeps the invoice as it read it: after its own save it goes on from the line
// it wrote; a payment booked at another workstation meanwhile is not overwritten, and what was
// typed stays in the window.
TEST_F(ZahlungMehrplatz, ZahlungsfensterUeberschreibtKeineZahlungEinesAnderenArbeitsplatzes) {
    bsp::tabelleSchreiben(dataDir(), QList<OBDatensatz>{bsp::offenerBeleg("RG", "0012/2026", "01.03.2026")});
    auto& z = forms::get<Zahlungseingang>();
    z.RechnungZeigen(*rechnungLesen(dataDir(), "0012/2026"));
    z.D[0]->setText("01.04.2026");
    z.G[0]->setText("10");
    z.Command1->click();
    ASSERT_EQ(z.statusText(), "Daten erfolgreich gespeichert...");
    z.G[1]->setText("20");
    z.Command1->click();
    ASSERT_EQ(z.statusText(), "Daten erfolgreich gespeichert...");

    // Another workstation books a payment into the same invoice.
    OBDatensatz anderswo = *rechnungLesen(dataDir(), "0012/2026");
    anderswo.D[2] = "05.04.2026";
    anderswo.G[2] = "50,00";
    ASSERT_EQ(offeneposten::zahlungenSpeichern(dataDir(), anderswo).art, Speicherergebnis::Art::Gespeichert);
    const QByteArray gespeichert = readBytes(ob());

    z.B[3]->setText("Bar");
    z.G[3]->setText("7");
    dialogs().expectMsgBox("Die Rechnung RG0012/2026 wurde inzwischen an einem anderen Arbeitsplatz geändert",
                           platform::MsgResult::OK,
                           [&] { EXPECT_EQ(z.statusText(), "Daten nicht gespeichert!"); });
    z.Command1->click();
    EXPECT_EQ(readBytes(ob()), gespeichert);
    EXPECT_EQ(z.statusText(), "Daten nicht gespeichert!");
    EXPECT_EQ(z.B[3]->text(), "Bar");
    EXPECT_EQ(z.G[3]->text(), "7,00");
    EXPECT_TRUE(z.bearbeitet);
    // Deleted there: the window's notice that the invoice is gone.
    bsp::tabelleSchreiben(dataDir(), QList<OBDatensatz>{bsp::offenerBeleg("RG", "0013/2026", "01.03.2026")});
    dialogs().expectMsgBox("steht nicht mehr in den offenen Belegen");
    z.Command1->click();
    EXPECT_EQ(z.G[3]->text(), "7,00");
}

// Settling or deleting in the payment window an invoice that another workstation changed, settled
// or deleted since the window read it: nothing is taken out, the notice says what became of it and
// the boxes stay. The invoice as read is settled as before.
TEST_F(ZahlungMehrplatz, ErledigenUndLoeschenNehmenNurDieRechnungWieGelesen) {
    const QString erledigte = dataDir() + tabellen::ErledigteBelege;
    const struct Fall {
        const char* name;
        bool erledigt;
        std::function<void()> anderswo;
        QString grund, erledigteListe;
    } faelle[] = {
        {"bezahlt, erledigen", true,
         [&] {
             OBDatensatz r = *rechnungLesen(dataDir(), "0012/2026");
             r.D[0] = "05.04.2026";
             r.G[0] = "50,00";
             ASSERT_EQ(offeneposten::zahlungenSpeichern(dataDir(), r).art,
                       Speicherergebnis::Art::Gespeichert);
         },
         "Rechnung 0012/2026 wurde inzwischen in den offenen Belegen geändert.", ""},
        {"erledigt, löschen", false,
         [&] { ASSERT_TRUE(offeneposten::belegeEntfernen(dataDir(), {"RG0012/2026"}, 0, true).geschrieben); },
         "Rechnung 0012/2026 ist inzwischen als erledigt eingetragen.", "'RG0012/2026',"},
        {"gelöscht, erledigen", true,
         [&] {
             ASSERT_TRUE(offeneposten::belegeEntfernen(dataDir(), {"RG0012/2026"}, 0, false).geschrieben);
         },
         "Rechnung 0012/2026 wurde inzwischen aus den offenen Belegen gelöscht.", ""},
    };
    auto& z = forms::get<Zahlungseingang>();
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        bsp::tabelleSchreiben(dataDir(),
                              QList<OBDatensatz>{bsp::offenerBeleg("RG", "0012/2026", "01.03.2026"),
                                                 bsp::offenerBeleg("RG", "0013/2026", "01.03.2026")});
        QFile::remove(erledigte);
        z.RechnungZeigen(*rechnungLesen(dataDir(), "0012/2026"));
        fall.anderswo();
        const QByteArray vorher = readBytes(ob());
        dialogs().expectMsgBox(fall.erledigt ? "wirklich als erledigt markieren?" : "wirklich als löschen?",
                               platform::MsgResult::Yes);
        dialogs().expectMsgBox(fall.grund + "\nEs wurde nichts geändert.");
        (fall.erledigt ? z.Command2 : z.Command3)->click();
        EXPECT_EQ(dialogs().pending(), 0);
        EXPECT_EQ(readBytes(ob()), vorher);
        EXPECT_EQ(QFile::exists(erledigte) ? readText(erledigte) : QString(), fall.erledigteListe);
        EXPECT_EQ(z.ABRGNR->text(), "0012/2026");
    }

    // Unchanged since it was read: settled.
    bsp::tabelleSchreiben(dataDir(), QList<OBDatensatz>{bsp::offenerBeleg("RG", "0012/2026", "01.03.2026")});
    QFile::remove(erledigte);
    z.RechnungZeigen(*rechnungLesen(dataDir(), "0012/2026"));
    dialogs().expectMsgBox("wirklich als erledigt markieren?", platform::MsgResult::Yes);
    dialogs().expectMsgBox("Beleg wurde als erledigt markiert und");
    z.Command2->click();
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_FALSE(rechnungLesen(dataDir(), "0012/2026"));
    EXPECT_EQ(readText(erledigte), "'RG0012/2026',");
}

// The payment window writes only its own values over the stored invoice: a freshly posted one saved
// with nothing typed keeps every field of the posting, and a window that read the invoice before is
// refused only where another workstation changed what it stores (payments, fee, dunning dates),
// not where it changed a field the window does not show.
TEST_F(ZahlungMehrplatz, NurWasDasFensterSpeichertWirdVerglichenUndGeschrieben) {
    OBDatensatz gebucht = bsp::offenerBeleg("RG", "0012/2026", "01.03.2026");
    gebucht.UnsereZeichen = "MM";
    gebucht.IhreZeichen = "Best. 4711";
    bsp::tabelleSchreiben(dataDir(), QList<OBDatensatz>{gebucht});
    const QString gebuchteZeile = readText(ob()).section("\r\n", 0, 0);
    const OBDatensatz frueher = *rechnungLesen(dataDir(), "0012/2026"); // read at another workstation

    auto& z = forms::get<Zahlungseingang>();
    z.RechnungZeigen(frueher);
    z.Command1->click(); // "Speichern", nothing typed
    ASSERT_EQ(z.statusText(), "Daten erfolgreich gespeichert...");
    const QString nachher = readText(ob()).section("\r\n", 0, 0);
    for (int n = 1; n <= 19; ++n)
        EXPECT_EQ(GetField(nachher, n), GetField(gebuchteZeile, n)) << n;

    // The other workstation's window, which read the invoice before, books a payment.
    OBDatensatz anderswo = frueher;
    anderswo.D[0] = "02.04.2026";
    anderswo.G[0] = "20,00";
    offeneposten::berechnen(anderswo);
    ASSERT_EQ(offeneposten::zahlungenSpeichern(dataDir(), anderswo, &frueher).art,
              Speicherergebnis::Art::Gespeichert);

    // That payment is what this window stores: its save is refused, the typing stays.
    z.G[1]->setText("5");
    dialogs().expectMsgBox(
        "Die Rechnung RG0012/2026 wurde inzwischen an einem anderen Arbeitsplatz geändert");
    z.Command1->click();
    EXPECT_EQ(z.statusText(), "Daten nicht gespeichert!");
    EXPECT_EQ(z.G[1]->text(), "5,00");

    // Shown afresh; meanwhile our reference changes elsewhere: the payment is stored, the
    // reference stays as changed.
    z.RechnungZeigen(*rechnungLesen(dataDir(), "0012/2026"));
    OBDatensatz referenz = *rechnungLesen(dataDir(), "0012/2026");
    referenz.UnsereZeichen = "NEU";
    bsp::tabelleSchreiben(dataDir(), QList<OBDatensatz>{referenz});
    z.D[1]->setText("03.04.2026");
    z.G[1]->setText("5");
    z.Command1->click();
    EXPECT_EQ(z.statusText(), "Daten erfolgreich gespeichert...");
    const auto r = rechnungLesen(dataDir(), "0012/2026");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->UnsereZeichen, "NEU");
    EXPECT_EQ(r->IhreZeichen, "Best. 4711");
    EXPECT_EQ(r->G[0], "20,00");
    EXPECT_EQ(r->G[1], "5,00");
    EXPECT_EQ(r->Summe, "25,00");
    EXPECT_EQ(dialogs().pending(), 0);
}

// A letter the table cannot hold in a payment's remark is not stored as "?": nothing is written,
// the notice names the box and the letter, and the remark stays typed.
TEST_F(ZahlungMehrplatz, EinZeichenDasDieTabelleNichtKenntWirdNichtGespeichert) {
    bsp::tabelleSchreiben(dataDir(), QList<OBDatensatz>{bsp::teilbezahlteRechnung()});
    const QByteArray vorher = readBytes(ob());
    auto& z = forms::get<Zahlungseingang>();
    z.RechnungZeigen(*rechnungLesen(dataDir(), "0012/2026"));
    z.B[1]->clear();
    testsupport::tippen(z.B[1], QString::fromUtf8("Überweisung Łódź"));
    z.G[1]->setText("10");
    dialogs().expectMsgBox(QString::fromUtf8("Das Feld „Bemerkung der Zahlung 2“ enthält das Zeichen „Ł“"));
    z.Command1->click();
    EXPECT_EQ(readBytes(ob()), vorher);
    EXPECT_EQ(z.B[1]->text(), QString::fromUtf8("Überweisung Łódź"));
    EXPECT_EQ(z.statusText(), "Daten nicht gespeichert!");
    EXPECT_EQ(dialogs().pending(), 0);
}

// Saving payments, marking done and deleting while another installation writes the data folder:
// the notice names the computer, and no table is written.
TEST_F(ZahlungMehrplatz, OhneDieSperreDesDatenordnersWirdNichtsGeschrieben) {
    const OBDatensatz rechnung = bsp::teilbezahlteRechnung();
    bsp::tabelleSchreiben(dataDir(), QList<OBDatensatz>{rechnung});
    const QByteArray vorher = readBytes(ob());
    const testsupport::FremdeSperre fremd(dataDir());

    OBDatensatz m = rechnung;
    m.G[1] = "1,00";
    const Speicherergebnis e = offeneposten::zahlungenSpeichern(dataDir(), m, &rechnung);
    EXPECT_EQ(e.art, Speicherergebnis::Art::Abgelehnt);
    const struct {
        const char* was;
        QString fehler;
    } faelle[] = {
        {"Zahlungen", e.fehler},
        {"erledigt", offeneposten::belegeEntfernen(dataDir(), {"RG0012/2026"}, 1, true).fehler},
        {"gelöscht", offeneposten::rechnungAustragen(dataDir(), "0012/2026", false).fehler},
    };
    for (const auto& f : faelle) {
        EXPECT_TRUE(f.fehler.contains("vom Computer 'KASSE-2'")) << f.was << ": " << f.fehler.toStdString();
        EXPECT_TRUE(f.fehler.contains("Es wurde nichts gespeichert.")) << f.was;
    }
    EXPECT_EQ(readBytes(ob()), vorher);
    EXPECT_FALSE(QFile::exists(dataDir() + tabellen::ErledigteBelege));
}
