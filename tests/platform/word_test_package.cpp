/*
 * Builds small Word packages in memory, writes them as zip files and reads entries back, so that
 * tests can compare a package before and after it is processed. The XML grows from the inside out:
 * run() makes a text run, paragraphs collect runs, and part() wraps the result in a root element
 * with the namespaces. templateEntries() gathers the parts under their package names, and
 * writeZip() turns such a list into a file. The reading functions each open the zip anew and share
 * no state; they report failure through empty results, not errors.
 */
#include "platform/word_test_package.h"

#include "platform/ooxml.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>
#include <zlib.h>

namespace wordtest {

namespace {

// Declared on the root of every part built here, because a prefix without a declaration would make
// the XML ill-formed. The text box needs wp, a and wps, the header and footer references need r.
const char* kNs = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                  "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                  "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
                  "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                  "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\"";

// The text is escaped, but props goes in as raw XML and must be a complete w:rPr element or empty.
// It stands before w:t because run properties have to come first. Without xml:space="preserve" the
// blank at the end of a text such as "Vor " could be lost.
QString run(const QString& text, const QString& props = {}) {
    QString t = text.toHtmlEscaped();
    return "<w:r>" + props + "<w:t xml:space=\"preserve\">" + t + "</w:t></w:r>";
}

// root is the local name without its prefix, such as "hdr", and serves for the opening and the
// closing tag. All three values go into one arg() call, which replaces in a single pass, so a "%1"
// inside the inner XML stays as it is.
QByteArray part(const QString& root, const QString& inner) {
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<w:%1 %2>%3</w:%1>")
        .arg(root, QString::fromLatin1(kNs), inner)
        .toUtf8();
}

} // namespace

// Each inner list is one paragraph and each string in it a run of its own. {{"[Be", "trag]"},
// {"x"}} gives two paragraphs, the first with its placeholder split over two runs.
QByteArray bodyXml(const QList<QStringList>& paragraphs) {
    QString inner = "<w:body>";
    for (const QStringList& runs : paragraphs) {
        inner += "<w:p>";
        for (const QString& r : runs)
            inner += run(r);
        inner += "</w:p>";
    }
    inner += "<w:sectPr/></w:body>";
    return part("document", inner);
}

// Gives the same 616 bytes on every call, 16 fixed ones and 600 computed ones, so a test can
// compare an entry with a fresh call. At i = 7 the computed byte is 259 % 256 = 3.
QByteArray imageBytes() {
    QByteArray b = QByteArray::fromHex("89504E470D0A1A0A0000000D49484452");
    for (int i = 0; i < 600; ++i)
        b.append(char((i * 37) % 256));
    return b;
}

Entries templateEntries(bool asTemplate) {
    // The content type of the main part is the one difference between a template and a document;
    // all other entries are the same.
    const QString mainType =
        asTemplate ? platform::ooxml::kTemplateMainType : platform::ooxml::kDocumentMainType;
    const QByteArray types =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" "
            "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
            "<Default Extension=\"png\" ContentType=\"image/png\"/>"
            "<Override PartName=\"/word/document.xml\" ContentType=\"%1\"/>"
            "<Override PartName=\"/word/header1.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml\"/>"
            "<Override PartName=\"/word/footer1.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml\"/>"
            "</Types>")
            .arg(mainType)
            .toUtf8();
    const QByteArray rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"word/document.xml\"/></Relationships>";
    // The ids rId1 and rId2 must match the header and footer references in the w:sectPr of the
    // body below. rId3 ties the image to the document, though the body itself never refers to it.
    const QByteArray docRels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header\" "
        "Target=\"header1.xml\"/>"
        "<Relationship Id=\"rId2\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer\" "
        "Target=\"footer1.xml\"/>"
        "<Relationship Id=\"rId3\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
        "Target=\"media/image1.png\"/></Relationships>";

