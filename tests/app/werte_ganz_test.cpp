// Values whole on the laptop screen. Each window is opened as the control centre opens it and
// filled with a record as long as the longest the benchmark's generated data folder holds; every
// box then shows its value whole and every column of a list its values. A click on a search
// window's result list shows the details without moving the list or the clicked row.
#include "alle_fenster.h"
#include "app_fixture.h"
#include "artikel/artikel.h"
#include "artikel/lagerartikel.h"
#include "artikel/ui/artikelanlegen.h"
#include "artikel/ui/artikelsuchen.h"
#include "auftraege/auftrag.h"
#include "auftraege/ui/auftragserfassung.h"
#include "auftraege/ui/auftragssuche.h"
#include "belege/offenebelege.h"
#include "belege/speichern/belegdatensatz.h"
#include "belege/suche/ui/abrgsuche.h"
#include "common/tabellen.h"
#include "common/toolbase.h"
#include "common/ui/einstellungen.h"
#include "common/ui/laengstewerte.h"
#include "datengenerator.h"
#include "fensterpruefung.h"
#include "fernwartung/ui/support_server.h"
#include "gruppen/ui/gruppensuche.h"
#include "kunden/kundendb.h"
#include "kunden/ui/kdanlegen.h"
#include "kunden/ui/kdsuchen.h"
#include "lager/ui/lgartikelbearbeiten.h"
#include "lager/ui/lgartikelsuche.h"
#include "lieferanten/lieferant.h"
#include "lieferanten/ui/lfanlegen.h"
#include "lieferanten/ui/lfsuchen.h"
#include "mindestbestand/ui/mindestbestandsuche.h"
#include "offeneposten/ui/obsuche.h"
#include "offeneposten/ui/zahlungseingang.h"
#include "platform/textfile.h"
#include "support/beispieldaten.h"
#include "support/listenpruefung.h"
#include "termine/ui/neuertermin.h"
#include "termine/ui/terminkalender.h"

#include <QApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

using testsupport::ganzSichtbareZeilen;
using testsupport::klickeZeile;
using testsupport::spaltenbedarf;
using testsupport::zellbedarf;

// ---- Measures

// The line a box lays its text out in, as QLineEdit draws it: the style's contents rectangle
// less the text margins and the 2 px QLineEdit keeps on each side.
int textraum(const QLineEdit* e) {
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.rect = e->rect();
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    const QRect r =
        e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).marginsRemoved(e->textMargins());
    return r.width() - 2 * 2;
}

// What a text takes of that line: its advance, the cursor QLineEdit keeps room for, and what
// the last glyph reaches beyond its advance.
int textbedarf(const QLineEdit* e, const QString& text) {
    const QFontMetrics fm = e->fontMetrics();
    return fm.horizontalAdvance(text) + 1 + std::max(0, -fm.rightBearing(text.back()));
}

QString pfad(const QWidget* w, const QWidget* fenster) {
    QString p = w->objectName();
    for (const QWidget* e = w->parentWidget(); e && e != fenster; e = e->parentWidget())
        if (!e->objectName().isEmpty())
            p = e->objectName() + "." + p;
    return p;
}

// Every shown box of the window whose value it does not show whole, with its need and room.
QStringList abgeschnitteneBoxen(const QWidget& fenster) {
    QStringList out;
    for (const QLineEdit* e : fenster.findChildren<QLineEdit*>()) {
        const QString text = e->displayText();
        if (!e->isVisible() || text.isEmpty())
            continue;
        if (textbedarf(e, text) > textraum(e))
            out << QStringLiteral("%1 \"%2\": braucht %3, hat %4")
                       .arg(pfad(e, &fenster), text)
                       .arg(textbedarf(e, text))
                       .arg(textraum(e));
    }
    return out;
}

// Every value of the list's column that its cell does not show whole (the cell needs the width
// the item delegate asks for).
QStringList abgeschnitteneWerte(const QTreeWidget* liste, int spalte) {
    QStringList out;
    const int breite = liste->header()->sectionSize(spalte);
    for (int i = 0; i < liste->topLevelItemCount(); ++i) {
        const int noetig = zellbedarf(liste, i, spalte);
        if (noetig > breite)
            out << QStringLiteral("\"%1\": braucht %2, Spalte %3")
                       .arg(liste->topLevelItem(i)->text(spalte))
                       .arg(noetig)
                       .arg(breite);
    }
    return out;
}

std::string liste(const QStringList& l) {
    return l.join('\n').toStdString();
}

// Every value of every column whole, as a person sees the list once the program waits for them.
// Where the list is as wide as its columns' values together, every column stands inside it; a
// list narrower than that scrolls sideways as far as its last column reaches.
void listeGanz(const QTreeWidget* tree) {
    SCOPED_TRACE((tree->window()->objectName() + "." + tree->objectName()).toStdString());
    QTest::qWait(10); // the widths, then the scroll bars, follow in passes of the event loop
    ASSERT_GT(tree->topLevelItemCount(), 0);
    int noetig = 0;
    for (int c = 0; c < tree->columnCount(); ++c) {
        noetig += spaltenbedarf(tree, c);
        EXPECT_TRUE(abgeschnitteneWerte(tree, c).isEmpty()) << liste(abgeschnitteneWerte(tree, c));
    }
    const int breite = tree->viewport()->width();
    const int laenge = tree->header()->length();
    if (noetig <= breite) {
        EXPECT_LE(laenge, breite) << "Spalten von " << noetig << " px in einer Liste von " << breite << " px";
        return;
    }
    const QScrollBar* leiste = tree->horizontalScrollBar();
    const auto seitwaerts = [&] {
        return leiste->isVisible() &&
               leiste->maximum() >= tree->header()->length() - tree->viewport()->width();
    };
    (void)QTest::qWaitFor(seitwaerts, 1000);
    EXPECT_TRUE(seitwaerts()) << "Spalten von " << laenge << " px in einer Liste von " << breite
                              << " px, seitwärts bis " << leiste->maximum();
}

// The room between a caption's text and the control beside it, and the room a button leaves on
// each side of its caption.
int abstandZurBox(const QLabel* beschriftung, const QWidget* box) {
    const int textEnde = beschriftung->mapTo(box->window(), QPoint(0, 0)).x() +
                         beschriftung->contentsMargins().left() +
                         beschriftung->fontMetrics().horizontalAdvance(beschriftung->text());
    return box->mapTo(box->window(), QPoint(0, 0)).x() - textEnde;
}
int randNebenBeschriftung(const QPushButton* knopf) {
    return (knopf->width() - knopf->fontMetrics().horizontalAdvance(knopf->text())) / 2;
}

// Every value of the window's boxes shown whole, and the window still wholly on the screen.
void werteGanz(const QWidget& fenster) {
    SCOPED_TRACE(fenster.objectName().toStdString());
    const QStringList boxen = abgeschnitteneBoxen(fenster);
    EXPECT_TRUE(boxen.isEmpty()) << liste(boxen);
    const QRect frei = fenster.screen()->availableGeometry();
    EXPECT_TRUE(frei.contains(fenster.frameGeometry()))
        << fenster.frameGeometry().width() << "x" << fenster.frameGeometry().height();
}

// ---- The longest values of the generated folder

