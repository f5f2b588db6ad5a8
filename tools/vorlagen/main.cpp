// Builds the shipped Word templates (OOXML packages named *.dot) from the readable sources in
// resources/templates: vorlagen.txt describes the templates and page variants, paket/ holds
// the package files with ${KEY}, <!--WENN KEY--> and <!--ZEILE--> markers.
//
//   belegwerk_vorlagen SOURCE_DIR OUTPUT_DIR
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <cstdio>
#include <pugixml.hpp>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>
#include <sstream>
#include <vector>
#include <zlib.h>

namespace {

// Combines every described template with every page variant and writes one zip package for each
// pair. main() reads the description and lists the package files once; for each pair it merges the
// values, runs each file through substitute() and then compactXml(), and hands the results to
// writePackage(). A package is complete in memory before its output is opened, so an unknown key
// or broken XML never leaves that one half written. Errors end the program in die(), and packages
// finished earlier stay.
constexpr int kRowsPerPage = 17;

// Serves for both kinds of section: a template's name starts the output file's name, a page's name
// is the suffix added to it.
struct Section {
    QString name; // "Rechnungsvorlage" or "_long1" (empty for the one-page variant)
    QMap<QString, QString> values;
};

// std::exit() does not unwind the stack, so destructors of the callers' local objects don't run.
[[noreturn]] void die(const QString& message) {
    std::fprintf(stderr, "belegwerk_vorlagen: %s\n", qPrintable(message));
    std::exit(1);
}

// A file that can't be opened ends the program, so callers have no error value to check.
QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        die("kann nicht gelesen werden: " + path);
    return f.readAll();
}

// vorlagen.txt: "[Vorlage NAME]" and "[Seite SUFFIX]" sections with KEY=value lines.
void readDescription(const QString& path, std::vector<Section>& templates, std::vector<Section>& pages) {
    const QStringList lines = QString::fromUtf8(readFile(path)).split('\n');
    // Points into one of the two vectors. A push_back may move the elements, so it is set anew
    // after each one.
    Section* current = nullptr;
    for (int n = 0; n < lines.size(); ++n) {
        // Trimming also removes the CR of a file with CR LF line ends.
        const QString line = lines[n].trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            const QString head = line.mid(1, line.size() - 2).trimmed();
            if (head.startsWith(QLatin1String("Vorlage "))) {
                templates.push_back({head.mid(8).trimmed(), {}});
                current = &templates.back();
            } else if (head == QLatin1String("Seite") || head.startsWith(QLatin1String("Seite "))) {
                // A plain "[Seite]" leaves an empty name, the one-page variant; "[Seite _long1]"
                // gives "_long1".
                pages.push_back({head.mid(5).trimmed(), {}});
                current = &pages.back();
            } else {
                die(QStringLiteral("%1:%2: unbekannter Abschnitt").arg(path).arg(n + 1));
            }
            continue;
        }
        // Only the first = separates, so "A=b=c" gives key A with value "b=c". An empty key or a
        // line before the first section is an error, an empty value is not.
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0 || !current)
            die(QStringLiteral("%1:%2: erwartet SCHLÜSSEL=Wert").arg(path).arg(n + 1));
        // A key repeated within a section keeps its last value.
        current->values.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    // Without this check the loops in main() would write nothing and still report success.
    if (templates.empty() || pages.empty())
        die(path + ": keine Vorlagen oder Seiten beschrieben");
}

// The & has to go first; otherwise the & of a fresh "&lt;" would be escaped again, to "&amp;lt;".
QString xmlEscaped(const QString& s) {
    QString out = s;
    out.replace('&', QLatin1String("&amp;"))
        .replace('<', QLatin1String("&lt;"))
        .replace('>', QLatin1String("&gt;"));
    return out;
}

QString substitute(QString text, const QMap<QString, QString>& values, const QString& file) {
    // Conditional blocks first, then the repeated row, then the values.
    static const QRegularExpression cond(QStringLiteral("<!--WENN (\\w+)-->(.*?)<!--ENDE \\1-->"),
                                         QRegularExpression::DotMatchesEverythingOption);
    // Each search starts at the top again, so a block nested in a kept one under another key gets
    // its turn in a later round. Keys inside a dropped block are never looked up.
    for (auto m = cond.match(text); m.hasMatch(); m = cond.match(text)) {
        const QString key = m.captured(1);
        if (!values.contains(key))
            die(file + ": unbekannter Schlüssel in WENN: " + key);
        // An empty value or "0" drops the block; any other text keeps it.
        const QString v = values.value(key);
        text.replace(m.capturedStart(), m.capturedLength(),
                     v.isEmpty() || v == "0" ? QString() : m.captured(2));
    }
    static const QRegularExpression row(QStringLiteral("<!--ZEILE-->(.*?)<!--ENDE ZEILE-->"),
                                        QRegularExpression::DotMatchesEverythingOption);
    for (auto m = row.match(text); m.hasMatch(); m = row.match(text)) {
        QString rows;
        // Each round fills a fresh copy of the row, numbered 1 to 17. This must precede the value
        // step, where ${i} would be looked up as an ordinary key.
        for (int i = 1; i <= kRowsPerPage; ++i)
            rows += QString(m.captured(1)).replace(QLatin1String("${i}"), QString::number(i));
        text.replace(m.capturedStart(), m.capturedLength(), rows);
    }
    static const QRegularExpression key(QStringLiteral("\\$\\{(\\w+)\\}"));
    qsizetype from = 0;
    for (auto m = key.match(text); m.hasMatch(); m = key.match(text, from)) {
        if (!values.contains(m.captured(1)))
            die(file + ": unbekannter Schlüssel ${" + m.captured(1) + "}");
        const QString value = xmlEscaped(values.value(m.captured(1)));
        text.replace(m.capturedStart(), m.capturedLength(), value);
        // Continues behind the inserted text, so a ${...} within a value is not replaced in turn
        // and can't cause an endless loop. The escaped length counts: "A & B" goes in as 9
        // characters, so a match at 100 continues at 109.
        from = m.capturedStart() + value.size();
    }
    return text;
}

