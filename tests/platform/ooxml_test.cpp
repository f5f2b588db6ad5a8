/*
 * Checks the filling of [Name] placeholders in Word XML and the reading and saving of the zip
 * package around it. The filling tests pass XML bytes through fillPart and read the result back as
 * paragraph texts or as child elements. The package tests follow the path of a real document: load
 * the template, take a part with data(), fill it, put it back with setData() and save. Some of
 * them record or replace the platform's disk access, to see the order of the steps and what an
 * interrupted save leaves behind.
 */
#include "platform/ooxml.h"

#include "common/tabellenlauf.h"
#include "platform/datentraeger.h"
#include "platform/word_test_package.h"
#include "support/recording_datentraeger.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <pugixml.hpp>

using namespace platform::ooxml;

// Readable failure messages.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Puts the runs into one paragraph, fills it and returns its text. The marker text keeps a lost
// paragraph apart from one that was filled with nothing.
QString fillOne(const QStringList& runs, const FieldValues& values, int* replaced = nullptr) {
    const QByteArray out = fillPart(wordtest::bodyXml({runs}), values, replaced);
    const QStringList texts = paragraphTexts(out);
    return texts.isEmpty() ? QStringLiteral("<kein Absatz>") : texts.first();
}

// Names and texts of the children of the first run of the first paragraph.
QStringList firstRunChildren(const QByteArray& xml) {
    pugi::xml_document doc;
    // By default pugixml drops text nodes that hold only whitespace; parse_ws_pcdata keeps them,
    // so a run of a single space does not read as empty.
    doc.load_buffer(xml.constData(), size_t(xml.size()), pugi::parse_default | pugi::parse_ws_pcdata);
    QStringList out;
    const pugi::xml_node r = doc.document_element().child("w:body").child("w:p").child("w:r");
    // Breaks and tabs hold no text and therefore show up as "w:br=" and "w:tab=".
    for (const pugi::xml_node c : r.children())
        out << QString::fromUtf8(c.name()) + "=" + QString::fromUtf8(c.child_value());
    return out;
}

} // namespace

// One row of the table below; replaced is the expected number of placeholders filled, and what
// names the row in a failure message.
struct FillCase {
    const char* what;
    QStringList runs;
    FieldValues values;
    QString expected;
    int replaced;
};

TEST(OoxmlFill, ReplacesPlaceholdersInParagraphText) {
    const FieldValues ab{{"A", "x"}, {"B", "y"}};
    // Placeholders are found in the joined text of the runs: "Summe: [Be", "tr" and "ag] EUR" read
    // as "Summe: [Betrag] EUR". Unknown names stay and are not counted, and of two opening
    // brackets the inner one counts, so "[[A]" gives "[x". Inserted values are not searched again:
    // with A = "siehe [B]", the text "[A] [B]" becomes "siehe [B] y" with a count of 2, not 3.
    const std::vector<FillCase> cases{
        {"one run", {"Kunde [A]"}, ab, "Kunde x", 1},
        {"split over three runs",
         {"Summe: [Be", "tr", "ag] EUR"},
         {{"Betrag", "12,50"}},
         "Summe: 12,50 EUR",
         1},
        {"bracket runs alone", {"[", "A", "]"}, ab, "x", 1},
        {"two in one run", {"[A]-[B]"}, ab, "x-y", 2},
        {"each split", {"[A", "] und [B", "]"}, ab, "x und y", 2},
        {"every occurrence", {"[A][A]"}, ab, "xx", 2},
        {"unknown name stays", {"[Unbekannt] [A]"}, ab, "[Unbekannt] x", 1},
        {"stray bracket before", {"[[A]"}, ab, "[x", 1},
        {"unclosed bracket", {"[A"}, ab, "[A", 0},
        {"empty value", {"vor[A]nach"}, {{"A", ""}}, "vornach", 1},
        {"umlaut names",
         {"[Straße] [Übertrag]"},
         {{"Straße", "Hauptstr. 1"}, {"Übertrag", "10,00"}},
         "Hauptstr. 1 10,00",
         2},
        {"value holding a placeholder is not filled again",
         {"[A] [B]"},
         {{"A", "siehe [B]"}, {"B", "y"}},
         "siehe [B] y",
         2},
        {"value holding its own placeholder", {"[A]"}, {{"A", "[A][A]"}}, "[A][A]", 1},
    };
    for (const auto& c : cases) {
        // Starting at -1 also catches a count that is never written, which a start at 0 would hide
        // in the row expecting 0.
        int replaced = -1;
        EXPECT_EQ(fillOne(c.runs, c.values, &replaced), c.expected) << c.what;
        EXPECT_EQ(replaced, c.replaced) << c.what;
    }
}