// The widest value (in the windows' font) of each kind of value the benchmark's data folder holds,
// over every table that holds such values: an e-mail box is measured with the widest e-mail
// address of any table, a supplier slot with the widest supplier a slot can be given.
class Laengste {
public:
    Laengste() {
        QTemporaryDir ordner;
        const auto umfang = bench::umfangFuer("klein");
        const auto e = bench::datenordnerErzeugen(ordner.path(), *umfang, 1, QDate(2026, 6, 15));
        EXPECT_TRUE(e.ok()) << e.fehler.toStdString();
        const QString o = ordner.path() + "/";
        for (const QString& z : zeilen(o + tabellen::Kunden))
            stammsatz(kunden::Kunde::fromLine(z));
        for (const QString& z : zeilen(o + tabellen::Lieferanten)) {
            const auto l = lieferanten::Lieferant::fromLine(z);
            stammsatz(l);
            for (const auto& [art, wert] : {std::pair{"Bank", l.Bank},
                                            {"Konto", l.KTO},
                                            {"BLZ", l.BLZ},
                                            {"Zahlungsziel", l.ZZiel},
                                            {"Kundennummer", l.UKDNr},
                                            {"Zugang", l.ZugName},
                                            {"Passwort", l.ZugPW}})
                nimm(art, wert);
            nimm("Slot", l.slottext());
        }
        for (const QString& z : zeilen(o + tabellen::Artikel)) {
            const auto a = artikel::Artikel::fromLine(z);
            nimm("ArtNr", a.ArtNr);
            nimm("Bezeichnung", a.Bezeichnung);
            nimm("EAN", a.EANNr);
            angaben(a);
            for (const QString& p : {a.VK, a.Brutto})
                nimm("Preis", p);
            for (const QString& b : {a.B1, a.B2, a.B3, a.B4})
                nimm("Beschreibung", b);
        }
        for (const QString& z : zeilen(o + tabellen::LagerArtikel)) {
            const auto l = artikel::LagerArtikel::fromLine(z);
            nimm("LagerNr", l.LagerNr);
            nimm("Bezeichnung", l.Bezeichnung);
            nimm("EAN", l.EANNr);
            nimm("SerNr", l.SerNr);
            nimm("Lagerort", l.LagerOrt);
            nimm("Lagerplatz", l.Lagerplatz);
            for (const QString& m : {l.Lagerbestand, l.MindestMenge, l.SollMenge})
                nimm("Menge", m);
            for (const QString& p : {l.aktEK, l.VK, l.Brutto})
                nimm("Preis", p);
            angaben(l);
            nimm("Status", l.Artikelstatus);
        }
        for (const QString& z : zeilen(o + tabellen::OffeneBelege)) {
            const auto b = belege::OBDatensatz::fromLine(z);
            nimm("Belegnummer", b.Belegnummer);
            for (const QString& betrag : {b.Betrag, b.Summe, b.Restbetrag})
                nimm("Betrag", betrag);
        }
        for (const QString& z : zeilen(o + tabellen::Auftraege)) {
            const auto a = auftraege::auftragAusZeile(z);
            for (const auto& [art, wert] : {std::pair{"Auftragsnummer", a.Auftragsnummer},
                                            {"Auftragsart", a.Auftragsart},
                                            {"Kurzbeschreibung", a.Sonstiges},
                                            {"Auftragslager", a.Lagerplatz},
                                            {"Auftragsstatus", a.Auftragstatus},
                                            {"Bearbeiter", a.ErfasstVon},
                                            {"Bearbeiter", a.ZuletztVon},
                                            {"Mail", a.email}})
                nimm(art, wert);
        }
        for (const auto& kv : common::readKeyValueFile(o + "config.txt")) {
            const QString wert = kv.trimmedValue();
            if (kv.key.endsWith("Zahlungsweise"))
                nimm("Zahlungsweise", wert);
            else if (kv.key.contains("Text"))
                nimm("Zusatztext", wert);
            else if (kv.key.startsWith("FirmenAdresse") || kv.key.startsWith("Bankdaten"))
                nimm("Fusszeile", wert);
            else
                nimm(kv.key.toStdString(), wert);
        }
        // Values of real customers, suppliers and articles that the generator's lists do not reach:
        // streets of 32 characters, e-mail addresses and homepages of 50 (some of wide letters), article
        // names of 47, a maker of 39, a supplier of 41 characters in a slot, an employee's name of 25.
        nimm("Wohnort", QString::fromUtf8("Bad Homburg vor der Höhe"));
        nimm("Mail", "info@malerbetrieb-mueller.example.de");
        for (const char* strasse : {"Bürgermeister-Müller-Straße 125a", "Wilhelm-Leuschner-Straße 123a"})
            nimm("Strasse", QString::fromUtf8(strasse));
        for (const char* mail :
             {"h.mueller@malerbetrieb-mueller-wiesbaden.de", "bestellung@schneider-grosshandel-frankfurt.de",
              "auftragsannahme@schneider-grosshandel-frankfurt.de"})
            nimm("Mail", mail);
        for (const char* homepage : {"www.malerbetrieb-mueller-wiesbaden-schierstein.com",
                                     "www.schneider-grosshandel-handwerksbedarf-mainz.de",
                                     "www.malerbetrieb-mueller-wiesbaden-und-umgebung.de"})
            nimm("Homepage", homepage);
        nimm("Mail", "bestellung@schneider-grosshandel-handwerksbedarf.de");
        nimm("Hersteller", "Rheinfarben Lacke und Bautenschutz GmbH");
        nimm("Bearbeiter", QString::fromUtf8("Hans-Joachim Weißenberger"));
        for (const char* name : {"Dispersionsfarbe Innenweiß matt, 12,5 l Eimer",
                                 "Dispersionsfarbe Innenweiß matt, 12,5 l Gebinde"})
            nimm("Bezeichnung", QString::fromUtf8(name));
        nimm("Slot", QString::fromUtf8("90020 Großhandel Schneider Handwerksbedarf GmbH Frankfurt am Main"));
    }

    QString operator[](const char* art) const {
        const auto it = w_.find(art);
        EXPECT_NE(it, w_.end()) << art;
        return it == w_.end() ? QString() : it->second;
    }

private:
    static QStringList zeilen(const QString& datei) {
        const auto r = platform::readTextFile(datei);
        EXPECT_TRUE(r.ok()) << datei.toStdString();
        QStringList out = platform::splitCrLf(r.text);
        out.removeAll(QString());
        return out;
    }
    void nimm(const std::string& art, const QString& wert) {
        const QFontMetrics fm(QApplication::font());
        QString& bisher = w_[art];
        if (fm.horizontalAdvance(wert) > fm.horizontalAdvance(bisher))
            bisher = wert;
    }
    template <class Satz> void stammsatz(const Satz& s) {
        nimm("Nummer", s.feld(1));
        nimm("Name", s.feld(2));
        nimm("Strasse", s.Straße);
        nimm("PLZ", s.PLZ);
        nimm("Wohnort", s.Wohnort);
        for (const QString& v : {s.Vorwahl1, s.Vorwahl2, s.Vorwahl3})
            nimm("Vorwahl", v);
        for (const QString& t : {s.Tel, s.Fax, s.Mobil})
            nimm("Telefon", t);
        nimm("Mail", s.email);
        nimm("Homepage", s.Homepage);
        for (int k = 1; k <= 5; ++k) {
            nimm("Ansprechpartner", s.ansprechpartner(k));
            nimm("Durchwahl", s.feld(12 + 3 * k));
            nimm("Mail", s.apEmail(k));
        }
        nimm("Anrede", s.Anrede);
    }
    void angaben(const artikel::Artikelangaben& a) {
        for (const auto& [art, wert] : {std::pair{"Einheit", a.Mengeneinheit},
                                        {"Einheit", a.Verpackungseinheit},
                                        {"Einheit", a.Gewicht},
                                        {"Einheit", a.Größe},
                                        {"Hersteller", a.Hersteller},
                                        {"Slot", a.Lieferant1},
                                        {"Slot", a.Lieferant2},
                                        {"Slot", a.Lieferant3},
                                        {"BestNr", a.BestNr1},
                                        {"BestNr", a.BestNr2},
                                        {"BestNr", a.BestNr3},
                                        {"Preis", a.EK1},
                                        {"Preis", a.EK2},
                                        {"Preis", a.EK3}})
            nimm(art, wert);
    }
    std::map<std::string, QString> w_;
};

const Laengste& laengste() {
    static const Laengste l;
    return l;
}

// ---- Records as long as the longest

template <class Satz> void stammFuellen(Satz& s) {
    const Laengste& w = laengste();
    s.setFeld(1, w["Nummer"]);
    s.setFeld(2, w["Name"]);
    s.Straße = w["Strasse"];
    s.PLZ = w["PLZ"];
    s.Wohnort = w["Wohnort"];
    s.Vorwahl1 = s.Vorwahl2 = s.Vorwahl3 = w["Vorwahl"];
    s.Tel = s.Fax = s.Mobil = w["Telefon"];
    s.email = w["Mail"];
    s.Homepage = w["Homepage"];
    for (int k = 1; k <= 5; ++k) {
        s.setFeld(11 + 3 * k, w["Ansprechpartner"]);
        s.setFeld(12 + 3 * k, w["Durchwahl"]);
        s.setFeld(13 + 3 * k, w["Mail"]);
    }
    s.Freitext = "Stammkunde seit Jahren\r\nZahlt pünktlich";
    s.Anrede = w["Anrede"];
}

