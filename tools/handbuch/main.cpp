// Builds the shipped manual Handbuch_Belegwerk.pdf from its readable HTML source.
//
//   belegwerk_handbuch SOURCE.html OUTPUT.pdf
//
// Runs on Qt's offscreen platform, so it needs no display.
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <cstdio>

// Loads the HTML into a QTextDocument, prints that to an A4 PDF and reopens the result to check
// it. The exit code is 2 for a wrong call, 1 for an unreadable source or a missing PDF, and 0
// otherwise.
int main(int argc, char** argv) {
    // Must come before the QGuiApplication, whose constructor picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "Aufruf: belegwerk_handbuch QUELLE.html AUSGABE.pdf\n");
        return 2;
    }
    QFile quelle(QString::fromLocal8Bit(argv[1]));
    if (!quelle.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "Quelle nicht lesbar: %s\n", argv[1]);
        return 1;
    }
    QTextDocument doc;
    QFont schrift(QStringLiteral("Liberation Sans"));
    schrift.setPointSize(11);
    doc.setDefaultFont(schrift);
    // The style sheet only affects HTML set after it, so it has to precede setHtml().
    doc.setDefaultStyleSheet(
        QStringLiteral("h1 { font-size: 20pt; } h2 { font-size: 14pt; margin-top: 12px; }"
                       "p, li { margin-bottom: 4px; }"));
    doc.setHtml(QString::fromUtf8(quelle.readAll()));

    const QString ziel = QString::fromLocal8Bit(argv[2]);
    {
        // The block ends the writer's life, so the file is finished before it is read again below.
        QPdfWriter pdf(ziel);
        pdf.setTitle(doc.metaInformation(QTextDocument::DocumentTitle));
        pdf.setCreator(QStringLiteral("Belegwerk"));
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter));
        pdf.setResolution(300);
        doc.print(&pdf);
    }
    QFile aus(ziel);
    // print() returns nothing, so the file's first bytes show whether a PDF was written.
    if (!aus.open(QIODevice::ReadOnly) || !aus.read(5).startsWith("%PDF")) {
        std::fprintf(stderr, "PDF nicht geschrieben: %s\n", argv[2]);
        return 1;
    }
    return 0;
}
