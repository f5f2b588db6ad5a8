/*
 * Fetches the server's version text, takes it apart and turns the comparison with the running
 * version into a Pruefergebnis. The manual and the automatic check share the download step and
 * both end in versionPruefen. The automatic one first asks whether a check is due, and records the
 * day between fetch and comparison.
 */
#include "update/updatepruefung.h"

#include "update/herunterladen.h"
#include "update/updatecheckdatei.h"

namespace update {

namespace {
// The version file's text, or nothing when the download failed.
std::optional<QString> versionsdateiHolen() {
    const QString text = TextHerunterladen(versionsdateiAdresse());
    // A failed download comes back as this fixed text, so it has to be told apart here before
    // anything parses it as a version file.
    if (text == QLatin1String(kFehlertext))
        return std::nullopt;
    return text;
}
} // namespace

Pruefung versionPruefen(const QString& versionsdatei) {
    Pruefung p;
    p.info = versionsdateiLesen(versionsdatei);
    p.installiert = installierteVersionText();
    const auto verfuegbar = versionsteile(p.info.version);
    if (!verfuegbar) {
        p.ergebnis = Pruefergebnis::KeineVersion;
        return p;
    }
    // The running version goes first, so a negative result means the server is ahead: 2.6.2
    // against 2.6.10 gives -1, hence Neuer.
    const int vergleich = versionVergleichen(installierteVersion(), *verfuegbar);
    p.ergebnis = vergleich < 0 ? Pruefergebnis::Neuer
                               : (vergleich == 0 ? Pruefergebnis::Aktuell : Pruefergebnis::Aelter);
    return p;
}

Pruefung manuellePruefung() {
    const auto text = versionsdateiHolen();
    if (!text) {
        Pruefung p;
        p.ergebnis = Pruefergebnis::Fehler;
        p.installiert = installierteVersionText();
        return p;
    }
    return versionPruefen(*text);
}

Pruefung automatischePruefung(const QDate& heute) {
    Pruefung p;
    p.installiert = installierteVersionText();
    if (!automatischePruefungFaellig(heute)) {
        p.ergebnis = Pruefergebnis::NichtFaellig;
        return p;
    }
    const auto text = versionsdateiHolen();
    if (!text) {
        p.ergebnis = Pruefergebnis::Fehler;
        return p;
    }
    // The result is ignored: if the write fails, the comparison is still returned.
    lastCheckSchreiben(heute);
    return versionPruefen(*text);
}

QString pruefungsfehlerText() {
    return QStringLiteral("Bei der Überprüfung der Updates ist ein Fehler aufgetreten!\n"
                          "Eventuell konnte die Verbindung zum Updateserver nicht hergestellt werden.\n"
                          "Bitte versuchen Sie es zu einem späteren Zeitpunkt erneut,\n"
                          "oder überprüfen Sie manuell die Version direkt auf der Webseite.");
}

QString aktuellText() {
    return QStringLiteral("Ihre Belegwerk-Version ist auf dem neuesten Stand!");
}

} // namespace update
