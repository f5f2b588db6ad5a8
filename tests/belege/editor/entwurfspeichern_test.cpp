// The draft save's plan: the number it chooses, and that nothing is written before the whole
// plan stands and every file can be written.
#include "belege/editor/entwurfspeichern.h"
#include "platform/textfile.h"
#include "support/beispieldaten.h"
#include "support/fixture.h"

#include <QDir>
#include <QFile>
#include <functional>

using belege::Entwurfslage;
using platform::MsgResult;

namespace {

const QString kRechnungen = "'17','0150/2026','01.06.2026'";
const QString kAngebote = "'17','0027/2026','01.06.2026'";

class EntwurfPlan : public testsupport::BelegwerkTest {
protected:
    QString tmp(const QString& name) { return dataDir() + name; }
    common::Rueckfragen fragen; // outside a locked pass: asks and tells at once
    static belege::Entwurfsvorgabe vorgabe(int art, const QString& nummer, bool newDatenbank = false) {
        belege::Entwurfsvorgabe v;
        v.art = art;
        v.nummer = nummer;
        v.datum = "15.06.2026";
        v.kdName = beispiel::angebot().KDName;
        v.NewDatenbank = newDatenbank;
        return v;
    }
    // The same for a document made from the draft of `key` as it stands now.
    belege::Entwurfsvorgabe ausEntwurf(int art, const QString& nummer, const QString& key,
                                       bool newDatenbank = false) {
        belege::Entwurfsvorgabe v = vorgabe(art, nummer, newDatenbank);
        v.entwurf = belege::Ausgangsentwurf{key, belege::gespeicherterEntwurf(dataDir(), key)};
        return v;
    }
    // The sample offer (Huber AG, 15.06.2026) under the plan's number.
    belege::Entwurf entwurf(const belege::Entwurfsplan& p) {
        belege::Entwurf e = beispiel::entwurf(beispiel::angebot());
        e.ABRGNR = p.nummer;
        return e;
    }
};

TEST_F(EntwurfPlan, NummerOhneRueckfrage) {
    struct Fall {
        const char* name;
        int art;
        QString nummer;
        QStringList rechnungen, angebote; // empty: the table does not exist
        Entwurfslage lage;
        QString ergebnis; // the number the editor shows afterwards
        QString schluessel;
        bool newDatenbank;
    };
    const Fall faelle[] = {
        {"neuer Lieferschein",
         belege::kLieferscheinRechnung,
         "\?\?\?\?/2026",
         {kRechnungen},
         {},
         Entwurfslage::Bereit,
         "0151/2026",
         "EF0151/2026",
         false},
        {"gespeicherte Rechnung",
         belege::kRechnung,
         "0120/2026",
         {kRechnungen},
         {},
         Entwurfslage::Bereit,
         "0151/2026",
         "EF0151/2026",
         false},
        {"neues Angebot",
         belege::kAngebot,
         "\?\?\?\?/2026",
         {},
         {kAngebote},
         Entwurfslage::Bereit,
         "0028/2026",
         "AB0028/2026",
         false},
        {"getippte erste Angebotsnummer",
         belege::kAngebot,
         "0001/2026",
         {},
         {},
         Entwurfslage::Bereit,
         "0001/2026",
         "AB0001/2026",
         false},
        {"keine Rechnungstabelle",
         belege::kLieferscheinRechnung,
         "\?\?\?\?/2026",
         {},
         {},
         Entwurfslage::NummerEingeben,
         "/2026",
         "",
         false},
        {"keine Angebotstabelle",
         belege::kAngebot,
         "\?\?\?\?/2026",
         {},
         {},
         Entwurfslage::NummerEingeben,
         "/2026",
         "",
         true},
        {"falsches Format",
         belege::kAngebot,
         "0001/20x6",
         {},
         {},
         Entwurfslage::NummerFalsch,
         "0001/20x6",
         "",
         false},
    };
    for (const Fall& f : faelle) {
        QFile::remove(tmp("Rechnungendb.dbf"));
        QFile::remove(tmp("Angebotedb.dbf"));
        if (!f.rechnungen.isEmpty())
            writeLines(tmp("Rechnungendb.dbf"), f.rechnungen);
        if (!f.angebote.isEmpty())
            writeLines(tmp("Angebotedb.dbf"), f.angebote);
        const bool getippt = f.nummer == "0001/2026";
        const auto p = belege::EntwurfPlanen(dataDir(), vorgabe(f.art, f.nummer, getippt), fragen);
        EXPECT_EQ(p.lage, f.lage) << f.name;
        EXPECT_EQ(p.nummer, f.ergebnis) << f.name;
        EXPECT_EQ(p.lage == Entwurfslage::Bereit ? p.schluessel : QString(), f.schluessel) << f.name;
        EXPECT_EQ(p.NewDatenbank, f.newDatenbank) << f.name;
        if (f.lage == Entwurfslage::NummerEingeben) {
            EXPECT_TRUE(p.meldung.startsWith("Es wurde keine ")) << f.name;
        }
        // Planning writes nothing.
        EXPECT_FALSE(QFile::exists(tmp("Entwurfdb.dbf"))) << f.name;
        EXPECT_EQ(QFile::exists(tmp("Angebotedb.dbf")), !f.angebote.isEmpty()) << f.name;
    }
}

// A draft of the number is the document's own (made from it, standing as then): asked about;
// "No" gives the larger of the next invoice and draft counters, stepped past every number a draft
// holds, so that "No" never overwrites. Another draft is not offered at all: the save goes on as
// after "No".
TEST_F(EntwurfPlan, NeueNummerNimmtDenGroesserenZaehler) {
    writeLines(tmp("Rechnungendb.dbf"), {kRechnungen});
    const struct {
        QString letzterEntwurf;
        bool eigener;
        QString erwartet;
    } faelle[] = {
        {"EF0160/2026", true, "0161/2026"},
        {"EF0140/2026", true, "0153/2026"},
        {"EF0160/2026", false, "0161/2026"},
        {"EF0140/2026", false, "0153/2026"},
    };
    for (const auto& c : faelle) {
        SCOPED_TRACE((c.letzterEntwurf + (c.eigener ? " eigener" : " fremder")).toStdString());
        writeLines(tmp("Entwurfdb.dbf"), {"EF0151/2026=vom 01.06.2026 A, 1 B",
                                          "EF0152/2026=vom 02.06.2026 C, 2 D", c.letzterEntwurf + "=vom x"});
        belege::Entwurfsvorgabe v = vorgabe(belege::kLieferscheinRechnung, "0151/2026");
        if (c.eigener) {
            v = ausEntwurf(belege::kLieferscheinRechnung, "0151/2026", "EF0151/2026");
            dialogs().expectMsgBox("Unter EF0151/2026 wurde folgender Entwurf gespeichert", MsgResult::No);
        }
        const auto p = belege::EntwurfPlanen(dataDir(), v, fragen);
        EXPECT_EQ(p.lage, Entwurfslage::Bereit);
        EXPECT_EQ(p.nummer, c.erwartet);
        EXPECT_EQ(dialogs().pending(), 0);
    }
    // Its own draft saved anew elsewhere since is no longer its own: not offered either.
    const auto v = ausEntwurf(belege::kLieferscheinRechnung, "0151/2026", "EF0151/2026");
    writeLines(tmp("Entwurfdb.dbf"), {"EF0151/2026=vom 03.06.2026 Richter OHG, 10115 Berlin"});
    const auto p = belege::EntwurfPlanen(dataDir(), v, fragen);
    EXPECT_EQ(p.lage, Entwurfslage::Bereit);
    EXPECT_EQ(p.nummer, "0152/2026");
}

// The invoice counter set back below the drafts of the year (EF0050 to EF0054): a new document's
// draft is never offered to overwrite one of them, whichever number the counter gives; it takes the
// next number no draft holds. A new offer likewise.
TEST_F(EntwurfPlan, EinNeuerBelegUeberschreibtKeinenFremdenEntwurf) {
    QStringList index;
    for (const QString nr : {"0050", "0051", "0052", "0053", "0054"})
        index << "EF" + nr + "/2026=vom 23.10.2026 Kunde " + nr + ", 10115 Berlin";
    index << "AB0030/2026=vom 01.06.2026 Richter OHG, 10115 Berlin";
    writeLines(tmp("Entwurfdb.dbf"), index);
    writeLines(tmp("Angebotedb.dbf"), {"'17','0029/2026','01.06.2026'"});
    for (const QString zaehler : {"0049", "0051", "0053"}) {
        SCOPED_TRACE(zaehler.toStdString());
        writeLines(
            tmp("Rechnungendb.dbf"),
            {"'short','" + zaehler + "/2026','02.01.2026 ','','Datenbank Nummernupdate - Belegwerk-System"});
        const auto p =
            belege::EntwurfPlanen(dataDir(), vorgabe(belege::kLieferscheinRechnung, "\?\?\?\?/2026"), fragen);
        EXPECT_EQ(p.lage, Entwurfslage::Bereit);
        EXPECT_EQ(p.schluessel, "EF0055/2026");
        EXPECT_TRUE(dialogs().boxes().empty());
    }
    // The offers table gives 0030, which the draft AB0030 holds without a reservation.
    const auto p = belege::EntwurfPlanen(dataDir(), vorgabe(belege::kAngebot, "\?\?\?\?/2026"), fragen);
    EXPECT_EQ(p.lage, Entwurfslage::Bereit);
    EXPECT_EQ(p.schluessel, "AB0031/2026");
    EXPECT_TRUE(p.angebote.text().startsWith("'short','0031/2026','Entwurf','15.06.2026','"));
    EXPECT_TRUE(dialogs().boxes().empty());
}

TEST_F(EntwurfPlan, ErstDerGanzePlanWirdGeschrieben) {
    // A typed first offer number: its "Temp" reservation is planned, then held by the draft.
    const QString eintrag = "AB0001/2026=vom 01.06.2026 Alt, 1 A";
    writeLines(tmp("Entwurfdb.dbf"), {eintrag});
    const QByteArray index = readBytes(tmp("Entwurfdb.dbf"));
    // The document was made from that draft: its overwriting is offered.
    const belege::Entwurfsvorgabe v = ausEntwurf(belege::kAngebot, "0001/2026", "AB0001/2026", true);

    // Cancelled at the overwrite question: the planned reservation is not written.
    dialogs().expectMsgBox("Unter AB0001/2026", MsgResult::Cancel);
    auto p = belege::EntwurfPlanen(dataDir(), v, fragen);
    EXPECT_EQ(p.lage, Entwurfslage::Abgebrochen);
    EXPECT_FALSE(QFile::exists(tmp("Angebotedb.dbf")));

    // A folder where the draft file belongs: nothing at all is written.
    dialogs().expectMsgBox("Unter AB0001/2026", MsgResult::Yes);
    p = belege::EntwurfPlanen(dataDir(), v, fragen);
    ASSERT_EQ(p.lage, Entwurfslage::Bereit);
    EXPECT_TRUE(p.angeboteAendern);
    ASSERT_TRUE(QDir().mkpath(tmp("AB0001-2026.tmp")));
    EXPECT_TRUE(belege::EntwurfSchreiben(p, entwurf(p)).contains("konnte nicht geschrieben werden"));
    EXPECT_FALSE(QFile::exists(tmp("Angebotedb.dbf")));
    EXPECT_EQ(readBytes(tmp("Entwurfdb.dbf")), index);

    ASSERT_TRUE(QDir(tmp("AB0001-2026.tmp")).removeRecursively());
    dialogs().expectMsgBox("Unter AB0001/2026", MsgResult::Yes);
    p = belege::EntwurfPlanen(dataDir(), v, fragen);
    EXPECT_EQ(belege::EntwurfSchreiben(p, entwurf(p)), "");
    EXPECT_TRUE(QFile::exists(tmp("AB0001-2026.tmp")));
    EXPECT_EQ(readBytes(tmp("Angebotedb.dbf")),
              platform::encode1252("'short','0001/2026','Temp','15.06.2026','Huber AG\r\n"));
    EXPECT_EQ(readBytes(tmp("Entwurfdb.dbf")),
              platform::encode1252("AB0001/2026=vom 15.06.2026 Huber AG, 94032 Passau\r\n"));
}

// A letter the draft file cannot hold, in any box of the document: nothing of the plan is written
// (the reservation neither), and the notice names the box and the letter.
TEST_F(EntwurfPlan, EinZeichenDasDerEntwurfNichtKenntSchreibtNichts) {
    writeLines(tmp("Entwurfdb.dbf"), {"AB0001/2026=vom 01.06.2026 Alt, 1 A"});
    const QByteArray index = readBytes(tmp("Entwurfdb.dbf"));
    const belege::Entwurfsvorgabe v = ausEntwurf(belege::kAngebot, "0001/2026", "AB0001/2026", true);
    const std::pair<std::function<void(belege::Entwurf&)>, const char*> faelle[] = {
        {[](belege::Entwurf& e) { e.Straße = QString::fromUtf8("ul. Łąkowa 3"); },
         "„Straße“ enthält das Zeichen „Ł“"},
        {[](belege::Entwurf& e) { e.Zeilen[0].B = QString::fromUtf8("Rohr ⌀ 20"); },
         "„Beschreibung (Position 1)“ enthält das Zeichen „⌀“"},
        {[](belege::Entwurf& e) { e.Text2 = QString::fromUtf8("Dank an Herrn Doğan"); },
         "„Text2“ enthält das Zeichen „ğ“"},
    };
    for (const auto& [aendern, meldung] : faelle) {
        SCOPED_TRACE(meldung);
        dialogs().expectMsgBox("Unter AB0001/2026", MsgResult::Yes);
        auto p = belege::EntwurfPlanen(dataDir(), v, fragen);
        ASSERT_EQ(p.lage, Entwurfslage::Bereit);
        belege::Entwurf e = entwurf(p);
        ASSERT_FALSE(e.Zeilen.empty());
        aendern(e);
        EXPECT_TRUE(belege::EntwurfSchreiben(p, e).contains(QString::fromUtf8(meldung)));
        EXPECT_FALSE(QFile::exists(tmp("Angebotedb.dbf")));
        EXPECT_FALSE(QFile::exists(tmp("AB0001-2026.tmp")));
        EXPECT_EQ(readBytes(tmp("Entwurfdb.dbf")), index);
    }
}

} // namespace
