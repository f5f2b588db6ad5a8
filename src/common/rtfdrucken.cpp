#include "common/rtfdrucken.h"

#include "common/belegwerk_ctrl.h"
#include "platform/dialogs.h"
#include "platform/printjob.h"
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
    for (const auto& [platzhalter, wert] : werte)
        Replace(platzhalter, wert);
}

void RtfDrucken::Notes(const QString& notizen) {
    const int pos = text_.find(kNotizen, 0, true);
    if (pos >= 0 && !notizen.isEmpty()) {
        text_.setSelStart(pos);
        for (const QString& line : notizen.split(QStringLiteral("\r\n")))
            text_.insertAtCaret(line + QStringLiteral("\r\n"));
    }
    Replace(kNotizen, QString());
}

QString RtfDrucken::Print(const QString& gedruckt, const QString& abgebrochen, const QString& dokumentName) {
    const bool selection = text_.hasSelection();
    const platform::PrintChoice choice = platform::dialogs().printDialog(1);
    if (!choice.accepted)
        return abgebrochen;
    platform::PrintChoice single = choice;
    single.copies = 1;
    for (int copy = 1; copy <= choice.copies; ++copy) {
        auto job = platform::printing().createJob(single);
        if (!job || !job->begin(dokumentName))
            continue;
        text_.print(*job, selection);
        job->end();
    }
    return gedruckt;
}

} // namespace common
