#pragma once
// The longest values the windows lay their boxes out for, by kind of value, so that every window
// gives a kind the same room and a value as long as real ones shows whole: the widest a firm's
// folder of ten years holds, and the long names of real places and addresses. Letters differ in
// width, and which of several values of about one length is widest depends on the font: a kind of
// text has several real values, names of wide letters (W, M, m) among them, and a box or column is
// as wide as the widest of them in its own font (common::breiteFuer with the list, or
// common::breitester for a column). Numbers, codes and amounts have one value: their digits are of
// one width.
#include <QString>
#include <QStringList>

namespace common::laengste {

// Addresses of customers and suppliers: a firm's name of 41 characters, a street of 32 characters,
// e-mail addresses and homepages of 50.
inline const QString Nummer = QStringLiteral("00000");
inline const QStringList Firmenname = {
    QStringLiteral("Großhandel Schneider Handwerksbedarf GmbH"),
    QStringLiteral("Möbelwerkstatt Wimmer Meisterbetrieb GmbH"),
    QStringLiteral("Malerwerkstätten Wimmer & Mommsen GmbH"),
};
inline const QStringList Strasse = {
    QStringLiteral("Bürgermeister-Müller-Straße 125a"),
    QStringLiteral("Wilhelm-Leuschner-Straße 123a"),
    QStringLiteral("Am Mühlenweg Wiesenmühle 12"),
};
inline const QString PLZ = QStringLiteral("00000");
inline const QStringList Wohnort = {
    QStringLiteral("Bad Homburg vor der Höhe"),
    QStringLiteral("Neumarkt in der Oberpfalz"),
    QStringLiteral("Rothenburg ob der Tauber"),
    QStringLiteral("Weißenburg in Bayern"),
};
inline const QString Vorwahl = QStringLiteral("+49 03765");
inline const QString Telefon = QStringLiteral("1234567-890");
inline const QStringList Email = {
    QStringLiteral("rechnungseingang@malerbetrieb-mueller-wiesbaden.de"),
    QStringLiteral("bestellung@schneider-grosshandel-handwerksbedarf.de"),
    QStringLiteral("auftragsannahme@schneider-grosshandel-frankfurt.de"),
};
inline const QStringList Homepage = {
    QStringLiteral("www.schneider-grosshandel-handwerksbedarf-mainz.de"),
    QStringLiteral("www.malerbetrieb-mueller-wiesbaden-und-umgebung.de"),
};
inline const QStringList Ansprechpartner = {
    QStringLiteral("Dr. Johanna Müller-Lüdenscheidt"), QStringLiteral("Annemarie Schmidt-Rottenbacher"),
    QStringLiteral("Wolfgang Mümmelmann-Weißenberg"),  QStringLiteral("Maximilian Wohlgemuth"),
    QStringLiteral("Wilhelmine Mommertz-Wimmer"),
};
inline const QString Durchwahl = QStringLiteral("12345");
inline const QStringList Anrede = {
    QStringLiteral("Frau Dr."),
    QStringLiteral("Herr Prof."),
};

// Articles and stock positions: the name (47 characters), a description line (47 characters at
// most), units, a maker of 39 characters, a supplier slot (number, name and town of the supplier),
// order number and price.
inline const QStringList Bezeichnung = {
    QStringLiteral("Latexfarbe Innenweiß seidenmatt, 12,5 l Gebinde"),
    QStringLiteral("Malerwalze Mohair 250 mm mit Bügel, Wabenmuster"),
    QStringLiteral("Wandmalerwalze Mikrofaser 180 mm, Wabenmuster"),
};
inline const QStringList Beschreibungszeile = {
    QStringLiteral("Mit Mikrofaserbezug, Wabenmuster, Bügel 8 mm Ø"),
    QStringLiteral("Wasserverdünnbar, für innen, waschbeständig"),
    QStringLiteral("Für Wände und Decken im Wohnbereich, matt"),
};
inline const QStringList Einheit = {
    QStringLiteral("Karton à 100 Stück"),
    QStringLiteral("Eimer à 12,5 Liter"),
    QStringLiteral("Palette à 1000 kg"),
    QStringLiteral("2000 × 1000 mm"),
};
inline const QStringList Hersteller = {
    QStringLiteral("Rheinfarben Lacke und Bautenschutz GmbH"),
    QStringLiteral("Wilhelm Mommsen Werkzeugmaschinen GmbH"),
};
inline const QStringList Lieferantenslot = {
    QStringLiteral("90020 Großhandel Schneider Handwerksbedarf GmbH Frankfurt am Main"),
    QStringLiteral("90031 Malerwerkstätten Wimmer & Mommsen GmbH Mörfelden-Walldorf"),
};
inline const QStringList Bestellnummer = {
    QStringLiteral("BN-12345678-XL"),
    QStringLiteral("WM-MW-4711-0815"),
};
inline const QString Preis = QStringLiteral("999.999,00");

// The employee who entered or last changed an order: a name of 25 characters.
inline const QStringList Bearbeiter = {
    QStringLiteral("Hans-Joachim Weißenberger"),
    QStringLiteral("Annemarie Schmidt-Wimmer"),
    QStringLiteral("Maximilian Wohlgemuth"),
};

// Appointments: a description of 72 characters.
inline const QStringList Terminbeschreibung = {
    QStringLiteral("Besichtigung Malerbetrieb Müller GmbH & Co. KG, Bad Homburg vor der Höhe"),
    QStringLiteral("Aufmaß Wohnung Familie Wohlgemuth, Wilhelm-Leuschner-Straße 123a, Mainz"),
};

} // namespace common::laengste