    // A paragraph nested inside a run of another paragraph, so code that walks paragraphs meets
    // [Wohnort] while it is still within the outer one.
    const QString textBox =
        "<w:r><w:drawing><wp:anchor><a:graphic><a:graphicData><wps:wsp><wps:txbx><w:txbxContent>"
        "<w:p>" +
        run("[Wohnort]") +
        "</w:p>"
        "</w:txbxContent></wps:txbx></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing></w:r>";
    // The placeholders cover different cases: [KDNr] lies whole within one run, [Betrag] is split
    // into "[Be", "tr" and "ag]" over three differently formatted runs, and [Datum] follows a text
    // box in the same paragraph. [FA1] also appears in the header and the footer.
    const QString body = "<w:body>"
                         "<w:p>" +
                         run("Kunde [KDNr]") +
                         "</w:p>"
                         "<w:p>" +
                         run("Summe: [Be") + run("tr", "<w:rPr><w:b/></w:rPr>") +
                         run("ag] EUR", "<w:rPr><w:i/></w:rPr>") +
                         "</w:p>"
                         "<w:p>" +
                         run("[Text1]") +
                         "</w:p>"
                         "<w:p>" +
                         run("Vor ") + textBox + run("[Datum]") +
                         "</w:p>"
                         "<w:p>" +
                         run("[FA1]") +
                         "</w:p>"
                         "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId1\"/>"
                         "<w:footerReference w:type=\"default\" r:id=\"rId2\"/></w:sectPr>"
                         "</w:body>";
    return {
        {"[Content_Types].xml", types},
        {"_rels/.rels", rels},
        {"word/document.xml", part("document", body)},
        {"word/_rels/document.xml.rels", docRels},
        {"word/header1.xml", part("hdr", "<w:p>" + run("[FA1]") + "</w:p>")},
        {"word/footer1.xml", part("ftr", "<w:p>" + run("[FA1] ") + run("[FB1]") + "</w:p>")},
        {"word/media/image1.png", imageBytes()},
    };
}

bool writeZip(const QString& path, const Entries& entries) {
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    // Each entry is closed before the next is opened, since a zip can have just one entry open for
    // writing at a time.
    for (const auto& [name, data] : entries) {
        QuaZipFile f(&zip);
        // The image is stored, the XML deflated, as Word does.
        const int method = name.endsWith(".png") ? 0 : Z_DEFLATED;
        if (!f.open(QIODevice::WriteOnly, QuaZipNewInfo(name), nullptr, 0, method))
            return false;
        f.write(data);
        f.close();
    }
    zip.close();
    // Asked after close(), because closing writes the zip's central directory and can itself fail.
    return zip.getZipError() == ZIP_OK;
}

// An empty list can mean a file that did not open as well as a zip without entries.
QStringList zipNames(const QString& path) {
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip))
        return {};
    return zip.getFileNameList();
}

// Returns the unpacked content. A missing zip, a missing entry and an entry of length zero all
// give empty bytes, so a test that must tell them apart should look at zipNames() too.
QByteArray zipEntry(const QString& path, const QString& name) {
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip) || !zip.setCurrentFile(name))
        return {};
    QuaZipFile f(&zip);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Fetches an entry as it is stored, to show whether it was carried over without being packed
// again. Equal content can be deflated to different bytes, which zipEntry() would not reveal. If
// the zip or the entry is not found, the result keeps its initial values.
RawEntry zipRawEntry(const QString& path, const QString& name) {
    RawEntry r;
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip) || !zip.setCurrentFile(name))
        return r;
    QuaZipFileInfo64 info;
    zip.getCurrentFileInfo(&info);
    // The checksum is that of the unpacked data, even though raw holds the packed bytes.
    r.crc = info.crc;
    QuaZipFile f(&zip);
    int level = 0;
    // The last argument asks for raw reading, so readAll() below does not inflate. The method
    // found is written straight into the result, while the level is received but not passed on.
    if (!f.open(QIODevice::ReadOnly, &r.method, &level, true))
        return r;
    r.raw = f.readAll();
    return r;
}

// Takes the part by its package name, such as "word/header1.xml", so body, header and footer can
// be checked alike.
QStringList paragraphs(const QString& path, const QString& name) {
    return platform::ooxml::paragraphTexts(zipEntry(path, name));
}

} // namespace wordtest