kunden::Kunde langerKunde() {
    kunden::Kunde k;
    stammFuellen(k);
    k.Erfassdatum = "01.02.2020";
    return k;
}

template <class Satz> void angabenFuellen(Satz& a) {
    const Laengste& w = laengste();
    a.Bezeichnung = w["Bezeichnung"];
    a.B1 = a.B2 = a.B3 = a.B4 = w["Beschreibung"];
    a.Mengeneinheit = a.Verpackungseinheit = w["Einheit"];
    a.Hersteller = w["Hersteller"];
    a.Lieferant1 = a.Lieferant2 = a.Lieferant3 = w["Slot"];
    a.BestNr1 = a.BestNr2 = a.BestNr3 = w["BestNr"];
    a.EK1 = a.EK2 = a.EK3 = w["Preis"];
    a.VK = a.Brutto = w["Preis"];
    a.EANNr = w["EAN"];
    a.Notizen = "Lieferung prüfen\r\nnur gegen Vorkasse";
    a.MWST2_Check = "0";
}

artikel::Artikel langerArtikel() {
    artikel::Artikel a;
    angabenFuellen(a);
    a.ArtNr = laengste()["ArtNr"];
    a.CheckLagerartikel = "1";
    return a;
}

// A quantity below its minimum, so the minimum-stock window lists it.
artikel::LagerArtikel langePosition() {
    const Laengste& w = laengste();
    artikel::LagerArtikel l;
    angabenFuellen(l);
    l.LagerNr = w["LagerNr"];
    l.ArtNr = w["ArtNr"];
    l.LagerOrt = w["Lagerort"];
    l.Lagerplatz = w["Lagerplatz"];
    l.SerNr = l.IMEINr = w["SerNr"];
    l.Lagerbestand = "1";
    l.MindestMenge = l.SollMenge = w["Menge"];
    l.aktEK = w["Preis"];
    l.Artikelstatus = w["Status"];
    return l;
}

class WerteGanzTest : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        StartForm::runStartupOnLoad = false;
        useDataFolder();
        start().ensureLoaded();
    }
    static StartForm& start() { return forms::get<StartForm>(); }
    // Opened as the control centre opens a window: over it, the first time after a load.
    template <class T> T& oeffnen() {
        QApplication::setActiveWindow(&start());
        auto& w = forms::get<T>();
        w.Show();
        return w;
    }
};

} // namespace

// ---- Boxes

TEST_F(WerteGanzTest, CustomerSearchAndEditorShowTheLongestCustomerWhole) {
    const kunden::Kunde k = langerKunde();
    // One open document of each kind with the widest amounts the folder holds.
    QStringList offene;
    for (const char* kennung : {"RG", "LS", "AB", "GS"}) {
        belege::OBDatensatz b;
        b.Kennung = kennung;
        b.Belegnummer = laengste()["Belegnummer"];
        b.Datum = "28.02.2026";
        b.KDNr = k.KDNr;
        b.KDName = k.KDName;
        b.Belegart = "Rechnung";
        b.Betrag = b.Restbetrag = b.Summe = laengste()["Betrag"];
        b.MD1 = "15.03.2026";
        b.Feldanzahl = belege::OBDatensatz::kMaxFelder;
        offene << b.toLine();
    }
    writeLines(data(tabellen::OffeneBelege), offene);
    writeLines(data(tabellen::Kunden), {k.toRecord().line()});

    start().Command5->click();
    auto& suche = forms::get<KDsuchen>();
    ASSERT_TRUE(suche.isVisible());
    QTest::keyClicks(suche.KDName, k.KDNr);
    suche.Command1->click();
    ASSERT_EQ(suche.Suchergebnis->topLevelItemCount(), 1);
    klickeZeile(suche.Suchergebnis, 0);
    ASSERT_EQ(suche.KDNr->text(), k.KDNr);
    ASSERT_EQ(suche.Suchergebnis2->topLevelItemCount(), 4);
    werteGanz(suche);
    listeGanz(suche.Suchergebnis2);

    suche.Command4->click();
    auto& editor = forms::get<KDanlegen>();
    ASSERT_TRUE(editor.isVisible());
    ASSERT_EQ(editor.APemail5->text(), k.APemail5);
    werteGanz(editor);
}

// The supplier windows also dragged to their smallest size, with a firm's name of 41 characters.
TEST_F(WerteGanzTest, SupplierAndGroupSearchesShowTheLongestRecordWhole) {
    const Laengste& w = laengste();
    lieferanten::Lieferant l;
    stammFuellen(l);
    l.LFName = common::laengste::Firmenname.first(); // 41 characters
    l.Bank = w["Bank"];
    l.KTO = w["Konto"];
    l.BLZ = w["BLZ"];
    l.ZZiel = w["Zahlungsziel"];
    l.UKDNr = w["Kundennummer"];
    l.ZugName = w["Zugang"];
    l.ZugPW = w["Passwort"];
    writeLines(data(tabellen::Lieferanten), {l.toRecord().line()});
    const kunden::Kunde k = langerKunde();
    writeLines(data(tabellen::Kunden), {k.toRecord().line()});

    start().Command14->click();
    auto& suche = forms::get<LFsuchen>();
    ASSERT_TRUE(suche.isVisible());
    suche.Command1->click();
    ASSERT_EQ(suche.Suchergebnis->topLevelItemCount(), 1);
    klickeZeile(suche.Suchergebnis, 0);
    ASSERT_EQ(suche.Homepage->text(), l.Homepage);
    werteGanz(suche);
    const auto kleinst = [](QWidget& fenster) {
        fenster.resize(fenster.minimumSize());
        QApplication::processEvents();
        fenster.layout()->activate();
        ASSERT_EQ(fenster.size(), fenster.minimumSize());
        werteGanz(fenster);
    };
    kleinst(suche);

    suche.Command4->click(); // "bearbeiten"
    auto& editor = forms::get<LFanlegen>();
    ASSERT_TRUE(editor.isVisible());
    ASSERT_EQ(editor.email->text(), l.email);
    ASSERT_EQ(editor.LFName->text(), l.LFName);
    werteGanz(editor);
    kleinst(editor);

    auto& gruppe = oeffnen<Gruppensuche>();
    gruppe.Command1->click();
    ASSERT_EQ(gruppe.Suchergebnis->topLevelItemCount(), 1);
    klickeZeile(gruppe.Suchergebnis, 0);
    ASSERT_EQ(gruppe.Homepage->text(), k.Homepage);
    werteGanz(gruppe);
}

TEST_F(WerteGanzTest, ArticleEditorShowsTheLongestArticleWhole) {
    auto& editor = forms::get<Artikelanlegen>();
    QApplication::setActiveWindow(&start());
    editor.ArtikelBearbeiten(langerArtikel());
    ASSERT_TRUE(editor.isVisible());
    ASSERT_EQ(editor.Lieferant1->text(), laengste()["Slot"]);
    werteGanz(editor);
}

// Among sixty articles of its kind, so that the list shortened by the details a click shows needs
// a scroll bar: that takes its room from the spare width, never from the long name.
TEST_F(WerteGanzTest, ArticleSearchShowsTheLongestArticleWhole) {
    const artikel::Artikel a = langerArtikel();
    QStringList artikelzeilen{a.toLine()};
    for (int i = 1; i < 60; ++i) {
        artikel::Artikel b = a;
        b.ArtNr = a.ArtNr.left(3) + QString::number(90000 + i);
        b.Bezeichnung = QStringLiteral("Pinsel %1").arg(i);
        artikelzeilen << b.toLine();
    }
    writeLines(data(tabellen::Artikel), artikelzeilen);
    start().Command16->click(); // "Artikel bearbeiten"
    auto& suche = forms::get<Artikelsuchen>();
    ASSERT_TRUE(suche.isVisible());
    QTest::keyClicks(suche.Kat, a.ArtNr.left(3));
    suche.Command5->click();
    ASSERT_EQ(suche.Suchergebnis->topLevelItemCount(), 60);
    const auto lang = suche.Suchergebnis->findItems(a.Bezeichnung, Qt::MatchExactly, 1);
    ASSERT_EQ(lang.size(), 1);
    suche.Suchergebnis->scrollToItem(lang.first());
    klickeZeile(suche.Suchergebnis, suche.Suchergebnis->indexOfTopLevelItem(lang.first()));
    ASSERT_EQ(suche.Bezeichnung->text(), a.Bezeichnung);
    listeGanz(suche.Suchergebnis);
    EXPECT_TRUE(suche.Suchergebnis->verticalScrollBar()->isVisible());
    werteGanz(suche);
    // The search button's second caption keeps its room.
    EXPECT_EQ(suche.Command5->text(), "Neue Suche");
    EXPECT_TRUE(apptest::engeKnoepfe(suche).isEmpty()) << liste(apptest::engeKnoepfe(suche));
}

