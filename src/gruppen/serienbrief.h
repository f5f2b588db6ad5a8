#pragma once
// The mail merge of a group, planned before anything is printed or sent: the letters with their
// values, the members the customer table no longer holds, the addresses of the group e-mail.
#include "kunden/kundendb.h"
#include "kunden/kundenpost.h"
#include "platform/dialogs.h"
#include "platform/pdfsammlung.h"
#include "platform/wordxchange.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <vector>

namespace gruppen {

// One letter: the member and every placeholder in the order it is filled.
struct Brief {
    QString KDNr, KDName;
    std::vector<kunden::Briefeintrag> felder;
};

struct Serienbriefplan {
    std::vector<Brief> briefe; // one per member row that the table holds, in list order
    QStringList fehlend;       // member numbers that stand in no line of the table, in list order
};

// The placeholders of one letter: number, name, street, postcode, place, the sender set, then
// date, surname (the name without its first word) and salutation.
std::vector<kunden::Briefeintrag> serienbriefFelder(const QString& kdnr, const kunden::Kunde& k,
                                                    const QDate& heute);

// The letters for the member numbers (each row one letter, a number listed twice two); the values
// of a number come from the last table line whose field 1 equals it.
Serienbriefplan serienbriefPlanen(const QList<QStringView>& tabelle, const QStringList& nummern,
                                  const QDate& heute);

// Before the first letter: the template opens as a Word document; the German reason otherwise.
// The document is closed again.
QString vorlagePruefen(platform::WordXChange& word, const QString& vorlage);

// Fills and prints one letter through the Word control: open the template, fill, print once per
// copy, close, end Word. Returns why the letter was not (wholly) printed, empty when it was.
QString briefDrucken(platform::WordXChange& word, const QString& vorlage, const Brief& brief,
                     const platform::PrintChoice& wahl);

// Where the letters of one run go. On a printer every letter (every copy) is a print job of its
// own. Into a PDF file each letter is written as a part of its own first, and `abschliessen`
// joins the parts made so far, in letter order, into the chosen file: it holds every letter.
class Serienbriefdruck {
public:
    explicit Serienbriefdruck(const platform::PrintChoice& wahl);

    // Before the first of `briefe` letters: why they cannot go where chosen; empty when they can.
    QString hindernis(int briefe) const;
    // Fills and prints one letter (briefDrucken); counted when it was printed whole.
    QString drucken(platform::WordXChange& word, const QString& vorlage, const Brief& brief);
    // Into a PDF file: the letters made so far go into it (again at every call, so that a test
    // print can be looked at before the rest follows). Why they could not, empty when they did
    // or nothing is to be written.
    QString abschliessen();

    int gedruckt() const { return gedruckt_; }
    // The status at the run's end: "Seriendruck abgeschlossen: 3 Serienbriefe gedruckt.", or
    // "... in die Datei Serienbrief.pdf geschrieben."; after a cancel "Seriendruck wurde
    // abgebrochen." with the letters made so far, where there are any.
    QString status(bool abgebrochen) const;

private:
    platform::PrintChoice wahl_;
    std::optional<platform::PdfSammlung> pdf_;
    int gedruckt_ = 0;
    bool pdfFehlgeschlagen_ = false;
};

struct Serienmail {
    QStringList bcc;       // the checked addresses, in member order
    QStringList ungueltig; // pieces of the e-mail fields that are no address
    QStringList fehlend;   // member numbers that stand in no line of the table
};

// The addresses of the group e-mail: for every member row the e-mail field of each table line of
// its number, split at blanks, ";" and ",", each piece checked as an address.
Serienmail serienmailPlanen(const QList<QStringView>& tabelle, const QStringList& nummern);

// The notice after a run about members left out and letters not printed; empty when there is
// nothing to tell.
QString laufbericht(const QStringList& fehlend, const QStringList& fehlgeschlagen,
                    const QStringList& ungueltig = {});

} // namespace gruppen
