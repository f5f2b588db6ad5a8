#include "platform/textfile.h"
#include "support/fixture.h"
#include "support/recording_datentraeger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <unistd.h>

using namespace platform;

namespace {

class TextFileTest : public testsupport::BelegwerkTest {};

bool runningAsRoot() {
    return geteuid() == 0;
}

} // namespace

TEST(Codec, Windows1252IsAvailable) {
    QStringDecoder dec("windows-1252");
    EXPECT_TRUE(dec.isValid());
}

TEST(Codec, RoundTripsGermanTextThroughWindows1252Bytes) {
    struct Case {
        QString text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {QStringLiteral("€"), QByteArray("\x80")},
        {QStringLiteral("äöüÄÖÜß"), QByteArray("\xE4\xF6\xFC\xC4\xD6\xDC\xDF")},
        {QStringLiteral("„Zitat“"), QByteArray("\x84Zitat\x93")},
        {QStringLiteral("Preis: 5 € – netto"), QByteArray("Preis: 5 \x80 \x96 netto")},
        {QStringLiteral("a\r\nb"), QByteArray("a\r\nb")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(encode1252(c.text), c.bytes);
        EXPECT_EQ(decode1252(c.bytes), c.text);
    }
}

TEST(Codec, UnmappableCharacterBecomesOneQuestionMark) {
    EXPECT_EQ(encode1252(QStringLiteral("Ω")), QByteArray("?"));
    // An emoji is two UTF-16 units but one character.
    EXPECT_EQ(encode1252(QStringLiteral("a😀b")), QByteArray("a?b"));
}

TEST(Codec, EveryByteSurvivesARewrite) {
    // A table written on Windows may hold any byte; reading and writing it back keeps it.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    EXPECT_EQ(encode1252(decode1252(all)), all);
}

TEST(Codec, DecodingIntoAReusedBufferGivesTheSameText) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    QString puffer;
    for (const QByteArray& bytes : {all, QByteArray("G\xF6\xDF\x80"), QByteArray(), all.mid(120, 40)}) {
        platform::decode1252Into(bytes, puffer);
        EXPECT_EQ(puffer, decode1252(bytes));
    }
}

TEST_F(TextFileTest, WritesWindows1252AndReadsItBack) {
    const QString path = dataDir() + "kunden.txt";
    ASSERT_TRUE(writeTextFile(path, QStringLiteral("Müller','€ 5\r\n")));
    EXPECT_EQ(readBytes(path), QByteArray("M\xFCller','\x80 5\r\n"));
    const TextRead r = readTextFile(path);
    EXPECT_EQ(r.status, ReadStatus::Ok);
    EXPECT_EQ(r.text, QStringLiteral("Müller','€ 5\r\n"));
}

TEST_F(TextFileTest, TellsMissingFromUnreadable) {
    EXPECT_EQ(readTextFile(dataDir() + "fehlt.txt").status, ReadStatus::Missing);

    // A folder where the file should be cannot be read as a file.
    ASSERT_TRUE(QDir().mkpath(dataDir() + "ordner.txt"));
    const TextRead dir = readTextFile(dataDir() + "ordner.txt");
    EXPECT_EQ(dir.status, ReadStatus::Unreadable);
    EXPECT_TRUE(dir.text.isEmpty());
}