// Checks the XML and writes it compactly (comments and indentation between elements dropped;
// a run's text that is only blanks stays).
QByteArray compactXml(const QString& xml, const QString& file) {
    const QByteArray utf8 = xml.toUtf8();
    pugi::xml_document doc;
    // parse_declaration keeps the source's own XML declaration with its attributes.
    // parse_ws_pcdata_single keeps blank text only where it is an element's sole child, which
    // saves a run's single blank but not the indentation.
    const auto flags = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;
    const pugi::xml_parse_result r = doc.load_buffer(utf8.constData(), size_t(utf8.size()), flags);
    // The offset counts bytes in the text after substitution, not in the source file.
    if (!r)
        die(QStringLiteral("%1: XML-Fehler bei %2: %3").arg(file).arg(r.offset).arg(r.description()));
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return QByteArray::fromStdString(out.str());
}

// Entries are stored in the order given, so the caller decides which comes first.
void writePackage(const QString& path, const std::vector<std::pair<QString, QByteArray>>& entries) {
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        die("kann nicht geschrieben werden: " + path);
    // A fixed (local) time keeps the output the same from build to build.
    const QDateTime stamp(QDate(2026, 1, 1), QTime(0, 0));
    for (const auto& [name, data] : entries) {
        QuaZipNewInfo info(name);
        info.dateTime = stamp;
        QuaZipFile f(&zip);
        if (!f.open(QIODevice::WriteOnly, info, nullptr, 0, Z_DEFLATED, Z_BEST_COMPRESSION) ||
            f.write(data) != data.size())
            die("kann nicht geschrieben werden: " + path);
        // Ends this entry before the next one opens, as the archive writes one at a time.
        f.close();
    }
    zip.close();
    // close() returns nothing, and it is what writes the zip's directory, so a failure there shows
    // only in the error state.
    if (zip.getZipError() != ZIP_OK)
        die("kann nicht geschrieben werden: " + path);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        die("Aufruf: belegwerk_vorlagen QUELLORDNER ZIELORDNER");
    const QString source = QDir(args[1]).absolutePath();
    const QString target = QDir(args[2]).absolutePath();

    std::vector<Section> templates, pages;
    readDescription(source + "/vorlagen.txt", templates, pages);

    // Package files, [Content_Types].xml first as Word writes it.
    const QString packageDir = source + "/paket";
    QStringList files;
    // Hidden is needed for names with a leading dot, such as _rels/.rels, which would be skipped
    // on Unix.
    QDirIterator it(packageDir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(packageDir).relativeFilePath(it.next());
    // Directory iteration has no fixed order; sorting keeps the packages equal between builds,
    // together with the fixed time stamp.
    files.sort();
    // Removed before it is prepended so that it isn't packed twice. If the folder lacks it,
    // readFile() ends the program.
    files.removeAll(QStringLiteral("[Content_Types].xml"));
    files.prepend(QStringLiteral("[Content_Types].xml"));

    if (!QDir().mkpath(target))
        die("Ordner kann nicht angelegt werden: " + target);
    for (const Section& t : templates) {
        for (const Section& p : pages) {
            // A fresh copy for each pair keeps one page's values out of the next. Later inserts
            // win: the page over the template, NAME and SEITE over both.
            QMap<QString, QString> values = t.values;
            for (auto v = p.values.cbegin(); v != p.values.cend(); ++v)
                values.insert(v.key(), v.value());
            values.insert(QStringLiteral("NAME"), t.name);
            values.insert(QStringLiteral("SEITE"), p.name);
            std::vector<std::pair<QString, QByteArray>> entries;
            for (const QString& file : files) {
                const QString text = QString::fromUtf8(readFile(packageDir + "/" + file));
                // Each package file passes through here as UTF-8 text and has to be well-formed
                // XML once its markers are replaced, so paket/ can't hold images or other binary
                // files.
                entries.emplace_back(file, compactXml(substitute(text, values, file), file));
            }
            // "Rechnungsvorlage" with "_long1" becomes Rechnungsvorlage_long1.dot; an existing
            // file of that name is replaced.
            writePackage(target + "/" + t.name + p.name + ".dot", entries);
        }
    }
    return 0;
}
