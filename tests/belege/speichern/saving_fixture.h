#pragma once
// Tables, templates and folders for the save-and-print run: the default templates in the
// program folder, which is also the data folder; a document of three rows in the editor state.
#include "belege/speichern/editorstand.h"
#include "common/belegwerk_ctrl.h"
#include "platform/programfolder.h"
#include "platform/textfile.h"
#include "support/fixture.h"
#include "support/recording_word.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testsupport {

// Saves every page as a file under its name, as Word does.
class DateienWord : public RecordingWord {
public:
    bool SaveDocumentAs(const QString& pfad) override {
        if (!RecordingWord::SaveDocumentAs(pfad))
            return false;
        QFile f(pfad);
        return f.open(QIODevice::WriteOnly) && f.write("neu") == 3;
    }
};

class SavingTest : public BelegwerkTest {
protected:
    void SetUp() override {
        BelegwerkTest::SetUp();
        namespace B = Belegwerk_Ctrl;
        B::resetAll();
        ASSERT_TRUE(platform::populateProgramFolder(programDir()));
        B::MWSTSatz = "0,19";
        B::MWSTSatz2 = "0,07";
        B::DBPath = programDir();
        B::RGPath = QDir::cleanPath(dataDir() + "../Rechnungen") + "/";
        B::ABPath = QDir::cleanPath(dataDir() + "../Angebote") + "/";
        B::FirmenAbsender = "Muster GmbH · Hauptstr. 1 · 12345 Musterstadt";
        B::FirmenAdresse1 = "Muster GmbH";
        B::Bankdaten1 = "Musterbank";
        B::Steuernummer = "123/456/78901";
        B::UmsatzsteuerIdentNr = "DE123456789";
        B::LFZahlungsweise = "Lieferung frei Haus";
        B::Sortieren = false;
        B::Einheitsbelege = false;
    }
    void TearDown() override {
        BelegwerkTest::TearDown();
        Belegwerk_Ctrl::resetAll();
    }

    static QString tabelle(belege::Belegtyp typ) {
        return Belegwerk_Ctrl::DBPath + belege::typdaten(typ).tabelle;
    }
    // The table's lines as split at CR LF (the piece after the last CR LF included); empty
    // when the file is missing.
    QStringList zeilen(belege::Belegtyp typ) {
        const auto r = platform::readTextFile(tabelle(typ));
        return r.ok() ? platform::splitCrLf(r.text) : QStringList();
    }
    void fuellen(belege::Belegtyp typ, const QStringList& lines) { writeLines(tabelle(typ), lines); }
    // The number line of a document table holding the last number given.
    static QString nummernsatz(const QString& nummer) {
        return "'short','" + nummer + "','02.01.2026 ','','Datenbank Nummernupdate - Belegwerk-System";
    }

    // A new document of the kind `art` with `gefuellt` rows filled among `zeilen` rows.
    static belege::Editorstand stand(int art, int gefuellt = 3, int zeilen = 17) {
        belege::Editorstand e;
        e.art = art;
        static const char* texte[] = {"Lieferschein / Rechnung", "Angebot", "Gutschrift", "Lieferschein",
                                      "Rechnung"};
        e.artText = texte[art];
        e.ABRGNR = "\?\?\?\?/2026";
        e.Datum = "15.06.2026";
        e.KDNr = "10001";
        e.KDName = "Bäckerei Sonne";
        e.Ansprechpartner = "Frau Sonne";
        e.Straße = "Hauptstraße 5";
        e.PLZ = "50667";
        e.Wohnort = "Köln";
        e.Anrede = "Firma";
        e.UnsereZeichen = "MM";
        e.IhreZeichen = "Bestellung 12";
        e.Zeilen.resize(zeilen);
        for (int i = 0; i < gefuellt; ++i) {
            auto& z = e.Zeilen[i];
            z.LGNr = QString("#%1").arg(i + 1, 4, 10, QChar('0'));
            z.S = "1";
            z.B = QString("Artikel %1").arg(i + 1);
            z.E = "10,00";
            z.G = "10,00";
        }
        e.Gesamt = QString::number(10 * gefuellt) + ",00";
        e.MWST = "5,70";
        e.MWST2 = "0,00";
        e.Betrag = "35,70";
        e.Zahlungsweise = "Zahlbar sofort";
        e.Text1 = "Danke";
        e.Label28 = "19%";
        e.Label29 = "7%";
        return e;
    }

    void drucker(int kopien = 1) {
        platform::PrintChoice c;
        c.accepted = true;
        c.copies = kopien;
        c.printer = "Büro";
        dialogs().expectPrintDialog(c);
    }
    static RecordingWord& word() { return recordingWord(); }
    // The template file names of the documents Word opened, in order.
    static QStringList vorlagen() {
        QStringList out;
        for (const auto& d : word().documents())
            out << QFileInfo(d.path).fileName();
        return out;
    }
    static QString rechnungen() { return Belegwerk_Ctrl::RGPath; }
    static QString angebote() { return Belegwerk_Ctrl::ABPath; }
};

} // namespace testsupport
