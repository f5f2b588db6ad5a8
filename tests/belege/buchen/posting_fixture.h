#pragma once
// The data folder of a posting: stock table, open documents, done list and drafts index, and a
// document as the editor hands it over, all from the shared samples. Clock 15.06.2026.
#include "belege/buchen/belegnachbuchen.h"
#include "common/belegwerk_ctrl.h"
#include "support/beispieldaten.h"
#include "support/fixture.h"

#include <QStringList>

namespace testsupport {

class PostingTest : public BelegwerkTest {
protected:
    void SetUp() override {
        BelegwerkTest::SetUp();
        Belegwerk_Ctrl::resetAll();
        Belegwerk_Ctrl::DBPath = dataDir();
    }
    void TearDown() override {
        Belegwerk_Ctrl::resetAll();
        BelegwerkTest::TearDown();
    }

    // A line written out field by field, for lines whose odd fields are the case.
    static QString record(const QStringList& fields) { return "'" + fields.join("','"); }
    static QString crlf(const QStringList& lines) {
        QString t;
        for (const QString& l : lines)
            t += l + "\r\n";
        return t;
    }
    // The line with further fields appended as they are.
    static QString mitFeldern(const QString& line, const QStringList& mehr) {
        return mehr.isEmpty() ? line : line + "','" + mehr.join("','");
    }

    // A stock line: the sample cable's record under the number, with the stock, notes on two lines
    // (stored with their mark), the single-piece flag written as given and the status.
    static QString lager(const QString& nr, const QString& bestand, const QString& einzel = "0",
                         const QString& status = "Wareneingang am 02.06.2026") {
        artikel::LagerArtikel l = beispiel::kabelLager();
        l.LagerNr = nr;
        l.Lagerbestand = bestand;
        l.Notizen = "Notiz 1\r\nNotiz 2";
        l.Artikelstatus = status;
        return beispiel::mitFeld(beispiel::zeile(l), 35, einzel);
    }
    static QString ausgang(const QString& menge) { return "Warenausgang am 15.06.2026 - Menge: " + menge; }

    // An open-documents line of Maier KG of 01.06.2026: 18 fields ending with the amount, then
    // `mehr` as written. Its net amount and VAT (1,00 and 0,19) differ from the document's, so a
    // rewrite of more than the amount and balance shows.
    static QString ob(const QString& kennung, const QString& nummer, const QString& betrag,
                      const QStringList& mehr = {}) {
        belege::OBDatensatz o = beispiel::offenerBeleg(kennung, nummer, "01.06.2026", beispiel::maierKG());
        o.Gesamt = "1,00";
        o.MWST = "0,19";
        o.Betrag = betrag;
        o.Restbetrag.clear();
        o.Feldanzahl = belege::OBDatensatz::kMinFelder;
        return mitFeldern(beispiel::zeile(o), mehr);
    }

    // The document of the tests: the sample offer (Huber AG, net, 100 + 19 VAT) as the given kind,
    // its 17 rows empty; a test fills the rows it books.
    static belege::Buchungsbeleg beleg(int art, int startListIndex = 0) {
        belege::Beleg d = beispiel::angebot();
        d.art = art;
        d.Zeilen.assign(17, {});
        return beispiel::buchungsbeleg(d, startListIndex);
    }
    // The line the posting writes for that document.
    static QString neu(const QString& kennung, const QString& nummer, const QString& betrag,
                       const QStringList& mehr = {}) {
        const belege::Beleg d = beispiel::angebot();
        belege::OBDatensatz o = beispiel::offenerBeleg(kennung, nummer, d.Datum, beispiel::huberAG());
        o.Ansprechpartner = d.Ansprechpartner;
        o.UnsereZeichen = d.UnsereZeichen;
        o.IhreZeichen = d.IhreZeichen;
        o.Betrag = betrag;
        o.Restbetrag.clear();
        o.Feldanzahl = belege::OBDatensatz::kMinFelder;
        return mitFeldern(beispiel::zeile(o), mehr);
    }
    static void zeile(belege::Buchungsbeleg& b, int i, const QString& lgNr, const QString& menge) {
        b.Zeilen[i].LGNr = lgNr;
        b.Zeilen[i].S = menge;
    }

    QString path(const QString& name) const { return dataDir() + name; }
    QString lagerPfad() const { return path("LagerArtikeldb.dbf"); }
    QString obPfad() const { return path("offeneBelegedb.dbf"); }
    QString erledigtPfad() const { return path("erledigteBelegedb.dbf"); }
    QString entwurfPfad() const { return path("Entwurfdb.dbf"); }
    // The file's bytes as text, for exact comparisons with readable failures.
    std::string bytes(const QString& p) { return readBytes(p).toStdString(); }
    static std::string bytesOf(const QString& text) { return text.toLatin1().toStdString(); }

    // The draft of the key as it stands now, as the editor keeps the draft a document was made
    // from.
    belege::Ausgangsentwurf ausgangsentwurf(const QString& key) const {
        return {key, belege::gespeicherterEntwurf(dataDir(), key)};
    }

    // Runs the posting and records which outside steps ran, in order.
    bool nachbuchen(belege::Buchungsbeleg& b) {
        belege::Nachbuchungsschritte s;
        s.entwurfLoeschen = [this](const QString& k, const belege::GespeicherterEntwurf&) {
            schritte << "Entwurf " + k;
        };
        s.editorSchliessen = [this] { schritte << "Editor"; };
        s.mindestbestandZaehlen = [this] { schritte << "Zaehlen"; };
        s.druckwahlLeeren = [this] { schritte << "Druckwahl"; };
        return belege::BelegNachbuchen(dataDir(), b, s);
    }
    QStringList schritte;
};

} // namespace testsupport
