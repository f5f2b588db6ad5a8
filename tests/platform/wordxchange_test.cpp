#include "platform/wordxchange.h"

#include "platform/datentraeger.h"
#include "platform/ooxml.h"
#include "platform/pdfsammlung.h"
#include "platform/programfolder.h"
#include "platform/shell.h"
#include "platform/word_test_package.h"
#include "support/fixture.h"
#include "support/recording_shell.h"
#include "support/recording_word.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::PrintChoice;
using testsupport::ProgramCall;

// Readable failure messages.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Stands in for a converted file. The tests compare it byte for byte and do not parse it, so it
// need not be a complete PDF.
const QByteArray kFakePdf = "%PDF-1.4 fake";

// Looks at the first occurrence of the option only. With {"-n", "1"} and "-n" it gives "1"; an
// absent option, or one that ends the list, gives a null string instead of reading past the end.
QString argAfter(const QStringList& args, const QString& option) {
    const qsizetype i = args.indexOf(option);
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : QString();
}

// Replaces an existing file. A short write counts as failure too, because the number of bytes
// written is compared with the size; the folder must already exist.
bool writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// An unreadable file and an empty one both come back as empty bytes, so compare the result with
// content that is not empty.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Gives each test a template file and a control of its own. The folder is declared before the
// control, so the control is destroyed first, while its files are still there.
class WordXChangeTest : public testsupport::BelegwerkTest {
protected:
    // The ASSERTs matter here: a fatal failure in SetUp keeps the test body from running, so no
    // test works with a missing template or an unset control.
    void SetUp() override {
        BelegwerkTest::SetUp();
        ASSERT_TRUE(work_.isValid());
        template_ = work_.filePath("Vorlage.dot");
        ASSERT_TRUE(wordtest::writeZip(template_, wordtest::templateEntries()));
        profile_ = work_.filePath("profil");
        // The profile path is handed in so that a test can name the exact UserInstallation
        // argument it expects.
        word_ = platform::makeOfficeWord(profile_);
    }

    testsupport::RecordingShell& shell() { return testsupport::recordingShell(); }

    // LibreOffice and lp as the recording shell plays them: a conversion writes its result into
    // --outdir (a docx made from `converted`, or a fake PDF).
    void installOffice(int exitCode = 0) {
        shell().setProgram("soffice", "/usr/bin/soffice");
        shell().setProgram("lp", "/usr/bin/lp");
        shell().setRunHandler([this, exitCode](const ProgramCall& call) {
            // The second flag says that the program came to its end: the time-out case further
            // down sets it to false and gives -1 as the exit code.
            platform::ProgramResult r{true, true, exitCode, {}};
            // With a non-zero exit code no output file appears either, so a failed conversion
            // looks the way it would with a program that gave up.
            if (call.program.endsWith("soffice") && exitCode == 0) {
                const QString format = argAfter(call.args, "--convert-to");
                // Names the result after the input, as soffice does: Dokument.docx converted to
                // pdf becomes Dokument.pdf in the output folder. Only the last suffix is dropped,
                // so a.b.docx would become a.b.pdf.
                const QString out = argAfter(call.args, "--outdir") + "/" +
                                    QFileInfo(call.args.last()).completeBaseName() + "." + format;
                if (format == "docx") {
                    // Read during the call, so the later check does not depend on the working file
                    // still being there afterwards.
                    converterInput_ = readFile(call.args.last());
                    wordtest::writeZip(out, converted_);
                } else {
                    // For a print the input is the filled document. Its body is noted here because
                    // the fake PDF carries none of its text.
                    printedBody_ = wordtest::paragraphs(call.args.last(), "word/document.xml");
                    writeFile(out, kFakePdf);
                }
            }
            // Checked at the moment lp is called, since the PDF may be a working file that is gone
            // later. Each lp call overwrites the flag, so it speaks for the last one.
            if (call.program.endsWith("lp"))
                pdfExistedForLp_ = QFileInfo::exists(call.args.last());
            return r;
        });
    }

    QTemporaryDir work_;
    QString template_, profile_;
    std::unique_ptr<platform::WordXChange> word_;
    // What the played conversion to docx delivers, whatever its input was. It is built as a
    // document, not as a template, and a test may replace it before it opens a file.
    wordtest::Entries converted_ = wordtest::templateEntries(false);
    QStringList printedBody_;
    QByteArray converterInput_;
    bool pdfExistedForLp_ = false;
};