TEST_F(WerteGanzTest, StockWindowsShowTheLongestPositionWhole) {
    const artikel::LagerArtikel p = langePosition();
    writeLines(data(tabellen::LagerArtikel), {p.toLine()});

    start().Command18->click();
    auto& zentrum = forms::get<LGArtikelSuche>();
    ASSERT_TRUE(zentrum.isVisible());
    QTest::keyClicks(zentrum.LagerNr, p.LagerNr);
    zentrum.Command5->click();
    ASSERT_EQ(zentrum.Suchergebnis2->topLevelItemCount(), 1);
    klickeZeile(zentrum.Suchergebnis2, 0);
    ASSERT_EQ(zentrum.Lieferant1->text(), p.Lieferant1);
    werteGanz(zentrum);

    zentrum.Command8->click();
    auto& editor = forms::get<LGArtikelbearbeiten>();
    ASSERT_TRUE(editor.isVisible());
    ASSERT_EQ(editor.Lieferant1->text(), p.Lieferant1);
    werteGanz(editor);
    forms::unload<LGArtikelbearbeiten>();
    forms::unload<LGArtikelSuche>();

    start().Command22->click();
    auto& mindest = forms::get<MindestbestandSuche>();
    ASSERT_TRUE(mindest.isVisible());
    ASSERT_EQ(mindest.Suchergebnis2->topLevelItemCount(), 1);
    klickeZeile(mindest.Suchergebnis2, 0);
    mindest.Command9->click(); // the purchase prices too
    ASSERT_EQ(mindest.Lieferant1->text(), p.Lieferant1);
    ASSERT_TRUE(mindest.aktEK->isVisible());
    werteGanz(mindest);
    listeGanz(mindest.Suchergebnis2);
    // The caption of the current purchase price keeps the style's distance to its box.
    const int abstand = mindest.style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
    EXPECT_GE(abstandZurBox(mindest.labels[32], mindest.aktEK), abstand);
}

TEST_F(WerteGanzTest, OrderWindowShowsTheLongestOrderWhole) {
    const Laengste& w = laengste();
    auftraege::Auftrag a;
    a.Auftragsnummer = w["Auftragsnummer"];
    a.KDNr = w["Nummer"];
    a.KDName = w["Name"];
    a.Ansprechpartner = w["Ansprechpartner"];
    a.Strasse = w["Strasse"];
    a.PLZ = w["PLZ"];
    a.Wohnort = w["Wohnort"];
    a.Vorwahl1 = a.Vorwahl2 = a.Vorwahl3 = w["Vorwahl"];
    a.Tel = a.Fax = a.Mobil = w["Telefon"];
    a.email = w["Mail"];
    a.Homepage = w["Homepage"];
    a.Auftragsart = w["Auftragsart"];
    a.Sonstiges = w["Kurzbeschreibung"];
    a.Beschreibung = "Kunde meldet Störung.";
    a.Lagerplatz = w["Auftragslager"];
    a.Auftragstatus = w["Auftragsstatus"];
    a.ErfasstAm = a.ZuletztAm = "28.02.2026";
    a.ErfasstVon = a.ZuletztVon = w["Bearbeiter"];
    a.Anrede = w["Anrede"];
    QApplication::setActiveWindow(&start());
    auto& fenster = forms::get<Auftragserfassung>();
    fenster.AuftragLaden(auftraege::auftragsSatz(a).zeile);
    ASSERT_TRUE(fenster.isVisible());
    ASSERT_EQ(fenster.Wohnort->text(), a.Wohnort);
    ASSERT_EQ(fenster.ErfasstVon->text(), a.ErfasstVon);
    // Who changes the order now types a name as long into the second "von:" box.
    QTest::keyClicks(fenster.Zuletztvon, a.ZuletztVon);
    ASSERT_EQ(fenster.Zuletztvon->text(), a.ZuletztVon);
    werteGanz(fenster);
}

TEST_F(WerteGanzTest, SettingsShowTheLongestTextsWhole) {
    const Laengste& w = laengste();
    const QStringList grund = {"MWSTSatz=19", "MWSTSatz2=7", "RGPath=" + programDir(),
                               "ABPath=" + programDir(), "DBPath=" + dataDir()};
    // The texts the window offers a new installation count as the folder's do: each kind's text
    // may be as long as the longest of them.
    writeLines(programDir() + "config.txt", grund);
    QString zahlungsweise = w["Zahlungsweise"], zusatztext = w["Zusatztext"];
    {
        auto& neu = oeffnen<Einstellungen>();
        const QFontMetrics fm(neu.font());
        const auto breiter = [&fm](QString& bisher, const QLineEdit* box) {
            if (fm.horizontalAdvance(box->text()) > fm.horizontalAdvance(bisher))
                bisher = box->text();
        };
        for (const QLineEdit* z :
             {neu.RGZahlungsweise, neu.LFZahlungsweise, neu.ABZahlungsweise, neu.GSZahlungsweise})
            breiter(zahlungsweise, z);
        for (const QLineEdit* t : {neu.RGText1, neu.RGText2, neu.LFText1, neu.LFText2, neu.ABText1,
                                   neu.ABText2, neu.GSText1, neu.GSText2})
            breiter(zusatztext, t);
        neu.Unload();
    }
    QStringList zeilen = grund;
    for (const char* art : {"RG", "LF", "AB", "GS"})
        zeilen << QString(art) + "Zahlungsweise=" + zahlungsweise << QString(art) + "Text1=" + zusatztext
               << QString(art) + "Text2=" + zusatztext;
    zeilen << "FirmenAbsender=" + w["FirmenAbsender"];
    for (int i = 1; i <= 6; ++i)
        zeilen << QStringLiteral("FirmenAdresse%1=").arg(i) + w["Fusszeile"];
    for (int i = 1; i <= 3; ++i)
        zeilen << QStringLiteral("Bankdaten%1=").arg(i) + w["Fusszeile"];
    zeilen << "Steuernummer=" + w["Steuernummer"] << "UmsatzsteuerIdentNr=" + w["UmsatzsteuerIdentNr"];
    writeLines(programDir() + "config.txt", zeilen);

    auto& fenster = oeffnen<Einstellungen>();
    ASSERT_EQ(fenster.LFText1->text(), zusatztext);
    werteGanz(fenster);
}

// ---- Every box laid out by the catalogue of longest values

