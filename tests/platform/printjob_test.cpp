#include "platform/widgets/printjob_qt.h"
#include "support/fixture.h"

#include <QPointF>
#include <QRegularExpression>
#include <QtEndian>

using namespace platform;

namespace {

// The real Qt printing, into a PDF file.
class PrintJobTest : public testsupport::BelegwerkTest {
protected:
    std::unique_ptr<PrintJob> pdfJob(const QString& name) {
        PrintChoice c;
        c.accepted = true;
        c.pdfFile = dataDir() + name;
        return makeQtPrinting()->createJob(c);
    }
};

// Page content streams of a PDF written by Qt, uncompressed, in page order.
QList<QByteArray> contentStreams(const QByteArray& pdf) {
    QList<QByteArray> out;
    qsizetype from = 0;
    while ((from = pdf.indexOf("stream\n", from)) >= 0) {
        const qsizetype start = from + 7;
        const qsizetype end = pdf.indexOf("endstream", start);
        if (end < 0)
            break;
        const qsizetype dict = pdf.lastIndexOf("obj", from);
        if (pdf.mid(dict, from - dict).contains("/FlateDecode")) {
            QByteArray packed(4, '\0');
            qToBigEndian<quint32>(quint32(1 << 16), packed.data()); // qUncompress grows as needed
            packed += pdf.mid(start, end - start);
            const QByteArray text = qUncompress(packed);
            if (text.contains("BT\n"))
                out << text;
        }
        from = end + 9;
    }
    return out;
}

// Where the first glyph of a content stream sits, in millimetres from the page's top-left.
// Qt writes "s 0 0 -s 0 H cm" (device pixels to points, y downwards) and "x y Td" per glyph.
std::optional<QPointF> firstGlyphMm(const QByteArray& content) {
    static const QRegularExpression cm(QStringLiteral("([-\\d.]+) 0 0 ([-\\d.]+) [-\\d.]+ [-\\d.]+ cm"));
    static const QRegularExpression td(QStringLiteral("([-\\d.]+) ([-\\d.]+) Td"));
    const QString s = QString::fromLatin1(content);
    const auto m = cm.match(s);
    const auto t = td.match(s);
    if (!m.hasMatch() || !t.hasMatch())
        return std::nullopt;
    const double ptPerPx = m.captured(1).toDouble();
    const double mmPerPx = ptPerPx * 25.4 / 72.0;
    // The text matrix flips y, so Td's y is the negated baseline.
    return QPointF(t.captured(1).toDouble() * mmPerPx, -t.captured(2).toDouble() * mmPerPx);
}

} // namespace

TEST_F(PrintJobTest, WritesAPdfWithOnePagePerNewPage) {
    auto job = pdfJob("druck.pdf");
    ASSERT_TRUE(job->begin("Rechnung 2026/0001"));
    ASSERT_NE(job->painter(), nullptr);
    ASSERT_NE(job->device(), nullptr);
    job->setFont({"Arial", 12, true, false, true});
    job->text(20, 30, QStringLiteral("Rechnung für Müller"));
    job->newPage();
    job->setFont({"Arial", 10});
    job->text(100, 200, QStringLiteral("Seite 2"));
    ASSERT_TRUE(job->end());
    job.reset();

    const QByteArray pdf = readBytes(dataDir() + "druck.pdf");
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    EXPECT_EQ(QString::fromLatin1(pdf).count(page), 2);
}

TEST_F(PrintJobTest, PositionsAreMillimetresFromThePapersCorner) {
    auto job = pdfJob("lage.pdf");
    ASSERT_TRUE(job->begin("Lage"));
    job->setFont({"Arial", 10});
    job->text(20, 30, "Hallo");
    job->newPage();
    job->text(100, 200, "Hallo");
    ASSERT_TRUE(job->end());
    job.reset();

    const auto pages = contentStreams(readBytes(dataDir() + "lage.pdf"));
    ASSERT_EQ(pages.size(), 2);
    const auto first = firstGlyphMm(pages[0]);
    const auto second = firstGlyphMm(pages[1]);
    ASSERT_TRUE(first && second);
    EXPECT_NEAR(first->x(), 20.0, 0.1);
    EXPECT_NEAR(second->x(), 100.0, 0.1);
    // y is the top of the text: the baseline lies one ascent (about 3 mm at 10 pt) below it.
    EXPECT_GT(first->y() - 30.0, 2.0);
    EXPECT_LT(first->y() - 30.0, 4.5);
    EXPECT_NEAR(second->y() - 200.0, first->y() - 30.0, 0.05);
}

TEST_F(PrintJobTest, MeasuresTextInMillimetres) {
    auto job = pdfJob("mass.pdf");
    job->setFont({"Arial", 10});
    const double one = job->textWidthMm("W");
    const double three = job->textWidthMm("WWW");
    const double sentence = job->textWidthMm("Hallo Welt");
    const double height10 = job->textHeightMm();
    EXPECT_GT(one, 0.0);
    EXPECT_NEAR(three, 3 * one, 0.05);
    // "Hallo Welt" in 10 pt Arial is about 17 mm wide and a line about 4 mm high.
    EXPECT_GT(sentence, 12.0);
    EXPECT_LT(sentence, 24.0);
    EXPECT_GT(height10, 3.0);
    EXPECT_LT(height10, 6.0);

    job->setFont({"Arial", 10, true});
    EXPECT_GT(job->textWidthMm("Hallo Welt"), sentence);

    job->setFont({"Arial", 20});
    EXPECT_NEAR(job->textWidthMm("Hallo Welt"), 2 * sentence, 0.1 * sentence);
    EXPECT_NEAR(job->textHeightMm(), 2 * height10, 0.1 * height10);

    // Measuring works the same once the job runs.
    ASSERT_TRUE(job->begin("Mass"));
    EXPECT_NEAR(job->textWidthMm("Hallo Welt"), 2 * sentence, 0.1 * sentence);
    EXPECT_TRUE(job->end());
}

TEST_F(PrintJobTest, PrinterThatCannotBeOpenedFailsToBegin) {
    PrintChoice c;
    c.accepted = true;
    c.pdfFile = dataDir() + "gibt/es/nicht/x.pdf";
    auto job = makeQtPrinting()->createJob(c);
    EXPECT_FALSE(job->begin("x"));
    job->text(10, 10, "ohne Auftrag"); // ignored, no crash
    EXPECT_FALSE(job->end());
}