// FA1 stands in body, header and footer and gets three different values, so a value that strays
// into another part shows up. Betrag is spread over three runs and must still be found as one
// placeholder. Text1 gets no value and keeps its brackets.
TEST_F(WordXChangeTest, FillsBodyHeadersAndFootersEachWithTheirOwnValues) {
    ASSERT_TRUE(word_->OpenDocument(template_)) << word_->lastError().toStdString();
    EXPECT_TRUE(word_->SetField("KDNr", "00100"));
    word_->SetField("Betrag", "12,50");
    word_->SetField("Datum", "15.06.2026");
    word_->SetField("Wohnort", "Köln");
    word_->SetField("FA1", "Firma im Text");
    EXPECT_TRUE(word_->SetHeaderField("FA1", "Firma im Kopf"));
    EXPECT_TRUE(word_->SetFooterField("FA1", "Firma im Fuß"));
    word_->SetFooterField("FB1", "IBAN DE00");
    const QString saved = dataDir() + "RG0150-2007_Bäckerei Sonne.doc";
    ASSERT_TRUE(word_->SaveDocumentAs(saved)) << word_->lastError().toStdString();
    EXPECT_TRUE(word_->lastError().isEmpty());

    // The text box counts as a paragraph of its own, "Köln", listed after the paragraph that holds
    // it. That one still reads as a whole, "Vor 15.06.2026", although the box sits between its two
    // runs.
    EXPECT_EQ(wordtest::paragraphs(saved, "word/document.xml"),
              QStringList(
                  {"Kunde 00100", "Summe: 12,50 EUR", "[Text1]", "Vor 15.06.2026", "Köln", "Firma im Text"}));
    EXPECT_EQ(wordtest::paragraphs(saved, "word/header1.xml"), QStringList{"Firma im Kopf"});
    EXPECT_EQ(wordtest::paragraphs(saved, "word/footer1.xml"), QStringList{"Firma im Fuß IBAN DE00"});
    // The source is a template but the saved file is a document, so the main part's content type
    // has to change along with the text.
    const QByteArray types = wordtest::zipEntry(saved, "[Content_Types].xml");
    EXPECT_TRUE(types.contains(platform::ooxml::kDocumentMainType));
    EXPECT_FALSE(types.contains(platform::ooxml::kTemplateMainType));
    // Compares the entry's raw bytes, not its unpacked content: an entry that is not filled must
    // come through exactly as it was stored.
    EXPECT_EQ(wordtest::zipRawEntry(saved, "word/media/image1.png").raw,
              wordtest::zipRawEntry(template_, "word/media/image1.png").raw);
    // The template itself is never changed.
    EXPECT_EQ(wordtest::paragraphs(template_, "word/header1.xml"), QStringList{"[FA1]"});
}

// Text1's value itself holds [Betrag] and [KDNr], and both fields have values. Replacing field
// after field would fill them inside the inserted text; one pass over the original text leaves
// them as typed. KDNr is set twice, and 00100, the first, stays.
TEST_F(WordXChangeTest, FillsInOnePassAndKeepsTheFirstValueOfAField) {
    ASSERT_TRUE(word_->OpenDocument(template_));
    word_->SetField("Text1", "siehe [Betrag] und [KDNr]");
    word_->SetField("Betrag", "10,00");
    word_->SetField("KDNr", "00100");
    word_->SetField("KDNr", "00200");
    const QString saved = dataDir() + "a.doc";
    ASSERT_TRUE(word_->SaveDocumentAs(saved));
    const QStringList body = wordtest::paragraphs(saved, "word/document.xml");
    EXPECT_EQ(body.value(0), "Kunde 00100");
    EXPECT_EQ(body.value(1), "Summe: 10,00 EUR");
    EXPECT_EQ(body.value(2), "siehe [Betrag] und [KDNr]");
}

// Saving must neither use up the placeholders nor the values. The first file still shows [Betrag];
// the second has both KDNr from before the first save and Betrag from after it.
TEST_F(WordXChangeTest, EachSaveHoldsEveryValueGivenSoFar) {
    ASSERT_TRUE(word_->OpenDocument(template_));
    word_->SetField("KDNr", "00100");
    ASSERT_TRUE(word_->SaveDocumentAs(dataDir() + "erst.doc"));
    word_->SetField("Betrag", "5,00");
    ASSERT_TRUE(word_->SaveDocumentAs(dataDir() + "dann.doc"));
    EXPECT_EQ(wordtest::paragraphs(dataDir() + "erst.doc", "word/document.xml").mid(0, 2),
              QStringList({"Kunde 00100", "Summe: [Betrag] EUR"}));
    EXPECT_EQ(wordtest::paragraphs(dataDir() + "dann.doc", "word/document.xml").mid(0, 2),
              QStringList({"Kunde 00100", "Summe: 5,00 EUR"}));
}

// Opens the same file again without closing it first. Otherwise the number of one customer could
// end up in the letter to the next.
TEST_F(WordXChangeTest, OpeningAnotherDocumentForgetsTheValuesOfTheFirst) {
    ASSERT_TRUE(word_->OpenDocument(template_));
    word_->SetField("KDNr", "00100");
    ASSERT_TRUE(word_->OpenDocument(template_));
    ASSERT_TRUE(word_->SaveDocumentAs(dataDir() + "b.doc"));
    EXPECT_EQ(wordtest::paragraphs(dataDir() + "b.doc", "word/document.xml").value(0), "Kunde [KDNr]");
}

// Walks through the ways to have no open document: nothing opened yet, a missing file, a file that
// is no Word document, and one that was closed. Each must answer with false and leave nothing
// behind.
TEST_F(WordXChangeTest, CallsFailWithoutAnOpenDocumentAndSayWhy) {
    PrintChoice choice;
    EXPECT_FALSE(word_->isOpen());
    EXPECT_FALSE(word_->SetField("KDNr", "1"));
    EXPECT_FALSE(word_->SetHeaderField("FA1", "1"));
    EXPECT_FALSE(word_->SaveDocumentAs(dataDir() + "x.doc"));
    EXPECT_FALSE(word_->lastError().isEmpty());
    EXPECT_FALSE(word_->PrintDocument(choice));
    EXPECT_FALSE(word_->ShowWord());
    EXPECT_FALSE(QFileInfo::exists(dataDir() + "x.doc"));

    EXPECT_FALSE(word_->OpenDocument(dataDir() + "fehlt.dot"));
    EXPECT_FALSE(word_->lastError().isEmpty());
    // The suffix is right but the content is not a package, so opening must go by the content and
    // leave the control closed.
    ASSERT_TRUE(writeFile(dataDir() + "text.dot", "kein Word"));
    EXPECT_FALSE(word_->OpenDocument(dataDir() + "text.dot"));
    EXPECT_FALSE(word_->isOpen());

    ASSERT_TRUE(word_->OpenDocument(template_));
    EXPECT_TRUE(word_->isOpen());
    word_->CloseDocument();
    EXPECT_FALSE(word_->isOpen());
    EXPECT_FALSE(word_->SetField("KDNr", "1"));
    // Quitting after the document was closed must do no harm. The count of runs covers the whole
    // test: none of these calls may start a program.
    word_->QuitWord();
    EXPECT_TRUE(shell().runs().empty());
}

