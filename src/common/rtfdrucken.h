#pragma once
// The printout of every data sheet: an RTF template of the data folder is loaded into a
// rich-text document, its placeholders "<<Name>>" are replaced by values, multi-line notes are put in
// line by line at "<<Notizen>>", and the sheet is printed through the printer dialog "Drucken"
// once per chosen copy.
#include "common/listendruck.h"

#include <QString>
#include <utility>
#include <vector>

namespace platform {
class RichText;
}

namespace common {

// The status texts of a printout's three outcomes.
struct Drucktexte {
    QString gedruckt;      // every copy printed
    QString abgebrochen;   // the printer dialog cancelled
    QString nichtGedruckt; // a print job failed; its reason was shown in a message
};

class RtfDrucken {
public:
    explicit RtfDrucken(platform::RichText& text) : text_(text) {}

    // Loads DBPath + file name into the document. False (document emptied) when the template is missing
    // or cannot be read; the message for the caller is then in fehler().
    bool Load(const QString& vorlage);
    // Every occurrence of the placeholder, exact case, becomes the value. The value is text:
    // "\", "{" and "}" in it are printed as they are.
    void Replace(const QString& platzhalter, const QString& wert);
    void Replace(const std::vector<std::pair<QString, QString>>& werte);
    // The lines of the notes (CR LF between them), each followed by a line break, in front of the
    // first "<<Notizen>>"; then every "<<Notizen>>" is removed. Nothing is inserted when the
    // template has no "<<Notizen>>".
    void Notes(const QString& notizen);
    // Printer dialog "Drucken", then one print job per chosen copy (only the selection, when
    // text is selected in the document) through KopienDrucken. A job that cannot be created,
    // begun or ended stops the printout and its reason is shown in a message. The result says
    // which outcome it was; its `status` is the text of `texte` for that outcome.
    Listenergebnis Print(const Drucktexte& texte, const QString& dokumentName = QStringLiteral("Datenblatt"));

    QString fehler() const { return fehler_; }

private:
    platform::RichText& text_;
    QString fehler_;
};

} // namespace common
