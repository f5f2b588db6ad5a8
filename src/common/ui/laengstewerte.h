#pragma once
// The longest values the windows lay their boxes out for, one per kind of value, so that every
// window gives a kind the same room (with common::breiteFuer) and a value as long as real ones
// shows whole: the widest a firm's folder of ten years holds, and the long names of real places
// and addresses.
#include <QString>
#include <QStringList>

namespace common::laengste {

// Addresses of customers and suppliers: a street of 32 characters, e-mail addresses and homepages
// of 50. Letters differ in width, so an e-mail box is as wide as the widest of several real e-mail
// addresses in its own font, a homepage box as the widest of real homepages (common::breiteFuer
// with the list), the same in every window.
inline const QString Nummer = QStringLiteral("00000");
// A firm's name of 41 characters.
inline const QString Firmenname = QStringLiteral("Großhandel Schneider Handwerksbedarf GmbH");
inline const QString Strasse = QStringLiteral("Bürgermeister-Müller-Straße 125a");
inline const QString PLZ = QStringLiteral("00000");
inline const QString Wohnort = QStringLiteral("Bad Homburg vor der Höhe");
inline const QString Vorwahl = QStringLiteral("+49 03765");
inline const QString Telefon = QStringLiteral("1234567-890");
inline const QStringList Email = {
    QStringLiteral("rechnungseingang@malerbetrieb-mueller-wiesbaden.de"),
    QStringLiteral("bestellung@schneider-grosshandel-handwerksbedarf.de"),
};
inline const QStringList Homepage = {
    QStringLiteral("www.schneider-grosshandel-handwerksbedarf-mainz.de"),
    QStringLiteral("www.malerbetrieb-mueller-wiesbaden-und-umgebung.de"),
};
inline const QString Ansprechpartner = QStringLiteral("Dr. Johanna Müller-Lüdenscheidt");
inline const QString Durchwahl = QStringLiteral("12345");
inline const QString Anrede = QStringLiteral("Frau Dr.");

// Articles and stock positions: the name (47 characters), a description line (47 characters at
// most), units, a maker of 39 characters, a supplier slot (number, a name of 41 characters and the
// town of the supplier), order number and price.
inline const QString Bezeichnung = QStringLiteral("Latexfarbe Innenweiß seidenmatt, 12,5 l Gebinde");
inline const QString Beschreibungszeile = QStringLiteral("Beschreibungszeile mit genau siebenundvierzig Z");
inline const QString Einheit = QStringLiteral("Karton à 100 Stück");
inline const QString Hersteller = QStringLiteral("Rheinfarben Lacke und Bautenschutz GmbH");
inline const QString Lieferantenslot =
    QStringLiteral("90020 Großhandel Schneider Handwerksbedarf GmbH Frankfurt am Main");
inline const QString Bestellnummer = QStringLiteral("BN-12345678-XL");
inline const QString Preis = QStringLiteral("999.999,00");

// The employee who entered or last changed an order: a name of 25 characters.
inline const QString Bearbeiter = QStringLiteral("Hans-Joachim Weißenberger");

// Appointments: a description of 72 characters.
inline const QString Terminbeschreibung =
    QStringLiteral("Besichtigung Malerbetrieb Müller GmbH & Co. KG, Bad Homburg vor der Höhe");

} // namespace common::laengste