// The first path lies in a folder that does not exist. In the second the slash, as a customer name
// might bring it in, turns RG0150-2007_A into a folder that does not exist either. The values stay
// with the open document, so the caller can try another name, and the success clears the old
// error.
TEST_F(WordXChangeTest, AFailedSaveIsReportedAndTheDocumentStaysOpen) {
    ASSERT_TRUE(word_->OpenDocument(template_));
    EXPECT_FALSE(word_->SaveDocumentAs(dataDir() + "fehlt/RG0150-2007_X.doc"));
    EXPECT_FALSE(word_->lastError().isEmpty());
    EXPECT_FALSE(word_->SaveDocumentAs(dataDir() + "RG0150-2007_A/B.doc"));
    EXPECT_TRUE(word_->isOpen());
    EXPECT_TRUE(word_->SaveDocumentAs(dataDir() + "RG0150-2007_X.doc"));
    EXPECT_TRUE(word_->lastError().isEmpty());
}

TEST_F(WordXChangeTest, ABinaryWordFileNeedsLibreOffice) {
    const QString doc = dataDir() + "Alt.dot";
    // The leading bytes make this a binary Word file. The fixture's template is also called .dot
    // and opens without a conversion, so the suffix cannot decide.
    ASSERT_TRUE(writeFile(doc, QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(512, '\0')));
    EXPECT_FALSE(word_->OpenDocument(doc));
    EXPECT_TRUE(word_->lastError().contains("LibreOffice"));
    EXPECT_FALSE(word_->isOpen());
    EXPECT_TRUE(shell().runs().empty());
}

// Follows a binary file through the conversion: its bytes go to soffice, the docx that comes back
// is what gets filled, and the saved file is built from that.
TEST_F(WordXChangeTest, ABinaryWordFileIsConvertedBeforeItIsFilled) {
    const QString doc = dataDir() + "Alt.dot";
    const QByteArray bytes = QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(512, '\0');
    ASSERT_TRUE(writeFile(doc, bytes));
    installOffice();

    ASSERT_TRUE(word_->OpenDocument(doc)) << word_->lastError().toStdString();
    ASSERT_EQ(shell().runs().size(), 1u);
    const ProgramCall& call = shell().runs().front();
    EXPECT_EQ(call.program, "/usr/bin/soffice");
    // The eight arguments are two switches, the profile, --convert-to with its format, --outdir
    // with its folder, and the input file last. The played soffice relies on the input being last.
    ASSERT_EQ(call.args.size(), 8);
    EXPECT_EQ(call.args.mid(0, 2), QStringList({"--headless", "--norestore"}));
    EXPECT_EQ(call.args[2], "-env:UserInstallation=file://" + profile_);
    EXPECT_EQ(call.args.mid(3, 2), QStringList({"--convert-to", "docx"}));
    EXPECT_EQ(call.args[5], "--outdir");
    EXPECT_TRUE(QFileInfo(call.args[7]).isAbsolute());
    // Compares content rather than paths, so the control may pass the original or a copy of it.
    EXPECT_EQ(converterInput_, bytes);
    // A lower limit, not an exact value: a conversion needs at least two minutes' time before it
    // is given up.
    EXPECT_GE(call.timeoutMs, 120000);

    word_->SetField("KDNr", "00100");
    ASSERT_TRUE(word_->SaveDocumentAs(dataDir() + "neu.doc"));
    EXPECT_EQ(wordtest::paragraphs(dataDir() + "neu.doc", "word/document.xml").value(0), "Kunde 00100");
    EXPECT_EQ(readFile(doc), bytes); // the old file stays as it was
}

// Here soffice is found but ends with 1 and writes no file. The control must not stay half open
// with nothing to fill.
TEST_F(WordXChangeTest, AFailedConversionFailsTheOpening) {
    const QString doc = dataDir() + "Alt.doc";
    ASSERT_TRUE(writeFile(doc, QByteArray::fromHex("D0CF11E0A1B11AE1")));
    installOffice(/*exitCode=*/1);
    EXPECT_FALSE(word_->OpenDocument(doc));
    EXPECT_FALSE(word_->lastError().isEmpty());
    EXPECT_FALSE(word_->isOpen());
}

// Prints twice, with a named printer and without one, which makes four runs: conversion, lp,
// conversion, lp. Although copies is 3, lp gets -n 1 each time; passing the 3 on while the caller
// repeats the call would give nine sheets for three.
TEST_F(WordXChangeTest, PrintingConvertsTheFilledDocumentAndSendsOneCopyToLp) {
    installOffice();
    ASSERT_TRUE(word_->OpenDocument(template_));
    word_->SetField("KDNr", "00100");
    PrintChoice choice;
    choice.accepted = true;
    choice.copies = 3; // the caller repeats the call for copies
    choice.printer = "Büro Laser";
    ASSERT_TRUE(word_->PrintDocument(choice)) << word_->lastError().toStdString();
    choice.printer.clear();
    ASSERT_TRUE(word_->PrintDocument(choice));

    ASSERT_EQ(shell().runs().size(), 4u);
    const ProgramCall& convert = shell().runs()[0];
    EXPECT_EQ(convert.program, "/usr/bin/soffice");
    EXPECT_EQ(argAfter(convert.args, "--convert-to"), "pdf");
    // The printed text comes from the values set so far, without a save before it. Both
    // conversions write this field, and KDNr is the same in both.
    EXPECT_EQ(printedBody_.value(0), "Kunde 00100");
    const ProgramCall& lp = shell().runs()[1];
    EXPECT_EQ(lp.program, "/usr/bin/lp");
    ASSERT_EQ(lp.args.size(), 5);
    EXPECT_EQ(lp.args.mid(0, 4), QStringList({"-d", "Büro Laser", "-n", "1"}));
    EXPECT_TRUE(lp.args[4].endsWith(".pdf"));
    EXPECT_TRUE(pdfExistedForLp_);
    const ProgramCall& lpDefault = shell().runs()[3];
    // With an empty printer name the -d option must be left out altogether, so that lp takes the
    // system's default printer; an empty name after -d would be a different request.
    ASSERT_EQ(lpDefault.args.size(), 3);
    EXPECT_EQ(lpDefault.args.mid(0, 2), QStringList({"-n", "1"}));
}

