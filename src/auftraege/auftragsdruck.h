#pragma once
// What an order prints and sends: the order sheet (AuftragsDokument.rtf filled with the order's
// values), the fields of the two Word papers (order confirmation and service record), the
// customer's salutation for them, and the subject of an order's e-mail.
#include "auftraege/auftrag.h"
#include "kunden/kundenpost.h"

#include <QDate>
#include <vector>

namespace platform {
class RichText;
}

namespace auftraege {

inline const QString kAuftragsdokument = QStringLiteral("AuftragsDokument.rtf");
inline const QString kBestaetigungsvorlage = QStringLiteral("Auftragsbestätigungvorlage.dot");
inline const QString kLeistungsnachweisvorlage = QStringLiteral("Leistungsnachweisvorlage.dot");

// The 30 placeholders of the order sheet with their values; an order without contact person
// shows its name as the contact person and nothing as the name. Numbers and address fields that
// hold a hint fill nothing, here, in the Word fields and in the e-mail subject.
std::vector<std::pair<QString, QString>> blattWerte(const Auftrag& a);

// Loads DBPath + AuftragsDokument.rtf into `text` and fills it in one pass from the start: each
// placeholder found is replaced by its value as plain text, and the search goes on behind the
// value, so a value that holds a placeholder's text is never filled again. The description and
// the notes stand line by line, each line ended, at their first placeholder; further ones
// vanish. False (the document emptied) when the template cannot be read.
bool AuftragsDokumentFuellen(platform::RichText& text, const Auftrag& a);

// "Kurzbeschreibung": the short description alone for the kind "Sonstiges", else kind, " - ",
// short description.
QString kurzbeschreibung(const Auftrag& a);
// "Auftrag Nr. <number>, <Kurzbeschreibung>"; "Auftrag, <Kurzbeschreibung>" for an order that has
// no number yet.
QString mailBetreff(const Auftrag& a);

// The Word fields of both papers in the order they are set: the address in the body, the sender
// (body, headers, footers), then the order's own fields. `anrede`: the customer's salutation
// (kunden::briefAnrede).
std::vector<kunden::Briefeintrag> wordFelder(const Auftrag& a, const QString& anrede, const QDate& heute);

} // namespace auftraege