TEST(OoxmlFill, SplitPlaceholderGoesIntoFirstRunAndKeepsFormatting) {
    pugi::xml_document doc;
    // The index relies on the order in which templateEntries lists the parts.
    const QByteArray xml = wordtest::templateEntries()[2].second; // word/document.xml
    const QByteArray out = fillPart(xml, {{"Betrag", "12,50"}});
    doc.load_buffer(out.constData(), size_t(out.size()), pugi::parse_default | pugi::parse_ws_pcdata);
    // The second paragraph of the body is the one with the split placeholder.
    const pugi::xml_node p = doc.document_element().child("w:body").child("w:p").next_sibling("w:p");
    std::vector<pugi::xml_node> runs;
    for (const pugi::xml_node r : p.children("w:r"))
        runs.push_back(r);
    // The indexes below need three runs, so a different number ends the test here.
    ASSERT_EQ(runs.size(), 3u);
    // The whole value goes into the run where the placeholder begins. The middle run is emptied
    // but not removed, and the last keeps the text after the bracket, so bold and italic stay on
    // their own runs.
    EXPECT_STREQ(runs[0].child("w:t").child_value(), "Summe: 12,50");
    EXPECT_STREQ(runs[1].child("w:t").child_value(), "");
    EXPECT_TRUE(runs[1].child("w:rPr").child("w:b"));
    EXPECT_STREQ(runs[2].child("w:t").child_value(), " EUR");
    EXPECT_TRUE(runs[2].child("w:rPr").child("w:i"));
}

// XML 1.0 has no way to hold U+0001, not even escaped, and one such character would make the part
// unreadable. It is dropped, while "<", ">" and "&" are escaped and come back unchanged when the
// text is read.
TEST(OoxmlFill, EscapesValuesAndDropsCharactersXmlCannotHold) {
    const QByteArray out = fillPart(wordtest::bodyXml({{"[A]"}}), {{"A", QString("<&>\"Müller\x01")}});
    EXPECT_TRUE(out.contains("&lt;&amp;&gt;\"Müller")) << out.toStdString();
    EXPECT_EQ(paragraphTexts(out), QStringList{"<&>\"Müller"});
}

TEST(OoxmlFill, LineBreaksBecomeBreakElementsInTheSameRun) {
    // "\r\n" counts as one break, and a lone "\n" or "\r" as one each, so four lines give three
    // w:br. The text around the placeholder joins the first and last piece: "Anschrift: Zeile1"
    // and "Spalte Ende".
    const QByteArray out = fillPart(wordtest::bodyXml({{"Anschrift: [A] Ende"}}),
                                    {{"A", "Zeile1\r\nZeile2\nZeile3\rZeile4\tSpalte"}});
    EXPECT_EQ(firstRunChildren(out),
              QStringList({"w:t=Anschrift: Zeile1", "w:br=", "w:t=Zeile2", "w:br=", "w:t=Zeile3",
                           "w:br=", "w:t=Zeile4", "w:tab=", "w:t=Spalte Ende"}));
}

// The end of the first value, the "|" and the start of the second value share one text element,
// "a2|b1". Breaks put in for one value must not move those of the other.
TEST(OoxmlFill, TwoMultiLineValuesInOneRunKeepTheirOrder) {
    const QByteArray out = fillPart(wordtest::bodyXml({{"[A]|[B]"}}), {{"A", "a1\na2"}, {"B", "b1\nb2"}});
    EXPECT_EQ(firstRunChildren(out), QStringList({"w:t=a1", "w:br=", "w:t=a2|b1", "w:br=", "w:t=b2"}));
}