// A run's own control (the mail merge's) and the program's print side by side: neither uses the
// other's office profile or working files, and a document open in one stays open in the other.
TEST_F(WordXChangeTest, ARunsOwnControlSharesNoProfileOrFileWithTheProgramsOne) {
    installOffice();
    // A cache path looked up while the two controls are made leads into the test's own folder, not
    // into the user's.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(work_.filePath("cache")));
    platform::setWordSteuerungsFabrik({}); // the office implementation, not the tests' stand-in
    const auto eigenes = platform::neueWordSteuerung();
    const auto programm = platform::makeOfficeWord();
    qunsetenv("XDG_CACHE_HOME");
    PrintChoice choice;
    choice.accepted = true;
    ASSERT_TRUE(eigenes->OpenDocument(template_));
    ASSERT_TRUE(programm->OpenDocument(template_));
    ASSERT_TRUE(eigenes->PrintDocument(choice)) << eigenes->lastError().toStdString();
    ASSERT_TRUE(programm->PrintDocument(choice)) << programm->lastError().toStdString();
    EXPECT_TRUE(eigenes->isOpen());
    ASSERT_TRUE(eigenes->PrintDocument(choice));

    // Runs 0 and 1 belong to the run's own control, 2 and 3 to the program's, 4 and 5 to the own
    // one again. So 0 against 2 compares the two controls, and 0 against 4 the same control at two
    // prints.
    ASSERT_EQ(shell().runs().size(), 6u); // each print: a conversion and lp
    const QStringList a = shell().runs()[0].args, b = shell().runs()[2].args;
    // Gives the whole argument back, which is enough to compare profiles. Without one it gives a
    // null string, and the check that follows keeps two missing profiles from passing as equal.
    const auto profil = [](const QStringList& args) {
        for (const QString& x : args)
            if (x.startsWith("-env:UserInstallation="))
                return x;
        return QString();
    };
    EXPECT_FALSE(profil(a).isEmpty());
    EXPECT_NE(profil(a), profil(b));
    EXPECT_EQ(profil(a), profil(shell().runs()[4].args));
    EXPECT_NE(QFileInfo(argAfter(a, "--outdir")).absolutePath(),
              QFileInfo(argAfter(b, "--outdir")).absolutePath());
}

// lp is taken away to show that printing into a file does not need it. The target exists
// beforehand because QFile::copy refuses to replace a file, so an old printout has to be dealt
// with first.
TEST_F(WordXChangeTest, PrintingIntoAPdfFileCopiesThePdfThere) {
    installOffice();
    shell().setProgram("lp", "");
    ASSERT_TRUE(word_->OpenDocument(template_));
    PrintChoice choice;
    choice.accepted = true;
    choice.pdfFile = dataDir() + "Ausdruck.pdf";
    ASSERT_TRUE(writeFile(choice.pdfFile, "alt"));
    ASSERT_TRUE(word_->PrintDocument(choice)) << word_->lastError().toStdString();
    EXPECT_EQ(readFile(choice.pdfFile), kFakePdf);
    ASSERT_EQ(shell().runs().size(), 1u);
    EXPECT_EQ(shell().runs()[0].program, "/usr/bin/soffice");
}

// Goes through the failures in the order a print can meet them: no lp, no LibreOffice, a failed
// conversion, a refusing lp and a time-out. The document must survive them all, so that the user
// can try again.
TEST_F(WordXChangeTest, PrintingFailsWhenAProgramIsMissingOrFails) {
    ASSERT_TRUE(word_->OpenDocument(template_));
    PrintChoice choice;
    choice.accepted = true;

    shell().setProgram("soffice", "/usr/bin/soffice"); // no lp
    EXPECT_FALSE(word_->PrintDocument(choice));
    EXPECT_TRUE(word_->lastError().contains("lp"));
    // A missing lp must be noticed before the slow conversion starts, not after it.
    EXPECT_TRUE(shell().runs().empty());

    shell().setProgram("soffice", ""); // lp but no LibreOffice
    shell().setProgram("lp", "/usr/bin/lp");
    EXPECT_FALSE(word_->PrintDocument(choice));
    EXPECT_TRUE(word_->lastError().contains("LibreOffice"));

    installOffice(/*exitCode=*/1); // the conversion fails
    EXPECT_FALSE(word_->PrintDocument(choice));
    // One run only: after a failed conversion lp must not be called, as there is no PDF to send.
    EXPECT_EQ(shell().runs().size(), 1u);

    installOffice();
    // Replaces the handler just installed: the conversion now works and lp ends with 1. The file
    // has to be called Dokument.pdf because the control looks for a result named after its working
    // document. What lp printed must reach the error text.
    shell().setRunHandler([this](const ProgramCall& call) {
        if (call.program.endsWith("soffice"))
            writeFile(argAfter(call.args, "--outdir") + "/Dokument.pdf", kFakePdf);
        return platform::ProgramResult{true, true, call.program.endsWith("lp") ? 1 : 0,
                                       "lp: Drucker unbekannt"};
    });
    EXPECT_FALSE(word_->PrintDocument(choice));
    EXPECT_TRUE(word_->lastError().contains("Drucker unbekannt"));

    shell().setRunHandler([](const ProgramCall&) { return platform::ProgramResult{true, false, -1, {}}; });
    EXPECT_FALSE(word_->PrintDocument(choice)); // time-out
    EXPECT_TRUE(word_->isOpen());
}

