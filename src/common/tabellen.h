#pragma once
// The one catalogue of the data folder's table files. Every reader and writer takes its file
// name from here; names are matched without regard to case when the file is opened.
#include <QString>
#include <QStringList>

namespace tabellen {

inline const QString Kunden = QStringLiteral("Kundendb.dbf");
inline const QString Lieferanten = QStringLiteral("Lieferantendb.dbf");
inline const QString Artikel = QStringLiteral("Artikeldb.dbf");
inline const QString LagerArtikel = QStringLiteral("LagerArtikeldb.dbf");
inline const QString Auftraege = QStringLiteral("Auftragsdb.dbf");
inline const QString Termine = QStringLiteral("Termindb.dbf");
inline const QString Entwuerfe = QStringLiteral("Entwurfdb.dbf");
inline const QString OffeneBelege = QStringLiteral("offeneBelegedb.dbf");
inline const QString ErledigteBelege = QStringLiteral("erledigteBelegedb.dbf");
// Postings of printed documents still due (belege/buchen/faelligebuchung.h).
inline const QString FaelligeBuchungen = QStringLiteral("faelligeBuchungendb.dbf");
// Notices for a workstation about its prints settled elsewhere (belege/buchen/druckbescheid.h).
// Not among alle(): no backup holds them and no restore takes them, as a restore is often what
// they tell of.
inline const QString Arbeitsplatzbescheide = QStringLiteral("Arbeitsplatzbescheidedb.dbf");

// The four document tables.
inline const QString Rechnungen = QStringLiteral("Rechnungendb.dbf");
inline const QString Angebote = QStringLiteral("Angebotedb.dbf");
inline const QString Lieferscheine = QStringLiteral("Lieferscheinedb.dbf");
inline const QString Gutschriften = QStringLiteral("Gutschriftendb.dbf");

// Every table above: the program's own files of the data folder.
inline const QStringList& alle() {
    static const QStringList namen{Kunden,     Lieferanten, Artikel,       LagerArtikel,    Auftraege,
                                   Termine,    Entwuerfe,   OffeneBelege,  ErledigteBelege, FaelligeBuchungen,
                                   Rechnungen, Angebote,    Lieferscheine, Gutschriften};
    return namen;
}

} // namespace tabellen
