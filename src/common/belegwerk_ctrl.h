#pragma once
// Process-wide settings (filled from config.txt) and the few shared values that windows hand
// to each other.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace Belegwerk_Ctrl {

// Settings, in the order of their keys in config.txt.
inline QString MWSTSatz, MWSTSatz2;
inline QString RGPath, ABPath, DBPath;
inline QString RGZahlungsweise, RGText1, RGText2;
inline QString LFZahlungsweise, LFText1, LFText2;
inline QString ABZahlungsweise, ABText1, ABText2;
inline QString GSZahlungsweise, GSText1, GSText2;
inline QString FirmenAbsender;
inline QString FirmenAdresse1, FirmenAdresse2, FirmenAdresse3, FirmenAdresse4, FirmenAdresse5, FirmenAdresse6;
inline QString Bankdaten1, Bankdaten2, Bankdaten3;
inline QString Steuernummer, UmsatzsteuerIdentNr;
inline bool Sortieren = false;
inline bool Einheitsbelege = false;

// Shared values, not stored.
inline QString NotizBelegNr;
inline QString NotizKunde;
inline int ZeilenProSeite = 0;
// Results the start-up waits for; whoever changes them calls platform::notifyStateChanged().
inline QString EinstellungenOK;
inline QString NeueDBOK;
inline QString AltesJahr;
inline QString SupportPfad;

// The 31 keys of config.txt in file order.
extern const std::array<const char*, 31> ConfigKeys;

// The check of the settings' save, on the 29 texts as the settings window holds them: the two VAT
// rates (texts 0 and 1) must each be a rate MwstBruch reads (a percent figure from 0 to below 100
// such as 19 or 7,5, or a fraction such as 0,19), and no text may hold a character config.txt
// (Windows-1252) cannot hold. Empty `feld` when all pass; else the first key refused and the
// notice naming its box.
struct Konfigpruefung {
    QString feld;
    QString meldung;
    bool ok() const { return feld.isEmpty(); }
};
Konfigpruefung ConfigPruefen(const QStringList& texts);

// Replaces config.txt with 31 lines: the 29 texts (keys MWSTSatz .. UmsatzsteuerIdentNr in file
// order), then Sortieren and Einheitsbelege as "Wahr"/"Falsch". Returns false when the file could
// not be written, and writes nothing where ConfigPruefen refuses the texts. Does not touch the
// settings.
bool ConfigSchreiben(const QStringList& texts, bool sortieren, bool einheitsbelege);

// What a reading of config.txt found. The caller decides what to show: with settings missing
// this is a first start (the control centre hides and shows the terms dialog).
struct Konfigbefund {
    bool dateiGelesen = false; // config.txt was found and read
    // Of the settings a run needs (MWSTSatz, MWSTSatz2, RGPath, ABPath, DBPath), the keys still
    // empty after the reading, in this order; the rates only while a folder is empty as well (a
    // first start).
    QStringList fehlend;
    // A VAT rate that config.txt holds but that is no rate ("abc", "19.5", edited by hand): its key
    // and its text. The setting keeps what it held before the reading (empty at the program's
    // start); it does not count as missing: no first start. With the folders set, a rate left
    // empty (its key without a value, or no key) is one as well, its text empty. In key order.
    struct Ungueltig {
        QString key, wert;
    };
    std::vector<Ungueltig> ungueltig;
    // The last "Check" entry of UpdateCheck.txt ("TRUE" in any case counts as on); read only
    // when no setting is missing, empty without such an entry.
    std::optional<bool> updateCheck;

    bool vollstaendig() const { return fehlend.isEmpty(); }
    // The notice about `ungueltig`: which box holds what, why it matters, what to do; empty
    // without such a rate.
    QString ungueltigMeldung() const;
};

// The rates config.txt held at its last reading that are no rate (ConfigLesen keeps them).
inline std::vector<Konfigbefund::Ungueltig> UngueltigeSaetze;

// The one check before a document is computed, stored or printed with the VAT rates: a finding
// whose `ungueltig` names each rate that is missing or that config.txt holds as no rate (the
// setting may still hold an older rate then); empty `ungueltig` when both rates may be used.
Konfigbefund Satzbefund();

// The caption of the settings window's box of a key ("MWSTSatz" -> "Mehrwertsteuersatz",
// "FirmenAdresse1" -> "Firmename, Anschrift und Kontaktdaten, Zeile 1").
QString Satzbeschriftung(const QString& key);

// Fills the settings from config.txt and tells what it found. Shows nothing.
Konfigbefund ConfigLesen();

// The VAT conversion of the reader: "19" -> "0,19", "7,5" -> "0,075", "0,19" unchanged.
// A value that is no rate gives an empty text: no number ("abc", "19.5", "0,abc"), a negative
// one, or a percent figure of 100 or more (which the conversion cannot write as a fraction).
QString MwstBruch(const QString& value);

// Clears every setting and shared value (program start state; used by tests).
void resetAll();

// Settings as "key=value" for the reader and writer tests.
QString settingByKey(const QString& key);

} // namespace Belegwerk_Ctrl