// Which file is shown depends on the state: untouched, the opened file itself; filled but not
// saved, a fresh copy in Briefe; saved, the saved file. The copies' names carry the time the tests
// run at, 2026-06-15 10:00:00.
TEST_F(WordXChangeTest, ShowWordOpensWhatTheUserShouldSee) {
    ASSERT_TRUE(word_->OpenDocument(template_));
    ASSERT_TRUE(word_->ShowWord()); // opened to be edited: the file itself
    ASSERT_EQ(shell().opened().size(), 1);
    EXPECT_EQ(shell().opened()[0], template_);

    word_->SetField("KDNr", "00100"); // filled, not saved: a filled copy
    ASSERT_TRUE(word_->ShowWord());
    ASSERT_EQ(shell().opened().size(), 2);
    const QString copy = shell().opened()[1];
    EXPECT_TRUE(copy.endsWith(".docx"));
    EXPECT_EQ(wordtest::paragraphs(copy, "word/document.xml").value(0), "Kunde 00100");
    // The copy stays in the program folder, where the user finds it again; a second one of the
    // same second replaces nothing.
    EXPECT_EQ(copy, programDir() + "Briefe/Vorlage 2026-06-15 10-00-00.docx");
    EXPECT_EQ(word_->shownFile(), copy);
    ASSERT_TRUE(word_->ShowWord());
    // The clock stands still, so the second copy would get the same name and takes "(2)" instead.
    EXPECT_EQ(shell().opened().value(2), programDir() + "Briefe/Vorlage 2026-06-15 10-00-00 (2).docx");
    EXPECT_TRUE(QFileInfo::exists(copy));

    // One that no program showed is kept all the same, and the notice names it.
    shell().setOpenResult(false);
    EXPECT_FALSE(word_->ShowWord());
    const QString kept = programDir() + "Briefe/Vorlage 2026-06-15 10-00-00 (3).docx";
    EXPECT_EQ(word_->shownFile(), kept);
    EXPECT_EQ(wordtest::paragraphs(kept, "word/document.xml").value(0), "Kunde 00100");
    const QString notice = platform::nichtAngezeigtMeldung(*word_, "Der Brief");
    // The notice holds the reason first and then the path, so the user can open the letter by
    // hand.
    EXPECT_TRUE(notice.startsWith("Der Brief konnte nicht angezeigt werden:\n" + word_->lastError() +
                                  "\n\nDie ausgefüllte Fassung ist gespeichert unter:\n" + kept))
        << notice.toStdString();
    shell().setOpenResult(true);

    ASSERT_TRUE(word_->SaveDocumentAs(dataDir() + "Brief.doc")); // saved: the saved file
    ASSERT_TRUE(word_->ShowWord());
    // Index 4, because failed attempts to open are recorded too: the template, three copies, the
    // last of them not shown, and now the saved file. No fourth copy is made.
    EXPECT_EQ(shell().opened().value(4), dataDir() + "Brief.doc");

    shell().setOpenResult(false);
    EXPECT_FALSE(word_->ShowWord());
    EXPECT_FALSE(word_->lastError().isEmpty());
}

// A filled copy is written under a hidden name of the program's and gets a letter's name only
// whole: a run stopped while its bytes are written leaves no letter, empty or half, in Briefe.
TEST_F(WordXChangeTest, AKeptLettersNameAppearsOnlyWithTheWholeLetter) {
    // Looks into the folder each time a file is to be secured and notes all names in it, hidden
    // ones included, before it lets the real work go on. This catches the state in between, which
    // the finished folder no longer shows.
    struct Blick : platform::Datentraeger {
        QStringList briefe;
        bool dateiSichern(const QString& pfad) override {
            for (const QString& n :
                 QDir(QFileInfo(pfad).absolutePath()).entryList(QDir::Files | QDir::Hidden))
                briefe << n;
            return Datentraeger::dateiSichern(pfad);
        }
    };
    auto eigen = std::make_unique<Blick>();
    // The pointer does not own the object; ownership passes to setDatentraeger, and the pointer is
    // good only until the next one is set.
    Blick* blick = eigen.get();
    platform::setDatentraeger(std::move(eigen));
    ASSERT_TRUE(word_->OpenDocument(template_));
    word_->SetField("KDNr", "00100");
    const bool gezeigt = word_->ShowWord();
    // The stand-in goes with the next one: what it saw is kept first.
    const QStringList gesehen = blick->briefe;
    platform::setDatentraeger(nullptr);
    ASSERT_TRUE(gezeigt) << word_->lastError().toStdString();
    // Without this the loop below would pass on an empty list, as it would if the letter were
    // written without being secured.
    ASSERT_FALSE(gesehen.isEmpty());
    for (const QString& n : gesehen)
        EXPECT_TRUE(n.startsWith('.') && n.contains(platform::kNeufassungZeichen)) << n.toStdString();
    const QString brief = programDir() + "Briefe/Vorlage 2026-06-15 10-00-00.docx";
    EXPECT_EQ(word_->shownFile(), brief);
    EXPECT_EQ(wordtest::paragraphs(brief, "word/document.xml").value(0), "Kunde 00100");
    // Hidden files are listed as well, so a working file left beside the finished letter fails the
    // test.
    EXPECT_EQ(QDir(programDir() + "Briefe").entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(brief).fileName()});
}

