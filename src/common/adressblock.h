#pragma once
// The address block a customer or a supplier hands to a waiting order window: what the order
// record keeps of its party (the supplier number goes into KDNr too).
#include <QString>

namespace common {

struct Adressblock {
    QString Anrede;
    QString KDNr;
    QString KDName;
    // The contact person chosen; empty for none (the picker's "kein Ansprechpartner").
    QString Ansprechpartner;
    QString Strasse;
    QString PLZ;
    QString Wohnort;
    QString Vorwahl1;
    QString Tel;
    QString Vorwahl2;
    QString Fax;
    QString Vorwahl3;
    QString Mobil;
    QString email;
    QString Homepage;
};

} // namespace common
