/*
 * Keeps the fixed table of what can be fetched from a customer and turns a set of ticked boxes
 * into the comma-led request list. dateiliste() runs through the table from dateiwahlen() and adds
 * the entry of each row whose box name is in the set. One entry may carry several names, already
 * joined by commas.
 */
#include "fernwartung/dateiauswahl.h"

namespace fernwartung {

namespace {
// Gives four names without a leading comma, which dateiliste() adds: "Briefkopf" would become
// "Briefkopf.dot,Briefkopf_long1.dot,Briefkopf_long2.dot,Briefkopf_long3.dot".
QString vorlagen(const QString& art) {
    return art + QStringLiteral(".dot,") + art + QStringLiteral("_long1.dot,") + art +
           QStringLiteral("_long2.dot,") + art + QStringLiteral("_long3.dot");
}
} // namespace

const std::vector<Dateiwahl>& dateiwahlen() {
    using R = Dateirahmen;
    // Built at the first call and kept until the program ends, so callers may hold on to the
    // reference. The order of the rows is the order of the names in the request. A row that leaves
    // out the last field is not preselected.
    static const std::vector<Dateiwahl> liste = {
        {"KDCheck", "Kundendatenbank", "KundenDb.dbf", R::Datenbanken},
        {"AuftragsCheck", "Auftragsdatenbank", "AuftragsDb.dbf", R::Datenbanken},
        {"ABCheck", "Angebotsdatenbank", "Angebotedb.dbf", R::Datenbanken},
        {"LSCheck", "Lieferscheinedatenbank", "Lieferscheinedb.dbf", R::Datenbanken},
        {"RGCheck", "Rechnungendatenbank", "Rechnungendb.dbf", R::Datenbanken},
        {"GSCheck", "Gutschriftendatenbank", "Gutschriftendb.dbf", R::Datenbanken},
        {"EFCheck", "Entwurfdatenbank", "EntwurfDb.dbf,*.TMP", R::Datenbanken},
        {"LFCheck", "Lieferantendatenbank", "LieferantenDb.dbf", R::Datenbanken},
        {"ArtCheck", "Artikeldatenbank", "Artikeldb.dbf", R::Datenbanken},
        {"LagerCheck", "Lagerdatenbank", "LagerArtikelDb.dbf", R::Datenbanken},
        {"TerminCheck", "Termindatenbank", "TerminDb.dbf", R::Datenbanken},
        {"OBCheck", "Offene-Belege-Datenbank", "offeneBelegeDb.dbf", R::Datenbanken},
        {"ErlBCheck", "erledigte-Belege-Datenbank", "erledigteBelegeDb.dbf", R::Datenbanken},
        {"BelegCheck", "einheitliche Belegvorlage", vorlagen("Belegvorlage"), R::Belegvorlagen},
        {"ABVCheck", "Angebotsbelegvorlage", vorlagen("Angebotsvorlage"), R::Belegvorlagen},
        {"LSVCheck", "Lieferscheinebelegvorlage", vorlagen("Lieferscheinvorlage"), R::Belegvorlagen},
        {"RGVCheck", "Rechnungenbelegvorlage", vorlagen("Rechnungsvorlage"), R::Belegvorlagen},
        {"GSVCheck", "Gutschriftenbelegvorlage", vorlagen("Gutschriftvorlage"), R::Belegvorlagen},
        {"MahnVCheck", "Mahnungenvorlage", "Mahnung1vorlage.dot,Mahnung2vorlage.dot,Mahnung3vorlage.dot",
         R::Belegvorlagen},
        {"AuftragsVCheck", "Auftragsbestätigungsvorlage", "Auftragsbestätigungvorlage.dot", R::Belegvorlagen},
        {"LeistungsCheck", "Leistungsnachweisvorlage", "Leistungsnachweisvorlage.dot", R::Belegvorlagen},
        {"BriefCheck", "Briefvorlage", "Briefvorlage.dot", R::Belegvorlagen},
        {"LaufCheck", "RFT (Laufzettel, Adressdruck)", "AuftragsDokument.rtf,Adressdaten.rtf",
         R::Belegvorlagen},
        {"ConfigCheck", "Config.txt", "config.txt", R::Sonstiges, true},
        {"GruppenCheck", "Gruppendateien", "*.GRP", R::Sonstiges},
        {"BLW_Check", "Belegwerk", "Belegwerk.exe,BLW_Updater.exe", R::Sonstiges},
    };
    return liste;
}

QString dateiliste(const QSet<QString>& angekreuzt) {
    QString liste;
    // Walking the table instead of the set keeps the order fixed, as a QSet has none. Ticking
    // LFCheck and KDCheck gives ",KundenDb.dbf,LieferantenDb.dbf". A name in the set that matches
    // no row adds nothing.
    for (const Dateiwahl& w : dateiwahlen())
        if (angekreuzt.contains(w.box))
            liste += u',' + w.eintrag;
    return liste;
}

} // namespace fernwartung