// ---- The shipped templates ----

namespace {

// Works on the joined text of each paragraph, so a placeholder split over several runs is found
// whole. The pattern allows no bracket inside: "[a[b]" gives b, and "[]" gives nothing. Repeated
// names count once.
QSet<QString> placeholdersIn(const QByteArray& xml) {
    static const QRegularExpression re(QStringLiteral("\\[([^\\[\\]]+)\\]"));
    QSet<QString> out;
    for (const QString& p : platform::ooxml::paragraphTexts(xml))
        for (auto it = re.globalMatch(p); it.hasNext();)
            out.insert(it.next().captured(1));
    return out;
}

// Order and duplicates are dropped, so two lists compare by the names they hold.
QSet<QString> setOf(const QStringList& l) {
    return QSet<QString>(l.begin(), l.end());
}

} // namespace

// Five kinds with four page variants each make twenty templates. The sets must be equal, so a
// placeholder too many fails as well as a missing one: it would stay in brackets on the printed
// page.
TEST_F(WordXChangeTest, EveryShippedTemplateHoldsEveryFieldOfItsKind) {
    ASSERT_TRUE(platform::populateProgramFolder(programDir()));
    QStringList body{"KDNr",
                     "Anrede",
                     "KDName",
                     "Ansprechpartner",
                     "Straße",
                     "PLZ",
                     "Wohnort",
                     "Datum",
                     "UnsereZeichen",
                     "IhreZeichen",
                     "Seitenangabe",
                     "Übertrag",
                     "Übertragtext",
                     "Absenderadresse",
                     "Gesamt",
                     "Mehrwertsteuer",
                     "Mehrwertsteuer2",
                     "MWST",
                     "MWST2",
                     "Betrag",
                     "Zahlungsweise",
                     "Text1",
                     "Text2"};
    // Seventeen rows with six columns, L1 to G17, add 102 names to the 23 above. With its own two,
    // an invoice template has to hold 127.
    for (int i = 1; i <= 17; ++i)
        for (const char* letter : {"L", "A", "S", "B", "E", "G"})
            body << QString(letter) + QString::number(i);
    const QSet<QString> sender =
        setOf({"FA1", "FA2", "FA3", "FA4", "FA5", "FA6", "FB1", "FB2", "FB3", "Steuernummer", "USTIDNR"});
    const std::vector<std::pair<QString, QStringList>> kinds{
        {"Angebotsvorlage", {"Angebotsnummer"}},
        {"Lieferscheinvorlage", {"Lieferscheinnummer"}},
        {"Rechnungsvorlage", {"Rechnungsnummer", "LieferscheinNr"}},
        {"Gutschriftvorlage", {"Gutschriftnummer"}},
        {"Belegvorlage", {"Belegart", "Belegnummer", "LieferscheinNr"}},
    };
    for (const auto& [kind, own] : kinds) {
        for (const char* page : {"", "_long1", "_long2", "_long3"}) {
            const QString name = kind + page + ".dot";
            SCOPED_TRACE(name.toStdString());
            platform::ooxml::Package pkg;
            ASSERT_TRUE(pkg.load(programDir() + name)) << pkg.errorString().toStdString();
            EXPECT_TRUE(pkg.isTemplate());
            EXPECT_EQ(placeholdersIn(pkg.data(pkg.mainPart())), setOf(body + own));
            QSet<QString> headerFooter;
            // Headers and footers are taken together, so a sender field may stand in either of
            // them.
            for (const QString& part : pkg.headerParts() + pkg.footerParts())
                headerFooter += placeholdersIn(pkg.data(part));
            EXPECT_EQ(headerFooter, sender);
        }
    }
}

// ---- With the real LibreOffice ----

class WordXChangeOfficeTest : public WordXChangeTest {
protected:
    // Swaps the shell after the base has made the control, so the control has to ask for the
    // current shell when it starts a program. Without soffice or pdftotext the tests are skipped,
    // not failed.
    void SetUp() override {
        WordXChangeTest::SetUp();
        platform::setShell(platform::makeQtShell());
        if (platform::shell().findProgram("soffice").isEmpty())
            GTEST_SKIP()
                << "LibreOffice (soffice) ist nicht installiert: Test mit echter Umwandlung übersprungen.";
        if (platform::shell().findProgram("pdftotext").isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) ist nicht installiert: Test übersprungen.";
        ASSERT_TRUE(platform::populateProgramFolder(programDir()));
    }

    // The "-" sends the text to standard output, where run picks it up, and -layout keeps what
    // stands side by side on one line, as "50667 Köln" needs. Calls go through platform::shell()
    // because the fixture's own shell() hides that name.
    QString pdfText(const QString& pdf) {
        const auto r =
            platform::shell().run(platform::shell().findProgram("pdftotext"), {"-layout", pdf, "-"}, 30000);
        return QString::fromUtf8(r.output);
    }

