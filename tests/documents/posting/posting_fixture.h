/*
 * Supplies what a posting needs and what it should leave behind. Static builders make stock and
 * open-documents lines in the stored format, a document to post and the line expected for it. The
 * posting runs on the test's own data folder, with its outside steps replaced by recorders. File
 * contents can then be compared byte for byte with built text, and the order of the steps with the
 * recorded list.
 */
#pragma once
// The data folder of a posting: stock table, open documents, done list and drafts index, and a
// document as the editor hands it over. Clock 15.06.2026.
#include "common/belegwerk_ctrl.h"
#include "documents/posting/belegnachbuchen.h"
#include "support/fixture.h"

#include <QStringList>

namespace testsupport {

class PostingTest : public BelegwerkTest {
protected:
    // The path is set after the reset so that the reset cannot undo it, and after the base set-up,
    // which comes before any use of the data folder.
    void SetUp() override {
        BelegwerkTest::SetUp();
        Belegwerk_Ctrl::resetAll();
        Belegwerk_Ctrl::DBPath = dataDir();
    }
    // Resets the shared settings first, so the next test does not inherit this folder's path, then
    // lets the base clean up.
    void TearDown() override {
        Belegwerk_Ctrl::resetAll();
        BelegwerkTest::TearDown();
    }

    static QString record(const QStringList& fields) { return "'" + fields.join("','"); }
    // The last line gets its CR LF too, and an empty list gives an empty text.
    static QString crlf(const QStringList& lines) {
        QString t;
        for (const QString& l : lines)
            t += l + "\r\n";
        return t;
    }

    // A stock line of 36 fields.
    static QString lager(const QString& nr, const QString& bestand, const QString& einzel = "0",
                         const QString& status = "Wareneingang am 02.06.2026") {
        // The loop counts fields from 1: 8 given here, 26 for numbers 9 to 34 with the note in
        // field 30, then the single value and the status as 35 and 36. The stock level is field 4.
        QStringList f{nr, "SCH00001", "Schraube M4", bestand, "5", "20", "Halle 1", "R3"};
        for (int i = 9; i <= 34; ++i)
            f << (i == 30 ? "Notiz 1*__*Notiz 2" : "");
        f << einzel << status;
        return record(f);
    }
    // The date is the fixture's clock, so the text changes if the clock does.
    static QString ausgang(const QString& menge) { return "Warenausgang am 15.06.2026 - Menge: " + menge; }

    // An open-documents line: 18 fields, 19 with a balance.
    static QString ob(const QString& kennung, const QString& nummer, const QString& betrag,
                      const QStringList& mehr = {}) {
        // An unknown prefix gives an empty kind field, not a failure.
        static const QHash<QString, QString> art{
            {"AB", "Angebot"}, {"RG", "Rechnung"}, {"LS", "Lieferschein"}, {"GS", "Gutschrift"}};
        // Customer, address and date differ from those of the document below, so a line left alone
        // can be told from one the posting has written.
        return record(QStringList{kennung, nummer, "01.06.2026", "10001", "Alt GmbH", "", "Altweg 1", "11111",
                                  "Altstadt", "", "", art.value(kennung), "Falsch", "Wahr", "1,00", "0,19",
                                  "0,00", betrag} +
                      mehr);
    }

    // The document of the tests: Huber GmbH, net, 100 + 19 VAT.
    static documents::Buchungsbeleg beleg(int art, int startListIndex = 0) {
        documents::Buchungsbeleg b;
        b.art = art;
        b.startListIndex = startListIndex;
        b.ABRGNR = "0150/2026";
        b.Datum = "15.06.2026";
        b.KDNr = "10002";
        b.KDName = "Huber GmbH";
        b.Ansprechpartner = "Herr Huber";
        b.Straße = "Bergweg 2";
        b.PLZ = "80331";
        b.Wohnort = "München";
        b.UnsereZeichen = "UZ";
        b.IhreZeichen = "IZ";
        b.Netto = true;
        b.Gesamt = "100,00";
        b.MWST = "19,00";
        b.MWST2 = "0,00";
        b.Betrag = "119,00";
        // Gives rows 0 to 16. Filling a row does not grow the list, so an index must stay within
        // these.
        b.Zeilen.resize(17);
        return b;
    }
    // The line the posting writes for that document.
    static QString neu(const QString& kennung, const QString& nummer, const QString& betrag,
                       const QStringList& mehr = {}) {
        static const QHash<QString, QString> art{
            {"AB", "Angebot"}, {"RG", "Rechnung"}, {"LS", "Lieferschein"}, {"GS", "Gutschrift"}};
        // Mirrors the document built above field by field; change one and the other must follow.
        // Falsch and Wahr are fields 13 and 14, the latter being the net flag. Only the total
        // comes from the caller, while 100,00 and 19,00 are fixed.
        return record(QStringList{kennung, nummer, "15.06.2026", "10002", "Huber GmbH", "Herr Huber",
                                  "Bergweg 2", "80331", "München", "UZ", "IZ", art.value(kennung), "Falsch",
                                  "Wahr", "100,00", "19,00", "0,00", betrag} +
                      mehr);
    }
    static void zeile(documents::Buchungsbeleg& b, int i, const QString& lgNr, const QString& menge) {
        b.Zeilen[i].LGNr = lgNr;
        b.Zeilen[i].S = menge;
    }

    // Joins without a separator, so the data folder's path has to end in one.
    QString path(const QString& name) const { return dataDir() + name; }
    QString lagerPfad() const { return path("LagerArtikeldb.dbf"); }
    QString obPfad() const { return path("offeneBelegedb.dbf"); }
    QString erledigtPfad() const { return path("erledigteBelegedb.dbf"); }
    QString entwurfPfad() const { return path("Entwurfdb.dbf"); }
    // The file's bytes as text, for exact comparisons with readable failures.
    std::string bytes(const QString& p) { return readBytes(p).toStdString(); }
    // Latin-1 makes the ü in München a single byte, so a file written as UTF-8 would not match.
    static std::string bytesOf(const QString& text) { return text.toLatin1().toStdString(); }

    // Runs the posting and records which outside steps ran, in order.
    bool nachbuchen(documents::Buchungsbeleg& b) {
        // Each step only notes its name, and the draft step also its key, so no window or draft is
        // touched from here.
        documents::Nachbuchungsschritte s;
        s.entwurfLoeschen = [this](const QString& k) { schritte << "Entwurf " + k; };
        s.editorSchliessen = [this] { schritte << "Editor"; };
        s.mindestbestandZaehlen = [this] { schritte << "Zaehlen"; };
        s.druckwahlLeeren = [this] { schritte << "Druckwahl"; };
        return documents::BelegNachbuchen(dataDir(), b, s);
    }
    // Starts empty for each test, but a second posting within the same test appends to it.
    QStringList schritte;
};

} // namespace testsupport