namespace {

QStringList proben(const QString& wert) {
    return {wert};
}
QStringList proben(const QStringList& werte) {
    return werte;
}

// A box and the values of its kind it is laid out for.
struct Boxproben {
    QLineEdit* box;
    QStringList werte;
};

// Contact names as a customer's card holds them: the catalogue's, and whatever it holds, the names
// of wide letters that were once shown cut (one shorter than the longest, one with W, M, m and ß).
QStringList ansprechpartner() {
    QStringList namen = proben(common::laengste::Ansprechpartner);
    for (const char* breit : {"Annemarie Schmidt-Rottenbacher", "Wolfgang Mümmelmann-Weißenberg"})
        if (!namen.contains(QString::fromUtf8(breit)))
            namen << QString::fromUtf8(breit);
    return namen;
}

// The boxes of a customer's or supplier's card, by field.
std::vector<Boxproben> stammboxen(const common::StammMaske& m) {
    namespace L = common::laengste;
    std::vector<Boxproben> b{{m.box(2), proben(L::Firmenname)}, {m.box(3), proben(L::Strasse)},
                             {m.box(4), proben(L::PLZ)},        {m.box(5), proben(L::Wohnort)},
                             {m.box(12), proben(L::Email)},     {m.box(13), proben(L::Homepage)},
                             {m.box(30), proben(L::Anrede)}};
    for (const int n : {6, 8, 10})
        b.push_back({m.box(n), proben(L::Vorwahl)});
    for (const int n : {7, 9, 11})
        b.push_back({m.box(n), proben(L::Telefon)});
    for (int k = 1; k <= 5; ++k) {
        b.push_back({m.box(11 + 3 * k), ansprechpartner()});
        b.push_back({m.box(12 + 3 * k), proben(L::Durchwahl)});
        b.push_back({m.box(13 + 3 * k), proben(L::Email)});
    }
    return b;
}

// The boxes of an article's master data, in the article and the stock windows.
template <class Maske> std::vector<Boxproben> artikelboxen(const Maske& m) {
    namespace L = common::laengste;
    std::vector<Boxproben> b{{m.Bezeichnung, proben(L::Bezeichnung)}, {m.Hersteller, proben(L::Hersteller)}};
    for (QLineEdit* e : {m.B1.data(), m.B2.data(), m.B3.data(), m.B4.data()})
        b.push_back({e, proben(L::Beschreibungszeile)});
    for (QLineEdit* e :
         {m.Mengeneinheit.data(), m.Verpackungseinheit.data(), m.Gewicht.data(), m.Größe.data()})
        b.push_back({e, proben(L::Einheit)});
    for (QLineEdit* e : {m.Lieferant1.data(), m.Lieferant2.data(), m.Lieferant3.data()})
        b.push_back({e, proben(L::Lieferantenslot)});
    for (QLineEdit* e : {m.BestNr1.data(), m.BestNr2.data(), m.BestNr3.data()})
        b.push_back({e, proben(L::Bestellnummer)});
    for (QLineEdit* e : {m.EK1.data(), m.EK2.data(), m.EK3.data(), m.VK.data(), m.Brutto.data()})
        b.push_back({e, proben(L::Preis)});
    return b;
}

// Each value put into its box, shown there whole; the window still on the screen.
void probenGanz(QWidget& fenster, const std::vector<Boxproben>& boxen) {
    SCOPED_TRACE(fenster.objectName().toStdString());
    QApplication::processEvents();
    for (const auto& [box, werte] : boxen) {
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isVisible()) << pfad(box, &fenster).toStdString();
        for (const QString& wert : werte) {
            box->setText(wert);
            ASSERT_EQ(box->text(), wert) << pfad(box, &fenster).toStdString();
            EXPECT_LE(textbedarf(box, wert), textraum(box))
                << pfad(box, &fenster).toStdString() << " \"" << wert.toStdString() << "\"";
        }
    }
    werteGanz(fenster);
}

} // namespace

// Every box that takes its width from the catalogue of longest values, in every window showing it,
// as a person opens the window from the control centre: each value of the box's kind whole in the
// box's own font, the widest of each kind among them.
TEST_F(WerteGanzTest, EveryBoxShowsEachValueOfItsKindWhole) {
    namespace L = common::laengste;
    writeLines(data(tabellen::Kunden), {langerKunde().toRecord().line()});
    lieferanten::Lieferant lf;
    stammFuellen(lf);
    writeLines(data(tabellen::Lieferanten), {lf.toRecord().line()});
    const artikel::LagerArtikel p = langePosition();
    writeLines(data(tabellen::LagerArtikel), {p.toLine()});

    start().Command5->click();
    auto& kd = forms::get<KDsuchen>();
    kd.Command1->click();
    ASSERT_EQ(kd.Suchergebnis->topLevelItemCount(), 1);
    klickeZeile(kd.Suchergebnis, 0);
    probenGanz(kd, stammboxen(kd));
    kd.Command4->click(); // "bearbeiten"
    probenGanz(forms::get<KDanlegen>(), stammboxen(forms::get<KDanlegen>()));

    auto& gruppe = oeffnen<Gruppensuche>();
    gruppe.Command1->click();
    klickeZeile(gruppe.Suchergebnis, 0);
    probenGanz(gruppe, stammboxen(gruppe));

    start().Command14->click();
    auto& lfs = forms::get<LFsuchen>();
    lfs.Command1->click();
    klickeZeile(lfs.Suchergebnis, 0);
    probenGanz(lfs, stammboxen(lfs));
    lfs.Command4->click(); // "bearbeiten"
    probenGanz(forms::get<LFanlegen>(), stammboxen(forms::get<LFanlegen>()));

    auto& artikel = forms::get<Artikelanlegen>();
    QApplication::setActiveWindow(&start());
    artikel.ArtikelBearbeiten(langerArtikel());
    probenGanz(artikel, artikelboxen(artikel));
    forms::unload<Artikelanlegen>();

    const artikel::Artikel a = langerArtikel();
    writeLines(data(tabellen::Artikel), {a.toLine()});
    start().Command16->click(); // "Artikel bearbeiten"
    auto& artikelsuche = forms::get<Artikelsuchen>();
    QTest::keyClicks(artikelsuche.Kat, a.ArtNr.left(3));
    artikelsuche.Command5->click();
    klickeZeile(artikelsuche.Suchergebnis, 0);
    artikelsuche.Command9->click(); // "EK anzeigen"
    probenGanz(artikelsuche, artikelboxen(artikelsuche));

    start().Command18->click();
    auto& zentrum = forms::get<LGArtikelSuche>();
    QTest::keyClicks(zentrum.LagerNr, p.LagerNr);
    zentrum.Command5->click();
    klickeZeile(zentrum.Suchergebnis2, 0);
    zentrum.Command9->click(); // the purchase prices too
    probenGanz(zentrum, artikelboxen(zentrum));
    zentrum.Command8->click();
    probenGanz(forms::get<LGArtikelbearbeiten>(), artikelboxen(forms::get<LGArtikelbearbeiten>()));
    forms::unload<LGArtikelbearbeiten>();
    forms::unload<LGArtikelSuche>();

    start().Command22->click();
    auto& mindest = forms::get<MindestbestandSuche>();
    klickeZeile(mindest.Suchergebnis2, 0);
    mindest.Command9->click();
    probenGanz(mindest, artikelboxen(mindest));

    QApplication::setActiveWindow(&start());
    auto& auftrag = forms::get<Auftragserfassung>();
    auftrag.Show();
    probenGanz(auftrag, {{auftrag.KDName, proben(L::Firmenname)},
                         {auftrag.Ansprechpartner, ansprechpartner()},
                         {auftrag.Straße, proben(L::Strasse)},
                         {auftrag.Wohnort, proben(L::Wohnort)},
                         {auftrag.email, proben(L::Email)},
                         {auftrag.Homepage, proben(L::Homepage)},
                         {auftrag.ErfasstVon, proben(L::Bearbeiter)},
                         {auftrag.Zuletztvon, proben(L::Bearbeiter)}});

    auto& zahlung = oeffnen<Zahlungseingang>();
    probenGanz(zahlung, {{zahlung.KDName, proben(L::Firmenname)},
                         {zahlung.Ansprechpartner, ansprechpartner()},
                         {zahlung.Straße, proben(L::Strasse)},
                         {zahlung.Wohnort, proben(L::Wohnort)}});

    auto& termin = oeffnen<NeuerTermin>();
    probenGanz(termin, {{termin.Text1, proben(L::Terminbeschreibung)}});
}

// ---- Lists in the search layout