TEST(OoxmlFill, TextBoxesAreFilledAsParagraphsOfTheirOwn) {
    const QByteArray out = fillPart(wordtest::templateEntries()[2].second,
                                    {{"Datum", "15.06.2026"}, {"Wohnort", "Köln"}, {"KDNr", "00100"}});
    const QStringList texts = paragraphTexts(out);
    // contains() compares whole entries, so each text has to stand as a paragraph by itself and
    // not run into the text of the paragraph around the box.
    EXPECT_TRUE(texts.contains("Vor 15.06.2026")) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.contains("Köln"));
    EXPECT_TRUE(texts.contains("Kunde 00100"));
}

// The run holding only a space has to survive parsing and writing, otherwise the text would become
// "xEnde".
TEST(OoxmlFill, KeepsWhitespaceRunsAndTheDeclaration) {
    const QByteArray out = fillPart(wordtest::bodyXml({{"[A]", " ", "Ende"}}), {{"A", "x"}});
    EXPECT_TRUE(out.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"));
    EXPECT_EQ(paragraphTexts(out), QStringList{"x Ende"});
}

// An empty result is the sign of failure; the reason comes through the last parameter. The count
// may be left out by passing null.
TEST(OoxmlFill, MalformedXmlGivesNothingAndSaysWhy) {
    QString error;
    EXPECT_TRUE(fillPart("<w:document><w:body>", {{"A", "x"}}, nullptr, &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

// All eight bytes of the signature are needed: its first three alone are not recognised, nor is
// the start of a zip file.
TEST(OoxmlBinary, RecognisesTheOleSignature) {
    EXPECT_TRUE(isBinaryWordFile(QByteArray::fromHex("D0CF11E0A1B11AE1")));
    EXPECT_FALSE(isBinaryWordFile(QByteArray("PK\x03\x04")));
    EXPECT_FALSE(isBinaryWordFile(QByteArray::fromHex("D0CF11")));
}

// Gives each test a fresh folder with a template in it; QTemporaryDir removes the folder with
// everything the test saved there. A failed ASSERT in SetUp keeps the test body from running.
class OoxmlPackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp_.isValid());
        source_ = tmp_.filePath("Vorlage.dot");
        ASSERT_TRUE(wordtest::writeZip(source_, wordtest::templateEntries()));
    }
    QTemporaryDir tmp_;
    QString source_;
};

TEST_F(OoxmlPackageTest, UnchangedEntriesAreCopiedByteForByte) {
    Package pkg;
    ASSERT_TRUE(pkg.load(source_)) << pkg.errorString().toStdString();
    EXPECT_EQ(pkg.data("word/media/image1.png"), wordtest::imageBytes());
    // Only this part is changed, so it is the one the comparison below leaves out.
    pkg.setData("word/document.xml", fillPart(pkg.data("word/document.xml"), {{"KDNr", "00100"}}));
    const QString saved = tmp_.filePath("Dokument.doc");
    ASSERT_TRUE(pkg.save(saved)) << pkg.errorString().toStdString();

    EXPECT_EQ(wordtest::zipNames(saved), wordtest::zipNames(source_));
    for (const QString& name : wordtest::zipNames(source_)) {
        if (name == "word/document.xml")
            continue;
        // The stored bytes are compared, not the unpacked content: packing an entry anew could
        // give the same content with different bytes.
        const auto before = wordtest::zipRawEntry(source_, name);
        const auto after = wordtest::zipRawEntry(saved, name);
        EXPECT_EQ(after.raw, before.raw) << name.toStdString();
        EXPECT_EQ(after.crc, before.crc) << name.toStdString();
        EXPECT_EQ(after.method, before.method) << name.toStdString();
    }
    EXPECT_EQ(wordtest::zipEntry(saved, "word/media/image1.png"), wordtest::imageBytes());
    EXPECT_TRUE(wordtest::paragraphs(saved, "word/document.xml").contains("Kunde 00100"));
}

TEST_F(OoxmlPackageTest, SavingOverTheSourceReplacesIt) {
    Package pkg;
    ASSERT_TRUE(pkg.load(source_));
    pkg.setData("word/header1.xml", fillPart(pkg.data("word/header1.xml"), {{"FA1", "Firma"}}));
    ASSERT_TRUE(pkg.save(source_));
    EXPECT_EQ(wordtest::paragraphs(source_, "word/header1.xml"), QStringList{"Firma"});
    // The copy written during a save has a name beginning with a dot, so the listing would miss a
    // leftover without QDir::Hidden.
    EXPECT_EQ(QDir(tmp_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Vorlage.dot"});
}

TEST_F(OoxmlPackageTest, SavingForcesTheNewFileToDiskThenRenamesItThenForcesTheFolder) {
    Package pkg;
    ASSERT_TRUE(pkg.load(source_));
    // Created after loading, so that the steps recorded are those of the save.
    testsupport::DatentraegerAufzeichnung d(tmp_.path());
    ASSERT_TRUE(pkg.save(source_));
    ASSERT_EQ(d.schritte().size(), 3) << d.schritte().join(" | ").toStdString();
    // The content must be on disk before the rename, or a power cut could leave the final name on
    // an incomplete file. The folder comes last, because the rename itself is an entry in it.
    EXPECT_TRUE(d.schritte()[0].startsWith("Datei .Vorlage.dot.")) << d.schritte()[0].toStdString();
    // mid(6) cuts off "Datei " and leaves the name of the copy, which must be the very file that
    // is renamed.
    EXPECT_EQ(d.schritte()[1], "umbenannt " + d.schritte()[0].mid(6) + " -> Vorlage.dot");
    EXPECT_EQ(d.schritte()[2], "Ordner .");
}

// A print cut while its page's file was written (the program killed before the rename) leaves the
// copy beside the document under a name only the program gives: the clean-up takes it once nobody
// writes it, and the next save of that page writes the file.
TEST_F(OoxmlPackageTest, ACopyACutLeavesIsTheProgramsOwnAndTheNextSaveWritesTheFile) {
    class GetoetetVorDemUmbenennen : public platform::Datentraeger {
    public:
        // Gives false whatever the copying returns, so the save sees a failed rename. The path is
        // remembered for the test to put the file back.
        bool umbenennen(const QString& von, const QString&) override {
            liegt = von;
            // Kept under another name: the failed save removes its copy, a killed one could not.
            return QFile::copy(von, von + ".halt") && false;
        }
        QString liegt;
    };
    Package pkg;
    ASSERT_TRUE(pkg.load(source_));
    const QString datei = tmp_.filePath("RG0101-2026_Schulz KG.doc");
    auto getoetet = std::make_unique<GetoetetVorDemUmbenennen>();
    GetoetetVorDemUmbenennen* g = getoetet.get();
    platform::setDatentraeger(std::move(getoetet));
    EXPECT_FALSE(pkg.save(datei));
    const QString rest = g->liegt;
    platform::setDatentraeger(nullptr);
    // Brings the folder into the state a killed program leaves: the copy under its own name and no
    // finished document.
    ASSERT_TRUE(QFile::rename(rest + ".halt", rest));
    // The name is a dot, the name of the document and then the program's mark.
    EXPECT_TRUE(
        QFileInfo(rest).fileName().startsWith(".RG0101-2026_Schulz KG.doc" + platform::kNeufassungZeichen))
        << rest.toStdString();
    EXPECT_FALSE(QFileInfo::exists(datei));

    // Written just now it may be another workstation's save: it stays.
    common::schreibresteEntfernen(tmp_.path());
    EXPECT_TRUE(QFileInfo::exists(rest));
    {
        // Makes the copy a day old, which the clean-up takes as abandoned. The file has to be open
        // for setFileTime, and the block closes it again before the clean-up runs.
        QFile f(rest);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.setFileTime(QDateTime::currentDateTime().addDays(-1),
                                                                  QFileDevice::FileModificationTime));
    }
    common::schreibresteEntfernen(tmp_.path());
    EXPECT_FALSE(QFileInfo::exists(rest));

    // The failed save has left the package usable: the same object writes the complete file
    // without loading again.
    ASSERT_TRUE(pkg.save(datei)) << pkg.errorString().toStdString();
    EXPECT_EQ(wordtest::zipNames(datei), wordtest::zipNames(source_));
    EXPECT_EQ(QDir(tmp_.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"RG0101-2026_Schulz KG.doc", "Vorlage.dot"}));
}

TEST_F(OoxmlPackageTest, FindsPartsAndTurnsATemplateIntoADocument) {
    Package pkg;
    ASSERT_TRUE(pkg.load(source_));
    EXPECT_EQ(pkg.mainPart(), "word/document.xml");
    EXPECT_EQ(pkg.headerParts(), QStringList{"word/header1.xml"});
    EXPECT_EQ(pkg.footerParts(), QStringList{"word/footer1.xml"});
    EXPECT_TRUE(pkg.isTemplate());

    // Only the type of the main part changes; the entries for the header and for png files have to
    // stay, as the package still contains both.
    pkg.markAsDocument();
    EXPECT_FALSE(pkg.isTemplate());
    const QByteArray types = pkg.data("[Content_Types].xml");
    EXPECT_TRUE(types.contains(kDocumentMainType));
    EXPECT_FALSE(types.contains("template"));
    EXPECT_TRUE(types.contains("header+xml"));
    EXPECT_TRUE(types.contains("Extension=\"png\""));
}

TEST_F(OoxmlPackageTest, ADocumentStaysUntouchedWhenMarkedAsDocument) {
    const QString doc = tmp_.filePath("Dokument.docx");
    ASSERT_TRUE(wordtest::writeZip(doc, wordtest::templateEntries(false)));
    Package pkg;
    ASSERT_TRUE(pkg.load(doc));
    EXPECT_FALSE(pkg.isTemplate());
    pkg.markAsDocument();
    ASSERT_NE(pkg.entry("[Content_Types].xml"), nullptr);
    // hasRaw shows that the entry still has its bytes as loaded. Marking something that is already
    // a document must not rewrite the part.
    EXPECT_TRUE(pkg.entry("[Content_Types].xml")->hasRaw);
}

TEST_F(OoxmlPackageTest, HeaderAndFooterPartsAreFoundByNameToo) {
    auto entries = wordtest::templateEntries();
    // The footer is added without changing another entry, so its name is all that tells what it
    // is.
    entries.append({"word/footer2.xml", wordtest::bodyXml({{"[FB1]"}})});
    ASSERT_TRUE(wordtest::writeZip(source_, entries));
    Package pkg;
    ASSERT_TRUE(pkg.load(source_));
    EXPECT_EQ(pkg.footerParts(), QStringList({"word/footer1.xml", "word/footer2.xml"}));
}

TEST_F(OoxmlPackageTest, LoadingSomethingElseFails) {
    QFile f(tmp_.filePath("kaputt.dot"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("kein zip");
    // Closing writes out the buffered text, so load meets a file with content that is no zip, not
    // an empty one.
    f.close();
    Package pkg;
    EXPECT_FALSE(pkg.load(f.fileName()));
    EXPECT_FALSE(pkg.errorString().isEmpty());
    // A missing file fails in the same way, also on a package whose previous load failed.
    EXPECT_FALSE(pkg.load(tmp_.filePath("fehlt.dot")));
}

TEST_F(OoxmlPackageTest, SavingIntoAMissingFolderFails) {
    Package pkg;
    ASSERT_TRUE(pkg.load(source_));
    // Saving does not create the folder; the caller has to make sure it exists.
    EXPECT_FALSE(pkg.save(tmp_.filePath("fehlt/Dokument.doc")));
    EXPECT_FALSE(pkg.errorString().isEmpty());
}