TEST_F(TextFileTest, FileWithoutReadPermissionIsUnreadable) {
    if (runningAsRoot())
        GTEST_SKIP() << "root reads every file regardless of its mode";
    const QString path = dataDir() + "gesperrt.txt";
    writeText(path, "geheim");
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions()));
    EXPECT_EQ(readTextFile(path).status, ReadStatus::Unreadable);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(TextFileTest, FailedWriteLeavesTheOldContent) {
    // A folder in the target's place: the write fails and the folder keeps its content.
    const QString dirPath = dataDir() + "tabelle.txt";
    ASSERT_TRUE(QDir().mkpath(dirPath));
    writeText(dirPath + "/inhalt.txt", "alt");
    EXPECT_FALSE(writeTextFile(dirPath, "neu"));
    EXPECT_TRUE(QFileInfo(dirPath).isDir());
    EXPECT_EQ(readText(dirPath + "/inhalt.txt"), "alt");

    // No temporary file is left behind.
    EXPECT_EQ(QDir(dataDir()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(TextFileTest, FailedWriteInReadOnlyFolderLeavesTheOldFile) {
    if (runningAsRoot())
        GTEST_SKIP() << "root writes into read-only folders";
    const QString folder = dataDir() + "schreibgeschuetzt/";
    ASSERT_TRUE(QDir().mkpath(folder));
    writeText(folder + "tabelle.txt", "alt\r\n");
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    EXPECT_FALSE(writeTextFile(folder + "tabelle.txt", "neu\r\n"));
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(readBytes(folder + "tabelle.txt"), QByteArray("alt\r\n"));
}

TEST_F(TextFileTest, RewriteReplacesTheWholeFile) {
    const QString path = dataDir() + "t.txt";
    writeText(path, "eine lange erste Fassung\r\n");
    ASSERT_TRUE(writeTextFile(path, "kurz\r\n"));
    EXPECT_EQ(readBytes(path), QByteArray("kurz\r\n"));
}

TEST_F(TextFileTest, ARewriteForcesTheFolderOfItsRenameToDiskAfterIt) {
    // A file here and one reached through a link into another folder: the folder forced is the
    // one in which the new file took the old one's name.
    const QString anderswo = dataDir() + "../Anderswo/";
    QDir().mkpath(anderswo);
    writeText(anderswo + "Kundendb.dbf", "alt");
    ASSERT_TRUE(QFile::link(anderswo + "Kundendb.dbf", dataDir() + "Kundendb.dbf"));
    testsupport::DatentraegerAufzeichnung d(dataDir() + "..");
    ASSERT_TRUE(writeTextFile(dataDir() + "Notiz.txt", "neu"));
    ASSERT_TRUE(writeTextFile(dataDir() + "Kundendb.dbf", "neu"));
    EXPECT_EQ(d.schritte(), QStringList({"festgeschrieben Daten/Notiz.txt", "Ordner Daten",
                                         "festgeschrieben Daten/Kundendb.dbf", "Ordner Anderswo"}));
    EXPECT_TRUE(QFileInfo(dataDir() + "Kundendb.dbf").isSymLink());
    EXPECT_EQ(readBytes(anderswo + "Kundendb.dbf"), "neu");

    // Several files of one run: the caller forces the folder once, after the last.
    d->leeren();
    ASSERT_TRUE(writeBinaryFile(dataDir() + "a.dbf", QByteArrayList{"a"}, false));
    EXPECT_EQ(d.schritte(), QStringList({"festgeschrieben Daten/a.dbf"}));
}

TEST_F(TextFileTest, AFolderThatCannotBeForcedToDiskFailsTheWrite) {
    testsupport::DatentraegerAufzeichnung d(dataDir());
    d->ordnerFehlerBei(1);
    EXPECT_FALSE(writeTextFile(dataDir() + "Notiz.txt", "neu"));
    EXPECT_EQ(d.schritte(), QStringList({"festgeschrieben Notiz.txt", "Ordner ."}));
}

TEST(TextLines, SplitAndJoinAtCrLf) {
    EXPECT_EQ(splitCrLf("a\r\nb\r\n"), (QStringList{"a", "b", ""}));
    // A lone LF or CR ends a line too; joined back the text has CR LF throughout.
    EXPECT_EQ(splitCrLf("a\nb\rc\r\nd"), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(splitCrLf("a\n"), (QStringList{"a", ""}));
    EXPECT_EQ(splitCrLf(""), (QStringList{""}));
    EXPECT_EQ(joinCrLf({"a", "b"}), QString("a\r\nb\r\n"));
    EXPECT_EQ(joinCrLf({}), QString());
}

TEST(TextLines, ViewsSplitLikeTheLineList) {
    // The views must give exactly the lines splitCrLf gives, so that a count over views and a
    // table's lines agree.
    const QStringList texts{"",    "\r\n", "a",        "a\r\nb\r\n", "a\nb\rc\r\nd", "\r\n\r\nx",
                            "x\r", "\nx",  "a\r\r\nb", "a\r\n\nb",   "\r\n\r\n"};
    for (const QString& t : texts) {
        const QList<QStringView> views = splitCrLfViews(t);
        QStringList asText;
        for (const QStringView v : views)
            asText.append(v.toString());
        EXPECT_EQ(asText, splitCrLf(t)) << t.toStdString();

        const QByteArray bytes = encode1252(t);
        QStringList ausBytes;
        for (const QByteArrayView v : splitCrLfViews(QByteArrayView(bytes)))
            ausBytes.append(decode1252(v.toByteArray()));
        EXPECT_EQ(ausBytes, splitCrLf(t)) << t.toStdString();
    }
}

TEST_F(TextFileTest, FindsFilesWithoutRegardToCase) {
    writeText(dataDir() + "KUNDENDB.DBF", "x");
    EXPECT_EQ(findFile(dataDir(), "Kundendb.dbf"), dataDir() + "KUNDENDB.DBF");
    EXPECT_TRUE(fileExists(dataDir(), "kundendb.dbf"));

    // A missing file keeps the name as given.
    EXPECT_EQ(findFile(dataDir(), "Neu.txt"), dataDir() + "Neu.txt");
    EXPECT_FALSE(fileExists(dataDir(), "neu.txt"));

    // The exact spelling wins over another one.
    writeText(dataDir() + "artikel.txt", "klein");
    writeText(dataDir() + "ARTIKEL.TXT", "gross");
    EXPECT_EQ(findFile(dataDir(), "ARTIKEL.TXT"), dataDir() + "ARTIKEL.TXT");
    EXPECT_EQ(findFile(dataDir(), "artikel.txt"), dataDir() + "artikel.txt");
}

TEST(Paths, JoinPathPutsOneSlash) {
    EXPECT_EQ(joinPath("/a", "b.txt"), QString("/a/b.txt"));
    EXPECT_EQ(joinPath("/a/", "b.txt"), QString("/a/b.txt"));
    EXPECT_EQ(joinPath("", "b.txt"), QString("b.txt"));
}

TEST_F(TextFileTest, PathIsInsideRefusesEscapes) {
    const QString base = dataDir();
    const QString outside = QDir::cleanPath(base + "/../Draussen") + "/";
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(QDir().mkpath(base + "Unter"));
    writeText(outside + "geheim.txt", "x");
    writeText(base + "da.txt", "x");
    ASSERT_TRUE(QFile::link(outside, base + "Verweis"));
    ASSERT_TRUE(QFile::link(outside + "geheim.txt", base + "verweis.txt"));
    ASSERT_TRUE(QFile::link(base + "da.txt", base + "innen.txt"));
    ASSERT_TRUE(QFile::link(outside + "neu.txt", base + "haengt.txt"));

    struct Case {
        QString path;
        bool inside;
    };
    const Case cases[] = {
        {base + "da.txt", true},
        {base + "neu.txt", true}, // not there yet
        {base + "Unter/neu.txt", true},
        {base + "Unter/../neu.txt", true},
        {base + "innen.txt", true}, // a link that stays inside
        {base + "../Draussen/geheim.txt", false},
        {base + "Unter/../../Draussen/neu.txt", false},
        {base + "..", false},
        {base + ".", false},
        {base, false}, // the folder itself is not inside
        {base + "Verweis/geheim.txt", false},
        {base + "Verweis/neu.txt", false},
        {base + "verweis.txt", false},
        {base + "haengt.txt", false}, // a dangling link to a file outside
        {"/etc/passwd", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(pathIsInside(c.path, base), c.inside);
    }
}

TEST_F(TextFileTest, FirstLineReadsAsLineOneOfTheWholeFile) {
    const QByteArray block(64 * 1024 - 1, 'a');
    const QByteArray cases[] = {
        "",
        "\r\n",
        "\r\nzwei\r\n",
        "eins",
        "eins\r\nzwei\r\n",
        "eins\rzwei\ndrei\r\nvier", // a lone CR or LF is no line end
        "\r\r\n",
        "M\xFCller \x80 \x84x\x93\r\n\xE4",
        block + "\r\nrest",       // the CR LF just across the first block's end
        block + "\rx\r\n",        // a CR at the block's end without its LF
        block + block + "b\r\nc", // a line longer than one block
    };
    const QString path = dataDir() + "tabelle.dbf";
    for (const QByteArray& bytes : cases) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        const TextRead first = readFirstLine(path);
        EXPECT_EQ(first.status, ReadStatus::Ok);
        EXPECT_EQ(first.text, splitCrLf(readTextFile(path).text).value(0)) << bytes.left(20).toStdString();
    }

    EXPECT_EQ(readFirstLine(dataDir() + "fehlt.dbf").status, ReadStatus::Missing);
    ASSERT_TRUE(QDir().mkpath(dataDir() + "ordner.dbf"));
    const TextRead dir = readFirstLine(dataDir() + "ordner.dbf");
    EXPECT_EQ(dir.status, ReadStatus::Unreadable);
    EXPECT_TRUE(dir.text.isEmpty());
}

TEST(Codec, DecodingMatchesQtsCodecOnEveryByteMix) {
    QByteArray alle;
    for (int b = 0; b < 256; ++b)
        alle.append(char(b));
    QByteArray gemischt;
    for (int i = 0; i < 5000; ++i)
        gemischt.append(char((i * 131 + i / 7) & 0xFF));
    // Each byte value alone in a run of plain text, at every place within a block of eight.
    QByteArray einzeln;
    for (int b = 0; b < 256; ++b)
        for (int stelle = 0; stelle < 9; ++stelle)
            einzeln.append(QByteArray(stelle, 'a') + char(b) + QByteArray(17 - stelle, 'z'));
    for (const QByteArray& bytes :
         {QByteArray(), alle, gemischt, einzeln, QByteArray("\r\n\x80\x81\x8d\x9f\xff")}) {
        QStringDecoder dec("windows-1252");
        const QString erwartet = dec.decode(bytes);
        EXPECT_EQ(decode1252(bytes), erwartet);
        EXPECT_EQ(decode1252(bytes).isNull(), erwartet.isNull());
    }
}