    // Gives a value to each body field of an invoice except none left out: needs an open document,
    // and the amounts add up, 1,50 + 3,00 = 4,50 and with 0,29 + 0,21 tax 5,00.
    void fillInvoice() {
        word_->SetField("KDNr", "00100");
        word_->SetField("Anrede", "Firma");
        word_->SetField("KDName", "");
        word_->SetField("Ansprechpartner", "Bäckerei Sonne");
        word_->SetField("Straße", "Hauptstraße 5");
        word_->SetField("PLZ", "50667");
        word_->SetField("Wohnort", "Köln");
        word_->SetField("Rechnungsnummer", "0150/2007");
        word_->SetField("LieferscheinNr", "Lieferschein-Nr.: 0042/2007");
        word_->SetField("Datum", "15.06.2026");
        word_->SetField("IhreZeichen", "Bestellung vom 10.06.");
        word_->SetField("UnsereZeichen", "MM");
        word_->SetField("Seitenangabe", "Seite 1 von 1");
        word_->SetField("Übertrag", "");
        word_->SetField("Übertragtext", "");
        word_->SetField("Absenderadresse", "Musterfirma GmbH · Werkstraße 1 · 12345 Musterstadt");
        for (int i = 1; i <= 17; ++i) {
            const QString n = QString::number(i);
            // Rows 3 to 17 are set to empty text on purpose; left unset, their placeholders would
            // stay visible. Row 1 gets "#01001" and 1,50, row 2 "#01002" and *3,00.
            const bool used = i <= 2;
            word_->SetField("L" + n, used ? "#0100" + n : "");
            word_->SetField("A" + n, used ? "ABC0000" + n : "");
            word_->SetField("S" + n, used ? n : "");
            word_->SetField("B" + n, used ? "Brötchen Sorte " + n : "");
            word_->SetField("E" + n, used ? "1,50" : "");
            word_->SetField("G" + n, i == 2 ? "*3,00" : used ? "1,50" : "");
        }
        word_->SetField("Gesamt", "4,50");
        word_->SetField("Mehrwertsteuer", "19");
        word_->SetField("Mehrwertsteuer2", "7");
        word_->SetField("MWST", "0,29");
        word_->SetField("MWST2", "0,21");
        word_->SetField("Betrag", "5,00");
        // The angle brackets and the ampersand are markup in XML, so the value only prints as
        // typed if it is escaped on the way in. The next values test a line break and brackets
        // inside a value.
        word_->SetField("Zahlungsweise", "Zahlbar <sofort> & ohne Abzug.");
        word_->SetField("Text1", "Vielen Dank!\r\nZweite Zeile");
        word_->SetField("Text2", "Text2 mit [Betrag]");
        const QStringList sender{"FA1", "FA2", "FA3", "FA4", "FA5", "FA6", "FB1", "FB2", "FB3"};
        for (const QString& f : sender) {
            word_->SetHeaderField(f, "Musterfirma GmbH");
            // Apart from FA1 the footer values differ from the header's, so "Fuss-FB3" in the PDF
            // proves that the footer was filled with its own.
            word_->SetFooterField(f, f == "FA1" ? "Musterfirma GmbH" : "Fuss-" + f);
        }
        word_->SetHeaderField("Steuernummer", "Steuernummer: 12/345/67890");
        word_->SetFooterField("Steuernummer", "Steuernummer: 12/345/67890");
        word_->SetHeaderField("USTIDNR", "UStIdNr: DE123456789");
        word_->SetFooterField("USTIDNR", "UStIdNr: DE123456789");
    }
};

