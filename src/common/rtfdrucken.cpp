/*
 * Fills an RTF template with values and prints it, working on a rich-text object that the caller
 * owns. Load comes first, since the replacements and Print act on whatever that object holds. Load
 * leaves its message to the caller, while Print shows a failure itself.
 */
#include "common/rtfdrucken.h"

#include "common/belegwerk_ctrl.h"
#include "platform/dialogs.h"
#include "platform/richtext.h"
#include "platform/textfile.h"

namespace common {

namespace {
const QString kNotizen = QStringLiteral("<<Notizen>>");
}

bool RtfDrucken::Load(const QString& vorlage) {
    fehler_.clear();
    const QString path = platform::findFile(Belegwerk_Ctrl::DBPath, vorlage);
    if (!text_.loadFile(path)) {
        text_.clear();
        fehler_ = QStringLiteral("Die Vorlage %1 wurde im Datenordner nicht gefunden oder konnte nicht "
                                 "gelesen werden.\nEs wird nichts gedruckt.")
                      .arg(vorlage);
        return false;
    }
    return true;
}

void RtfDrucken::Replace(const QString& platzhalter, const QString& wert) {
    text_.replaceAll(platzhalter, wert);
}

void RtfDrucken::Replace(const std::vector<std::pair<QString, QString>>& werte) {
    // Applied in order over the whole text: a value containing a later pair's placeholder is
    // itself replaced.
    for (const auto& [platzhalter, wert] : werte)
        Replace(platzhalter, wert);
}

void RtfDrucken::Notes(const QString& notizen) {
    const int pos = text_.find(kNotizen, 0, true);
    if (pos >= 0 && !notizen.isEmpty()) {
        text_.setSelStart(pos);
        // Empty pieces are kept: "A", CR LF gives "A" and "", so notes ending in a break add a
        // blank line.
        for (const QString& line : notizen.split(QStringLiteral("\r\n")))
            text_.insertAtCaret(line + QStringLiteral("\r\n"));
    }
    // Runs for empty notes too, so the marker is not printed.
    Replace(kNotizen, QString());
}

Listenergebnis RtfDrucken::Print(const Drucktexte& texte, const QString& dokumentName) {
    const bool selection = text_.hasSelection();
    Listenergebnis e = KopienDrucken(
        platform::dialogs().printDialog(1),
        [&](platform::PrintJob& job, QString& fehler) {
            return JobDrucken(
                job, dokumentName, [&](platform::PrintJob& j) { text_.print(j, selection); }, fehler);
        },
        texte.gedruckt, kDruckauftragNichtAngelegt);
    // The success text already went into KopienDrucken.
    switch (e.art) {
    case Listenergebnis::Art::Gedruckt:
        break;
    case Listenergebnis::Art::Abgebrochen:
        e.status = texte.abgebrochen;
        break;
    case Listenergebnis::Art::Fehlgeschlagen:
        platform::MsgBox(e.fehler);
        e.status = texte.nichtGedruckt;
        break;
    }
    return e;
}

} // namespace common
