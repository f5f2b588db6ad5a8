#pragma once
// Writing to a customer: the letter through the Word template Briefvorlage.dot, an e-mail in the
// user's mail program, and the customer's homepage in the browser.
#include "kunden/kundendb.h"
#include "platform/shell.h"

#include <QDate>
#include <optional>
#include <vector>

namespace kunden {

inline const QString kBriefvorlage = QStringLiteral("Briefvorlage.dot");

// One placeholder of the letter, where it is filled and with what.
struct Briefeintrag {
    enum class Ort { Text, Kopfzeile, Fusszeile };
    Ort ort;
    QString feld;
    QString wert;
};

// The firm's sender placeholders: "Absenderadresse" and the eleven address, bank and tax lines
// in the body, then the eleven in the headers and again in the footers. An empty tax number
// fills the body with nothing but headers and footers with a blank; an empty VAT number gives a
// blank everywhere.
std::vector<Briefeintrag> absenderFelder();

// Every placeholder of the letter in the order it is filled: address, sender, the sender in the
// headers and the footers, then date, surname and salutation. An empty contact person writes to
// the customer itself. The customer number is not filled.
std::vector<Briefeintrag> briefFelder(const Kunde& k, const QString& briefAnsprechpartner,
                                      const QDate& heute);

// The salutation a letter to the customer `kdnr` carries (the dunning letter, the order's
// letters): field 30 of the last line of the customer table whose field 1 is the number, nothing
// where it holds a box's hint ("Anrede"), none is found or the table cannot be read.
QString briefAnrede(const QString& dbPath, const QString& kdnr);

// Fills Briefvorlage.dot of the data folder and leaves the letter open for the user. Failing
// filling steps are skipped; a letter that cannot be shown is said in a message.
void BriefErstellen(const Kunde& k, const QString& briefAnsprechpartner);

// One new e-mail to the address of a box (several separated by ";" become several recipients),
// shown by the mail program; nothing is sent without the user.
platform::OpenResult MailVerfassen(const QString& adresse);
// The same; a message box says so when the mail program did not take the e-mail.
void MailVerfassenOderMelden(const QString& adresse);

// The web address a homepage text opens: http or https only; a text without a scheme gets
// "http://" in front. Nothing for anything else.
std::optional<QString> homepageAdresse(const QString& text);
// Hands that address to the desktop's program for web pages; why not where it is no web address or
// no program took it.
platform::OpenResult HomepageOeffnen(const QString& text);
// The same for a homepage button: nothing for an empty box, else a notice where the address did
// not open (platform::webseiteNichtGeoeffnetMeldung where no program took it).
void HomepageOeffnenOderMelden(const QString& text);

} // namespace kunden