// Takes the whole way from shipped template to paper: fill, save, print into a PDF and read its
// text. "USt. 19 %" and "50667 Köln" only appear if values and fixed text come together on a line.
TEST_F(WordXChangeOfficeTest, AFilledDefaultTemplatePrintsAllItsValues) {
    ASSERT_TRUE(word_->OpenDocument(programDir() + "Rechnungsvorlage.dot"))
        << word_->lastError().toStdString();
    fillInvoice();
    ASSERT_TRUE(word_->SaveDocumentAs(dataDir() + "RG0150-2007_Bäckerei Sonne.doc"));
    PrintChoice choice;
    choice.accepted = true;
    choice.pdfFile = dataDir() + "Rechnung.pdf";
    ASSERT_TRUE(word_->PrintDocument(choice)) << word_->lastError().toStdString();
    word_->QuitWord();

    const QString text = pdfText(choice.pdfFile);
    for (const char* expected : {"Rechnung",
                                 "0150/2007",
                                 "Bäckerei Sonne",
                                 "Hauptstraße 5",
                                 "50667 Köln",
                                 "Lieferschein-Nr.: 0042/2007",
                                 "Bestellung vom 10.06.",
                                 "Seite 1 von 1",
                                 "Brötchen Sorte 2",
                                 "*3,00",
                                 "USt. 19 %",
                                 "5,00",
                                 "Zahlbar <sofort> & ohne Abzug.",
                                 "Vielen Dank!",
                                 "Zweite Zeile",
                                 "Text2 mit [Betrag]",
                                 "Musterfirma GmbH",
                                 "Fuss-FB3",
                                 "Steuernummer: 12/345/67890",
                                 "UStIdNr: DE123456789"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // Nothing but the value that holds brackets on purpose is left in brackets.
    EXPECT_EQ(text.count('['), 1) << text.toStdString();
    // If the carriage return and line feed ended up as plain white space, both lines would run
    // together and be found here.
    EXPECT_FALSE(text.contains("Vielen Dank! Zweite Zeile")); // the line break is a real one
}

TEST_F(WordXChangeOfficeTest, AnOldBinaryTemplateIsConvertedAndFilled) {
    // A binary .doc made by LibreOffice from the shipped template.
    QTemporaryDir dir;
    // The shipped .dot is already a package, so the copy can be named .docx before soffice turns
    // it into the old format.
    ASSERT_TRUE(QFile::copy(programDir() + "Angebotsvorlage.dot", dir.filePath("Angebot.docx")));
    const auto r =
        platform::shell().run(platform::shell().findProgram("soffice"),
                              {"--headless", "--norestore", "-env:UserInstallation=file://" + profile_,
                               "--convert-to", "doc", "--outdir", dir.path(), dir.filePath("Angebot.docx")},
                              120000);
    const QString binary = dir.filePath("Angebot.doc");
    // Makes sure the input really is binary; otherwise the opening below could succeed without any
    // conversion and prove nothing.
    ASSERT_TRUE(platform::ooxml::isBinaryWordFile(binary)) << r.output.toStdString();

    ASSERT_TRUE(word_->OpenDocument(binary)) << word_->lastError().toStdString();
    word_->SetField("Angebotsnummer", "0012/2008");
    word_->SetField("KDNr", "00100");
    PrintChoice choice;
    choice.accepted = true;
    choice.pdfFile = dataDir() + "Angebot.pdf";
    ASSERT_TRUE(word_->PrintDocument(choice)) << word_->lastError().toStdString();
    const QString text = pdfText(choice.pdfFile);
    EXPECT_TRUE(text.contains("0012/2008")) << text.toStdString();
    EXPECT_TRUE(text.contains("Angebot"));
}

// Three letters from the shipped letter template into one PDF file: three pages, in order.
TEST_F(WordXChangeOfficeTest, LettersPrintedAsPartsOfOnePdfFileAreAllInIt) {
    if (!platform::PdfSammlung::hindernis().isEmpty())
        GTEST_SKIP() << "pdfunite (poppler-utils) ist nicht installiert: Test übersprungen.";
    const QString ziel = dataDir() + "Serienbrief.pdf";
    // A print replaces its target file, so three prints straight into ziel would leave the last
    // letter only. Each choice therefore goes through naechsterTeil before it is printed, and
    // zusammenfuegen comes once, after the last.
    platform::PdfSammlung sammlung(ziel, 1);
    const QStringList namen{"Fritz Otto Krause", "Ziegler GmbH", "Huber AG"};
    for (const QString& name : namen) {
        ASSERT_TRUE(word_->OpenDocument(programDir() + "Briefvorlage.dot"))
            << word_->lastError().toStdString();
        word_->SetField("KDName", name);
        PrintChoice teil;
        teil.accepted = true;
        teil.pdfFile = ziel;
        ASSERT_TRUE(sammlung.naechsterTeil(teil));
        ASSERT_TRUE(word_->PrintDocument(teil)) << word_->lastError().toStdString();
        word_->QuitWord();
    }
    ASSERT_TRUE(sammlung.zusammenfuegen()) << sammlung.fehler().toStdString();
    const QString text = pdfText(ziel);
    // pdftotext ends each page with a form feed, the last one too. Three pages give "a\fb\fc\f",
    // and skipping empty parts keeps the end from counting as a fourth.
    const QStringList seiten = text.split('\f', Qt::SkipEmptyParts);
    ASSERT_EQ(seiten.size(), 3) << text.toStdString();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(seiten[i].contains(namen[i])) << i << "\n" << text.toStdString();
}

// ---- The recording stand-in that tests of callers use ----

TEST_F(WordXChangeTest, TheRecordingStandInIsInstalledAndGroupsCallsByDocument) {
    auto& rec = testsupport::recordingWord();
    ASSERT_EQ(&platform::word(), static_cast<platform::WordXChange*>(&rec));
    // The results are used up one per save: the first save works, the second fails, and the third
    // finds the queue empty and works again.
    rec.setSaveResults({true, false});
    PrintChoice choice;
    choice.printer = "Büro";

    // Fails because nothing is open yet. The call still appears in the list of operations but
    // belongs to no document.
    EXPECT_FALSE(platform::word().SetField("KDNr", "vorher"));
    ASSERT_TRUE(platform::word().OpenDocument("/daten/Rechnungsvorlage_long1.dot"));
    platform::word().SetField("KDNr", "00100");
    platform::word().SetField("KDNr", "00200");
    platform::word().SetHeaderField("FA1", "Firma");
    EXPECT_TRUE(platform::word().SaveDocumentAs("/re/RG0150-2007_X_Seite1.doc"));
    EXPECT_TRUE(platform::word().PrintDocument(choice));
    platform::word().CloseDocument();
    platform::word().QuitWord();
    ASSERT_TRUE(platform::word().OpenDocument("/daten/Rechnungsvorlage_long3.dot"));
    EXPECT_FALSE(platform::word().SaveDocumentAs("/re/RG0150-2007_X_Seite2.doc"));
    EXPECT_FALSE(platform::word().lastError().isEmpty());
    EXPECT_TRUE(platform::word().SaveDocumentAs("/re/RG0150-2007_X_Seite2.doc")); // queue used up

    EXPECT_EQ(rec.ops(), QStringList({"SetField", "OpenDocument", "SetField", "SetField", "SetHeaderField",
                                      "SaveDocumentAs", "PrintDocument", "CloseDocument", "QuitWord",
                                      "OpenDocument", "SaveDocumentAs", "SaveDocumentAs"}));
    ASSERT_EQ(rec.documents().size(), 2u);
    const auto& page1 = rec.documents()[0];
    EXPECT_EQ(page1.path, "/daten/Rechnungsvorlage_long1.dot");
    // The first value wins, as in the real control, while both calls stay in the record; hence a
    // body of two entries.
    EXPECT_EQ(page1.field("KDNr"), "00100");
    EXPECT_EQ(page1.body.size(), 2);
    EXPECT_EQ(page1.headerField("FA1"), "Firma");
    // FA1 was set for the header only, and the body must not report it.
    EXPECT_TRUE(page1.field("FA1").isNull());
    EXPECT_EQ(page1.savedAs, QStringList{"/re/RG0150-2007_X_Seite1.doc"});
    ASSERT_EQ(page1.prints.size(), 1u);
    EXPECT_EQ(page1.prints[0].printer, "Büro");
    EXPECT_TRUE(page1.closed);
    // The path was tried twice but is listed once, for the save that worked. The overall count
    // includes the failed one and so comes to three.
    EXPECT_EQ(rec.documents()[1].savedAs, QStringList{"/re/RG0150-2007_X_Seite2.doc"});
    EXPECT_EQ(rec.count("SaveDocumentAs"), 3);
}
