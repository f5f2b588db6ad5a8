#pragma once
// Word (OOXML WordprocessingML) packages: reading and writing the zip container, filling
// "[Name]" placeholders in the XML parts. Entries that are not changed are copied byte for byte.
#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace platform::ooxml {

// An old binary Word file (OLE compound file) starts with D0 CF 11 E0.
bool isBinaryWordFile(const QByteArray& head);
bool isBinaryWordFile(const QString& path);

// Placeholder name (without brackets) -> value.
using FieldValues = QHash<QString, QString>;

// Replaces every "[Name]" whose name is in `values` in the paragraphs of one WordprocessingML
// part (document, header, footer; text boxes included), also where the placeholder is split over
// several runs. One pass: text that came from a value is never searched again. Line breaks in a
// value become <w:br/>, tabs <w:tab/>. Returns the new XML, or an empty array when `xml` is not
// well-formed (errorMessage then says why).
QByteArray fillPart(const QByteArray& xml, const FieldValues& values, int* replaced = nullptr,
                    QString* errorMessage = nullptr);

// The text of every paragraph of a part (runs joined, one string per paragraph, nested text-box
// paragraphs separately). For checks of templates and tests.
QStringList paragraphTexts(const QByteArray& xml);

class Package {
public:
    struct Entry {
        QString name;
        QByteArray data; // uncompressed
        QByteArray raw;  // as stored in the source zip; empty for new or changed entries
        int method = 0;  // compression method of `raw`
        int level = 0;
        quint32 crc = 0;
        QDateTime dateTime; // as stored
        quint16 internalAttr = 0;
        quint32 externalAttr = 0;
        QString comment;
        bool hasRaw = false; // false: compressed anew on save
    };

    bool load(const QString& path);
    // Writes the package to `path` (through a temporary file beside it, renamed at the end).
    bool save(const QString& path) const;
    QString errorString() const { return error_; }

    bool isEmpty() const { return entries_.empty(); }
    QStringList entryNames() const;
    bool contains(const QString& name) const;
    QByteArray data(const QString& name) const;
    // Replaces (or adds) an entry; it is compressed anew on save.
    void setData(const QString& name, const QByteArray& data);
    const Entry* entry(const QString& name) const;

    // The main document part ("word/document.xml" in nearly every file).
    QString mainPart() const;
    QStringList headerParts() const;
    QStringList footerParts() const;
    // True when the main part has a template content type (.dotx/.dotm).
    bool isTemplate() const;
    // Gives a template's main part the document content type.
    void markAsDocument();

private:
    QStringList partsOfType(const QString& contentType, const QString& namePrefix) const;
    std::vector<Entry> entries_;
    mutable QString error_;
};

// Content types of the main part.
inline constexpr const char* kDocumentMainType =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
inline constexpr const char* kTemplateMainType =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml";
inline constexpr const char* kMacroDocumentMainType =
    "application/vnd.ms-word.document.macroEnabled.main+xml";
inline constexpr const char* kMacroTemplateMainType =
    "application/vnd.ms-word.template.macroEnabledTemplate.main+xml";

} // namespace platform::ooxml