// Twenty records found: a click on a row in the lower half of the list shows the record's details
// in room kept for them from the opening; the window, the list and the clicked row stay where they
// were, so that the second click of a double-click lands on the same row. Every customer has an
// open invoice, whose list appears beside the result list; the names there stay whole.
TEST_F(WerteGanzTest, AClickedRowStaysUnderThePointerWhileTheDetailsAppear) {
    const QString name = QString::fromUtf8("Großhandel Schneider Handwerksbedarf GmbH"); // 41 characters
    QStringList lieferanten, kunden, offene;
    for (int i = 0; i < 20; ++i) {
        lieferanten::Lieferant l;
        stammFuellen(l);
        l.LFNr = QString::number(90000 + i);
        lieferanten << l.toRecord().line();
        kunden::Kunde k = langerKunde();
        k.KDNr = QStringLiteral("%1").arg(100 + i, 5, 10, QLatin1Char('0'));
        k.KDName = name;
        kunden << k.toRecord().line();
        belege::OBDatensatz b = beispiel::offenerBeleg(
            "RG", QStringLiteral("%1/2026").arg(i + 1, 4, 10, QLatin1Char('0')), "01.03.2026");
        b.KDNr = k.KDNr;
        b.KDName = name;
        offene << b.toLine();
    }
    writeLines(data(tabellen::Lieferanten), lieferanten);
    writeLines(data(tabellen::Kunden), kunden);
    writeLines(data(tabellen::OffeneBelege), offene);

    // `statusleiste`: where the list stands last, it reaches down to the status bar.
    const auto pruefen = [](QWidget& fenster, QTreeWidget* liste, QWidget* detail, QWidget* statusleiste) {
        SCOPED_TRACE(fenster.objectName().toStdString());
        QApplication::processEvents(); // the list laid out as a person sees it, scroll bar included
        const auto y = [&fenster](const QWidget* w, int dy) { return w->mapTo(&fenster, QPoint(0, dy)).y(); };
        const int abstand = fenster.style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing);
        if (statusleiste) {
            EXPECT_LE(y(statusleiste, 0) - y(liste, liste->height()), 2 * abstand);
        }
        // Rows enough to choose from.
        const int sichtbar = ganzSichtbareZeilen(liste);
        EXPECT_GE(sichtbar, 6);
        const int zeile = std::max(0, sichtbar - 2);
        const QSize groesse = fenster.size();
        const QRect listenplatz(liste->mapTo(&fenster, QPoint(0, 0)), liste->size());
        const QRect zeilenplatz = liste->visualItemRect(liste->topLevelItem(zeile));
        klickeZeile(liste, zeile);
        QApplication::processEvents();
        EXPECT_TRUE(detail->isVisible()) << detail->objectName().toStdString();
        EXPECT_EQ(fenster.size(), groesse);
        EXPECT_EQ(QRect(liste->mapTo(&fenster, QPoint(0, 0)), liste->size()), listenplatz);
        // The row stands where it stood: the point clicked lies on it still.
        const QRect jetzt = liste->visualItemRect(liste->topLevelItem(zeile));
        EXPECT_EQ(jetzt.top(), zeilenplatz.top());
        EXPECT_EQ(jetzt.height(), zeilenplatz.height());
        EXPECT_EQ(liste->itemAt(zeilenplatz.intersected(liste->viewport()->rect()).center()),
                  liste->topLevelItem(zeile));
        EXPECT_EQ(liste->currentItem(), liste->topLevelItem(zeile));
        werteGanz(fenster);
    };

    start().Command14->click();
    auto& lf = forms::get<LFsuchen>();
    ASSERT_TRUE(lf.isVisible());
    lf.Command1->click();
    ASSERT_EQ(lf.Suchergebnis->topLevelItemCount(), 20);
    pruefen(lf, lf.Suchergebnis, lf.Straße, lf.StatusBar1);

    auto& gruppe = oeffnen<Gruppensuche>();
    gruppe.Command1->click();
    ASSERT_EQ(gruppe.Suchergebnis->topLevelItemCount(), 20);
    pruefen(gruppe, gruppe.Suchergebnis, gruppe.Straße, gruppe.StatusBar1);

    start().Command5->click();
    auto& kd = forms::get<KDsuchen>();
    ASSERT_TRUE(kd.isVisible());
    kd.Command1->click();
    ASSERT_EQ(kd.Suchergebnis->topLevelItemCount(), 20);
    pruefen(kd, kd.Suchergebnis, kd.Suchergebnis2, nullptr); // the details stand under the list
    // Beside the open documents every number and name of the result list whole.
    for (const int spalte : {0, 1})
        EXPECT_TRUE(abgeschnitteneWerte(kd.Suchergebnis, spalte).isEmpty())
            << liste(abgeschnitteneWerte(kd.Suchergebnis, spalte));
}

// Forty records found, more than a list shows: a click on the row half in sight at the bottom
// leaves the list where it stands, also once the double-click time has passed, so that the row
// stays under the pointer and the next click lands on it; the arrow key still brings the next row
// into sight.
TEST_F(WerteGanzTest, APartlyShownRowStaysUnderTheClick) {
    QStringList kunden, lieferanten, offene;
    for (int i = 0; i < 40; ++i) {
        const kunden::Kunde k =
            beispiel::kunde(QStringLiteral("%1").arg(100 + i, 5, 10, QLatin1Char('0')), "Kunde");
        kunden << k.toRecord().line();
        offene << beispiel::zeile(beispiel::offenerBeleg(
            "RG", QStringLiteral("%1/2026").arg(i + 1, 4, 10, QLatin1Char('0')), "01.03.2026", k));
        lieferanten::Lieferant l;
        l.LFNr = QString::number(90000 + i);
        l.LFName = QStringLiteral("Lieferant");
        lieferanten << l.toRecord().line();
    }
    writeLines(data(tabellen::Kunden), kunden);
    writeLines(data(tabellen::Lieferanten), lieferanten);
    writeLines(data(tabellen::OffeneBelege), offene);

    struct Fall {
        const char* liste;
        std::function<QTreeWidget*()> finden;
    };
    const Fall faelle[] = {
        {"offene Belege",
         [] {
             start().Command21->click();
             return forms::get<OBsuche>().Suchergebnis.data();
         }},
        {"Kundensuche",
         [] {
             start().Command5->click();
             forms::get<KDsuchen>().Command1->click();
             return forms::get<KDsuchen>().Suchergebnis.data();
         }},
        {"Lieferantensuche",
         [] {
             start().Command14->click();
             forms::get<LFsuchen>().Command1->click();
             return forms::get<LFsuchen>().Suchergebnis.data();
         }},
        {"Gruppensuche",
         [this] {
             oeffnen<Gruppensuche>().Command1->click();
             return forms::get<Gruppensuche>().Suchergebnis.data();
         }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.liste);
        QApplication::setActiveWindow(&start());
        QTreeWidget* liste = f.finden();
        ASSERT_TRUE(liste->isVisible());
        ASSERT_EQ(liste->topLevelItemCount(), 40);
        QTest::qWait(20); // the columns' widths, then the scroll bars, follow in passes of the event loop
        const QScrollBar* leiste = liste->verticalScrollBar();
        ASSERT_EQ(leiste->value(), 0);
        // The first row not wholly in sight, part of it in the viewport; a list that shows whole
        // rows only is made half a row higher with its window, as a person may draw it.
        const int zeilenhoehe = liste->visualItemRect(liste->topLevelItem(0)).height();
        if (liste->viewport()->height() % zeilenhoehe < zeilenhoehe / 3) {
            QWidget* fenster = liste->window();
            fenster->resize(fenster->width(), fenster->height() + zeilenhoehe / 2);
            QTest::qWait(20);
        }
        const int ganz = ganzSichtbareZeilen(liste);
        QTreeWidgetItem* halb = liste->topLevelItem(ganz);
        ASSERT_LT(liste->visualItemRect(halb).top(), liste->viewport()->height() - zeilenhoehe / 4);
        const QPoint punkt = testsupport::zeilenmitte(liste, halb);

        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, punkt);
        QTest::qWait(QApplication::doubleClickInterval() + 200);
        EXPECT_EQ(leiste->value(), 0);
        EXPECT_EQ(liste->itemAt(punkt), halb);
        EXPECT_EQ(liste->currentItem(), halb);

        liste->setFocus();
        QTest::keyClick(liste, Qt::Key_Down);
        QApplication::processEvents();
        ASSERT_EQ(liste->currentItem(), liste->topLevelItem(ganz + 1));
        EXPECT_TRUE(testsupport::zeileGanzSichtbar(liste, liste->currentItem()));
        EXPECT_GT(leiste->value(), 0);
        liste->window()->close();
    }
}

