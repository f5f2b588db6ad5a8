/*
 * Holds five sets of address hints and recognises them again in a text. A text is compared with
 * the hints of the same field in all five sets, so it does not matter which window left it;
 * numbers are checked separately against four placeholder texts.
 */
#include "common/hinweise.h"

namespace common::hinweise {

QString Adresse::text(Feld f) const {
    switch (f) {
    case Feld::Anrede:
        return Anrede;
    case Feld::Name:
        return Name;
    case Feld::Ansprechpartner:
        return Ansprechpartner;
    case Feld::Strasse:
        return Strasse;
    case Feld::PLZ:
        return PLZ;
    case Feld::Wohnort:
        return Wohnort;
    }
    return QString();
}

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// The empty third text means no hint for Ansprechpartner.
const Adresse& kunde() {
    static const Adresse a{QStringLiteral("Anrede"),
                           QStringLiteral("Firmenname / Vorname, Name"),
                           QString(),
                           QStringLiteral("Straße und Hausnummer"),
                           QStringLiteral("PLZ"),
                           QStringLiteral("Wohnort")};
    return a;
}

const Adresse& lieferant() {
    static const Adresse a{QStringLiteral("Anrede"),
                           QStringLiteral("Firmenname"),
                           QString(),
                           QStringLiteral("Straße und Hausnummer"),
                           QStringLiteral("PLZ"),
                           QStringLiteral("Wohnort")};
    return a;
}

const Adresse& auftrag() {
    static const Adresse a{QStringLiteral("Anrede"),
                           QStringLiteral("Vorname, Name"),
                           QStringLiteral("Ansprechpartner"),
                           QStringLiteral("Straße und Hausnummer"),
                           QStringLiteral("PLZ"),
                           QStringLiteral("Wohnort")};
    return a;
}

const Adresse& auftragNeu() {
    static const Adresse a{QStringLiteral("Anrede"),
                           QStringLiteral("Vorname / Nachname"),
                           QStringLiteral("Ansprechpartner"),
                           QStringLiteral("Straße"),
                           QStringLiteral("PLZ"),
                           QStringLiteral("Wohnort")};
    return a;
}

const Adresse& beleg() {
    static const Adresse a{
        QStringLiteral("Anrede"), QStringLiteral("Vorname, Name"), QStringLiteral("Ansprechpartner"),
        QStringLiteral("Straße"), QStringLiteral("PLZ"),           QStringLiteral("Wohnort")};
    return a;
}

bool istHinweis(Feld f, const QString& text) {
    // Has to come before the loop: the empty Ansprechpartner entries of kunde() and lieferant()
    // would otherwise match an empty text and make it a hint.
    if (text.isEmpty())
        return false;
    // The match is exact in case and blanks and bound to the field: "Wohnort" is a hint for
    // Feld::Wohnort but an ordinary text for Feld::Name.
    for (const Adresse* a : {&kunde(), &lieferant(), &auftrag(), &auftragNeu(), &beleg()})
        if (a->text(f) == text)
            return true;
    return false;
}

QString ohneHinweis(Feld f, const QString& text) {
    return istHinweis(f, text) ? QString() : text;
}

bool istNummer(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // Anything but these placeholders passes, with or without digits, so "A-12" counts as a number
    // while " kdnr " does not.
    for (const QString* ohne :
         {&kOhneKundennummer, &kNaechsterKunde, &kOhneLieferantennummer, &kOhneAuftragsnummer})
        if (t.compare(*ohne, Qt::CaseInsensitive) == 0)
            return false;
    return true;
}

// Blanks are ignored for the test only; " 105 " comes back with its blanks.
QString nummer(const QString& text) {
    return istNummer(text) ? text : QString();
}

} // namespace common::hinweise