// Twenty firms of one name, told apart by the town: the customer and the supplier search show
// number, name, street, postcode and town whole side by side, every column as wide as its widest
// value in the list's font and nothing to scroll sideways, as found and after a click on a row
// (the details, and a customer's open documents, appear in room kept for them). Names, streets
// and towns are the catalogue's longest, each of them in some row.
TEST_F(WerteGanzTest, TwentyFirmsOfOneNameShowTheirTownsWithoutScrollingSideways) {
    namespace L = common::laengste;
    QStringList kunden, lieferanten, offene;
    for (int i = 0; i < 20; ++i) {
        const QString name = L::Firmenname[i % L::Firmenname.size()];
        const QString strasse = L::Strasse[i % L::Strasse.size()];
        const QString ort = L::Wohnort[i % L::Wohnort.size()];
        kunden::Kunde k =
            beispiel::kunde(QStringLiteral("%1").arg(100 + i, 5, 10, QLatin1Char('0')), name, ort);
        k.Straße = strasse;
        k.PLZ = L::PLZ;
        kunden << k.toRecord().line();
        offene << beispiel::zeile(beispiel::offenerBeleg(
            "RG", QStringLiteral("%1/2026").arg(i + 1, 4, 10, QLatin1Char('0')), "01.03.2026", k));
        lieferanten::Lieferant l;
        l.LFNr = QString::number(90000 + i);
        l.LFName = name;
        l.Straße = strasse;
        l.PLZ = L::PLZ;
        l.Wohnort = ort;
        lieferanten << l.toRecord().line();
    }
    writeLines(data(tabellen::Kunden), kunden);
    writeLines(data(tabellen::OffeneBelege), offene);
    writeLines(data(tabellen::Lieferanten), lieferanten);

    // Every value whole, and the list as wide as its columns: nothing to scroll sideways.
    const auto spaltenGanz = [](const QTreeWidget* t) {
        listeGanz(t);
        EXPECT_LE(t->header()->length(), t->viewport()->width());
        EXPECT_EQ(t->horizontalScrollBar()->maximum(), 0);
    };
    // Each window opened by its button in the control centre, its search run with its button.
    struct Fall {
        const char* name;
        std::function<forms::FormBase&()> oeffnen;
        std::function<QTreeWidget*()> liste;
        std::function<QPushButton*()> suchen;
        std::function<bool()> gezeigt; // the row clicked shows its record
    };
    const std::vector<Fall> faelle{
        {"KDsuchen",
         []() -> forms::FormBase& {
             start().Command5->click(); // "Kunden bearbeiten"
             return forms::get<KDsuchen>();
         },
         [] { return forms::get<KDsuchen>().Suchergebnis.data(); },
         [] { return forms::get<KDsuchen>().Command1.data(); },
         [] { return forms::get<KDsuchen>().Suchergebnis2->isVisible(); }},
        {"LFsuchen",
         []() -> forms::FormBase& {
             start().Command14->click(); // "Suche / bearbeiten" of the suppliers
             return forms::get<LFsuchen>();
         },
         [] { return forms::get<LFsuchen>().Suchergebnis.data(); },
         [] { return forms::get<LFsuchen>().Command1.data(); },
         [] { return forms::get<LFsuchen>().Straße->isVisible(); }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        forms::FormBase& fenster = f.oeffnen();
        ASSERT_TRUE(fenster.isVisible());
        QTreeWidget* liste = f.liste();
        f.suchen()->click();
        ASSERT_EQ(liste->topLevelItemCount(), 20);
        spaltenGanz(liste);

        const QRect listenplatz(liste->mapTo(&fenster, QPoint(0, 0)), liste->size());
        klickeZeile(liste, std::max(0, ganzSichtbareZeilen(liste) - 2));
        QApplication::processEvents();
        EXPECT_TRUE(f.gezeigt());
        EXPECT_EQ(QRect(liste->mapTo(&fenster, QPoint(0, 0)), liste->size()), listenplatz);
        spaltenGanz(liste);
        werteGanz(fenster);
    }
}

// ---- Result lists

// Names of 41 characters, streets of 32, long towns and article names in the six result lists,
// each window opened from the control centre and its search run with its button.
TEST_F(WerteGanzTest, ResultListsShowLongNamesStreetsAndTownsWhole) {
    const QString name = QString::fromUtf8("Großhandel Schneider Handwerksbedarf GmbH");
    const QString strasse = QString::fromUtf8("Bürgermeister-Müller-Straße 125a");
    const QString ort = QString::fromUtf8("Bad Homburg vor der Höhe");
    kunden::Kunde k = beispiel::kunde("00017", name, ort);
    k.Straße = strasse;
    writeLines(data(tabellen::Kunden), {beispiel::zeile(k)});
    lieferanten::Lieferant l;
    l.LFNr = "90020";
    l.LFName = name;
    l.Straße = strasse;
    l.Wohnort = ort;
    writeLines(data(tabellen::Lieferanten), {l.toRecord().line()});
    writeLines(data(tabellen::OffeneBelege),
               {beispiel::zeile(beispiel::offenerBeleg("RG", "0012/2026", "01.03.2026", k))});
    belege::Beleg rg = beispiel::rechnung();
    rg.KDNr = k.KDNr;
    rg.KDName = name;
    rg.Straße = strasse;
    rg.Wohnort = ort;
    beispiel::tabelleSchreiben(dataDir(), tabellen::Rechnungen,
                               {beispiel::zeile(beispiel::belegdatensatz(rg, belege::Belegtyp::Rechnung),
                                                belege::Belegtyp::Rechnung)});
    auftraege::Auftrag a;
    a.Auftragsnummer = "0000017";
    a.KDNr = k.KDNr;
    a.KDName = name;
    a.Strasse = strasse;
    a.Wohnort = ort;
    a.Auftragsart = "Reparatur";
    a.Sonstiges = QString::fromUtf8("Fassade streichen, Gerüst bis 3. Stock stellen");
    a.Auftragstatus = "offen";
    a.ErfasstAm = a.ZuletztAm = "28.02.2026";
    writeLines(data(tabellen::Auftraege), {auftraege::auftragsSatz(a).zeile});
    artikel::LagerArtikel p = langePosition();
    p.Bezeichnung = QString::fromUtf8("Dispersionsfarbe Innenweiß matt, 12,5 l Eimer");
    p.Hersteller = name;
    writeLines(data(tabellen::LagerArtikel), {p.toLine()});

    start().Command5->click();
    auto& kd = forms::get<KDsuchen>();
    kd.Command1->click();
    listeGanz(kd.Suchergebnis);

    start().Command14->click();
    auto& lf = forms::get<LFsuchen>();
    lf.Command1->click();
    listeGanz(lf.Suchergebnis);

    start().Command9->click();
    auto& abrg = forms::get<ABRGsuche>();
    QTest::keyClicks(abrg.Suchtext, "Schneider");
    abrg.Command1->click();
    listeGanz(abrg.Suchergebnis);

    start().Command21->click();
    auto& ob = forms::get<OBsuche>();
    ob.Command1->click();
    listeGanz(ob.Suchergebnis);

    start().Command7->click();
    auto& auftrag = forms::get<Auftragssuche>();
    auftrag.Command1->click();
    listeGanz(auftrag.Suchergebnis);

    start().Command18->click();
    auto& lager = forms::get<LGArtikelSuche>();
    QTest::keyClicks(lager.LagerNr, p.LagerNr);
    lager.Command5->click();
    listeGanz(lager.Suchergebnis2);

    // A window made wider gives the room to its list's text columns, not only to the last.
    const int vorher = kd.Suchergebnis->columnWidth(1);
    const int breite = kd.width();
    kd.resize(breite - 200, kd.height()); // as narrow as its smallest size lets it
    kd.resize(breite, kd.height());
    EXPECT_EQ(kd.Suchergebnis->columnWidth(1), vorher);
    EXPECT_LT(kd.Suchergebnis->columnWidth(4), kd.Suchergebnis->viewport()->width() / 2);
}

TEST_F(WerteGanzTest, SupportKeyButtonLeavesRoomBesideItsCaption) {
    auto& fenster = oeffnen<Support_Server>();
    ASSERT_EQ(fenster.Command2->text(), "Support-Key generieren");
    // At least what the style's own size of a button leaves: its margin and frame.
    const int rand = fenster.style()->pixelMetric(QStyle::PM_ButtonMargin) +
                     fenster.style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    EXPECT_GE(randNebenBeschriftung(fenster.Command2), rand) << fenster.Command2->width();
}

// ---- Every list of the program

namespace {

// A value as long as real ones for a list column, by the column's heading; null for a heading not
// known here.
QString wertFuerSpalte(const QString& kopf) {
    const Laengste& w = laengste();
    const QString termin =
        QString::fromUtf8("Besichtigung Malerbetrieb Müller GmbH & Co. KG, Bad Homburg vor der Höhe");
    const QString datum = QStringLiteral("28.02.2026");
    const std::map<QString, QString> werte{
        {QString(), QStringLiteral("*")},
        {QStringLiteral("Uhrzeit"), QStringLiteral("23:45")},
        {QStringLiteral("Beginn"), QStringLiteral("23:45 -")},
        {QStringLiteral("Ende"), QStringLiteral("- 47:30")},
        {QStringLiteral("Beschreibung"), termin},
        {QStringLiteral("AuftragsNr"), w["Auftragsnummer"]},
        {QStringLiteral("Auftragsart"), w["Auftragsart"]},
        {QStringLiteral("Auftragstatus"), w["Auftragsstatus"]},
        {QStringLiteral("Erfasst am"), datum},
        {QStringLiteral("Zuletzt am"), datum},
        {QStringLiteral("Datum"), datum},
        {QStringLiteral("Mahndatum"), datum},
        {QStringLiteral("KDNr"), w["Nummer"]},
        {QStringLiteral("LFNr"), w["Nummer"]},
        {QStringLiteral("Name"), w["Name"]},
        {QStringLiteral("Kundenname"), w["Name"]},
        {QStringLiteral("Lieferantenname"), w["Name"]},
        {QStringLiteral("Straße"), w["Strasse"]},
        {QStringLiteral("Plz"), w["PLZ"]},
        {QStringLiteral("PLZ"), w["PLZ"]},
        {QStringLiteral("Wohnort"), w["Wohnort"]},
        {QStringLiteral("Beleg Nr."), QStringLiteral("[x] Lieferschein ") + w["Belegnummer"]},
        {QStringLiteral("Betrag (Brutto)"), w["Betrag"]},
        {QStringLiteral("Betrag brutto"), w["Betrag"]},
        {QStringLiteral("Betrag Brutto"), w["Betrag"]},
        {QStringLiteral("Betrag Netto"), w["Betrag"]},
        {QStringLiteral("bezahlt"), w["Betrag"]},
        {QStringLiteral("Restbetrag"), w["Betrag"]},
        {QStringLiteral("KAT | ArtikelNr"), QStringLiteral("NET | ") + w["ArtNr"]},
        {QStringLiteral("ArtikelNr"), w["ArtNr"]},
        {QStringLiteral("ArtNr."), w["ArtNr"]},
        {QStringLiteral("Art.Nr."), w["ArtNr"]},
        {QStringLiteral("LagerNr"), w["LagerNr"]},
        {QStringLiteral("Bezeichnung"), w["Bezeichnung"]},
        {QStringLiteral("Hersteller"), w["Hersteller"]},
        {QStringLiteral("Ser.Nr"), w["SerNr"]},
        {QStringLiteral("IMEI Nr"), w["EAN"]},
        {QStringLiteral("VK (Netto)"), w["Preis"]},
        {QStringLiteral("Einzelpreis"), w["Preis"]},
        {QStringLiteral("Gesamtpreis"), w["Preis"]},
        {QStringLiteral("Pos"), QStringLiteral("999")},
        {QStringLiteral("Stck"), w["Menge"]},
        {QStringLiteral("Bestand"), w["Menge"]},
        {QStringLiteral("Mindestmenge"), w["Menge"]},
        {QStringLiteral("IST-Bestand"), w["Menge"]},
        {QStringLiteral("Rechnername"), QStringLiteral("BUCHHALTUNG-PC-01")},
        {QStringLiteral("IP-Adresse"), QStringLiteral("192.168.178.254")},
        {QStringLiteral("BLW-Version"), QStringLiteral("12.10.3")},
        {QStringLiteral("Verbunden seit"), QStringLiteral("23:59:59")},
        {QStringLiteral("Support-Schlüssel"), QStringLiteral("987654")},
    };
    const auto it = werte.find(kopf);
    return it == werte.end() ? QString() : it->second;
}

} // namespace

// Every list of every window, opened as the control centre opens it, its columns filled with values
// as long as real ones among short ones: no value cut; all columns inside a list with room for
// them, the rest reachable by scrolling sideways.
TEST_F(WerteGanzTest, EveryListShowsValuesAsLongAsRealOnesWhole) {
    QStringList unbekannt, gesehen;
    start().Show();
    for (const auto& f : apptest::alleFenster()) {
        forms::FormBase& w = f.laden();
        if (&w != &start()) {
            QApplication::setActiveWindow(&start());
            w.Show();
        }
        QTest::qWait(100); // what a window fills by its timers (the calendar's day) comes first
        for (QTreeWidget* t : w.findChildren<QTreeWidget*>()) {
            if (!t->isVisible())
                continue;
            QStringList lang, kurz;
            for (int c = 0; c < t->columnCount(); ++c) {
                const QString kopf = t->headerItem()->text(c);
                const QString wert = wertFuerSpalte(kopf);
                if (wert.isNull())
                    unbekannt << QStringLiteral("%1.%2: \"%3\"")
                                     .arg(QString::fromUtf8(f.name), t->objectName(), kopf);
                lang << wert;
                kurz << wert.left(2);
            }
            t->clear();
            t->addTopLevelItems(
                {new QTreeWidgetItem(kurz), new QTreeWidgetItem(lang), new QTreeWidgetItem(kurz)});
            listeGanz(t);
            gesehen << QString::fromUtf8(f.name) + "." + t->objectName();
        }
        if (&w != &start())
            w.Unload();
    }
    EXPECT_TRUE(unbekannt.isEmpty()) << liste(unbekannt);
    for (const char* l :
         {"StartForm.ListView", "Terminkalender.ListView", "Support_Server.Listview1",
          "Kundenhistorie_Form.ABSuchergebnis", "Gruppenaktion.Gruppe", "Artikelsuchen.Suchergebnis"})
        EXPECT_TRUE(gesehen.contains(QString::fromUtf8(l))) << l << "\n" << liste(gesehen);
}

// The calendar opened from the control centre on a day with an appointment of a 72-character
// description and no order: the description whole, and a wider window widens the description,
// never the empty order number's column.
TEST_F(WerteGanzTest, CalendarDayListShowsALongDescriptionWhole) {
    const QString beschreibung =
        QString::fromUtf8("Besichtigung Malerbetrieb Müller GmbH & Co. KG, Bad Homburg vor der Höhe");
    writeLines(data(tabellen::Termine),
               {"'17.06.2026','10:00','11:00','" + beschreibung + "','','','16711680"});
    start().Show();
    start().MonthView->setSelectedDate(QDate(2026, 6, 17));
    start().Command26->click();
    ASSERT_TRUE(forms::isVisible<Terminkalender>());
    auto& k = forms::get<Terminkalender>();
    // The day's rows come in once its timer has run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return k.ListView->topLevelItemCount() > 0; }, 2000));
    // The grid's rows from 10:00 to 11:00 hold it.
    ASSERT_FALSE(k.ListView->findItems(beschreibung, Qt::MatchExactly, 4).isEmpty());
    listeGanz(k.ListView);
    // On a laptop screen the day list has room for it and every column: nothing to scroll to.
    EXPECT_EQ(k.ListView->horizontalScrollBar()->maximum(), 0);
    EXPECT_LE(k.ListView->columnWidth(5), spaltenbedarf(k.ListView, 5));

    const int beschreibungBreite = k.ListView->columnWidth(4);
    const int auftrag = k.ListView->columnWidth(5);
    k.resize(k.width() + 200, k.height());
    QTest::qWait(10);
    EXPECT_EQ(k.ListView->columnWidth(5), auftrag);
    EXPECT_GT(k.ListView->columnWidth(4), beschreibungBreite);
    listeGanz(k.ListView);

    // A double-click on it opens the appointment, its subject whole in its box.
    QTreeWidgetItem* zeile = k.ListView->findItems(beschreibung, Qt::MatchExactly, 4).first();
    const QPoint punkt = testsupport::zeilenmitte(k.ListView, zeile);
    QTest::mouseClick(k.ListView->viewport(), Qt::LeftButton, {}, punkt);
    QTest::mouseDClick(k.ListView->viewport(), Qt::LeftButton, {}, punkt);
    ASSERT_TRUE(QTest::qWaitFor([] { return forms::isVisible<NeuerTermin>(); }, 2000));
    auto& termin = forms::get<NeuerTermin>();
    EXPECT_EQ(termin.Text1->text(), beschreibung);
    werteGanz(termin);
}
