/*
 * Reads, checks and writes config.txt and keeps its settings in the namespace's variables.
 * ConfigKeys fixes one order that the setting pointers, the labels and the text lists passed in
 * share, so an index means the same setting in each. ConfigSchreiben writes only what
 * ConfigPruefen accepts and touches only the file; ConfigLesen brings the file into the variables,
 * with tax rates turned from percent into fractions by MwstBruch. Rates it rejects are remembered
 * in UngueltigeSaetze, so that Satzbefund can report them later without reading the file again.
 */
#include "common/belegwerk_ctrl.h"

#include "common/amount.h"
#include "common/records.h"
#include "common/toolbase.h"
#include "platform/programfolder.h"
#include "platform/textfile.h"

#include <algorithm>

namespace Belegwerk_Ctrl {

// The position matters: 0 and 1 are the rates, 2 to 4 the folders, 5 to 28 the other texts, 29 and
// 30 the two switches. ConfigLesen branches on these numbers, so a key inserted or moved here must
// move in textSettings and Satzbeschriftung too, and the bounds must follow.
const std::array<const char*, 31> ConfigKeys = {"MWSTSatz",
                                                "MWSTSatz2",
                                                "RGPath",
                                                "ABPath",
                                                "DBPath",
                                                "RGZahlungsweise",
                                                "RGText1",
                                                "RGText2",
                                                "LFZahlungsweise",
                                                "LFText1",
                                                "LFText2",
                                                "ABZahlungsweise",
                                                "ABText1",
                                                "ABText2",
                                                "GSZahlungsweise",
                                                "GSText1",
                                                "GSText2",
                                                "FirmenAbsender",
                                                "FirmenAdresse1",
                                                "FirmenAdresse2",
                                                "FirmenAdresse3",
                                                "FirmenAdresse4",
                                                "FirmenAdresse5",
                                                "FirmenAdresse6",
                                                "Bankdaten1",
                                                "Bankdaten2",
                                                "Bankdaten3",
                                                "Steuernummer",
                                                "UmsatzsteuerIdentNr",
                                                "Sortieren",
                                                "Einheitsbelege"};

namespace {

// The 29 text settings in file order.
std::array<QString*, 29> textSettings() {
    // Pointers to the variables themselves: ConfigLesen and resetAll write the settings through
    // them.
    return {&MWSTSatz,
            &MWSTSatz2,
            &RGPath,
            &ABPath,
            &DBPath,
            &RGZahlungsweise,
            &RGText1,
            &RGText2,
            &LFZahlungsweise,
            &LFText1,
            &LFText2,
            &ABZahlungsweise,
            &ABText1,
            &ABText2,
            &GSZahlungsweise,
            &GSText1,
            &GSText2,
            &FirmenAbsender,
            &FirmenAdresse1,
            &FirmenAdresse2,
            &FirmenAdresse3,
            &FirmenAdresse4,
            &FirmenAdresse5,
            &FirmenAdresse6,
            &Bankdaten1,
            &Bankdaten2,
            &Bankdaten3,
            &Steuernummer,
            &UmsatzsteuerIdentNr};
}

// Reading and writing both take the path from here, so they cannot end up at different files.
QString configPath() {
    return platform::findFile(platform::programFolder(), QStringLiteral("config.txt"));
}

} // namespace

// Turns a rate in percent into the text of its fraction, or gives an empty text for what is no
// rate: no number, negative, or 100 and more. "19" becomes "0,19", "7,5" becomes "0,075" and "0"
// becomes "0,00", which is a valid rate.
QString MwstBruch(const QString& value) {
    // Windows reads a "." in a German number as a thousands separator.
    const auto n = common::zahlLesen(value);
    if (!n || n->isNegative())
        return QString();
    // A text that starts with "0," is taken as a fraction already, which lets Satzbefund test
    // stored rates with the same function. The test looks at the first characters, so
    // ConfigPruefen and ConfigLesen trim the text beforehand.
    if (value.startsWith(QLatin1String("0,")))
        return value;
    if (*n >= common::Decimal(100))
        return QString();
    // The digits come from the parsed value, not from the typed text, so "19,00" also gives
    // "0,19". Dropping the comma and prefixing "0," divides by 100 for two integer digits; a
    // single one needs the extra zero, as 7,5 gives 75 and then "0,075".
    QString digits = n->toText();
    digits.remove(',');
    return (*n < common::Decimal(10) ? QStringLiteral("0,0") : QStringLiteral("0,")) + digits;
}

QString Satzbeschriftung(const QString& key) {
    // As the settings window labels its boxes; the boxes under a group's heading by it and their line.
    static const std::array<const char*, 29> beschriftungen = {
        "Mehrwertsteuersatz",
        "Mehrwertsteuersatz 2",
        "Rechnungen (Word-Format)",
        "Angebote (Word-Format)",
        "Vorlagen / DBanken",
        "Zahlungsweise (Rechnungen)",
        "Text1 (Rechnungen)",
        "Text2 (Rechnungen)",
        "Zahlungsweise (Lieferscheine)",
        "Text1 (Lieferscheine)",
        "Text2 (Lieferscheine)",
        "Zahlungsweise (Angebote)",
        "Text1 (Angebote)",
        "Text2 (Angebote)",
        "Zahlungsweise (Gutschriften)",
        "Text1 (Gutschriften)",
        "Text2 (Gutschriften)",
        "Absenderadresse (Briefkopf)",
        "Firmename, Anschrift und Kontaktdaten, Zeile 1",
        "Firmename, Anschrift und Kontaktdaten, Zeile 2",
        "Firmename, Anschrift und Kontaktdaten, Zeile 3",
        "Firmename, Anschrift und Kontaktdaten, Zeile 4",
        "Firmename, Anschrift und Kontaktdaten, Zeile 5",
        "Firmename, Anschrift und Kontaktdaten, Zeile 6",
        "Bankverbindung, Zeile 1",
        "Bankverbindung, Zeile 2",
        "Bankverbindung, Zeile 3",
        "Steuernummer",
        "Umsatzsteuer ID.Nr."};
    // Covers the 29 text settings. Another key, the two switches included, comes back unchanged,
    // so a message still has something to name.
    for (size_t i = 0; i < beschriftungen.size(); ++i)
        if (key == QLatin1String(ConfigKeys[i]))
            return QString::fromUtf8(beschriftungen[i]);
    return key;
}

// Gives one line for each rejected rate and an empty text when there is none. A rate without text
// gets its own wording, since there is nothing to quote.
QString Konfigbefund::ungueltigMeldung() const {
    if (ungueltig.empty())
        return QString();
    QString m = QStringLiteral("In den Einstellungen (config.txt) steht kein gültiger Mehrwertsteuersatz:\n");
    // The two-argument arg() replaces both places in one pass, so a "%1" inside the quoted text
    // from the file is not filled in again.
    for (const Ungueltig& u : ungueltig)
        m += u.wert.isEmpty() ? QStringLiteral("„%1“: kein Satz eingetragen\n").arg(Satzbeschriftung(u.key))
                              : QStringLiteral("„%1“: „%2“\n").arg(Satzbeschriftung(u.key), u.wert);
    m += QStringLiteral("\nBis er berichtigt ist, wird kein Beleg berechnet, gespeichert oder gedruckt; "
                        "was eingegeben ist, bleibt stehen. Die Einstellungen werden jetzt geöffnet: Bitte "
                        "den Satz in Prozent eintragen (z. B. 19 oder 7,5) und „Speichern“ drücken.");
    return m;
}

// Checks the texts in the order of ConfigKeys and returns the first problem as key and message.
// The two rates come first, and a list too short to hold them counts as one with empty rates.
Konfigpruefung ConfigPruefen(const QStringList& texts) {
    for (int i = 0; i < 2; ++i) {
        const QString wert = i < texts.size() ? texts.at(i).trimmed() : QString();
        // The same function decides here and in ConfigLesen, so a rate accepted for saving is also
        // one when the file is read back.
        if (!MwstBruch(wert).isEmpty())
            continue;
        const QString box = Satzbeschriftung(QString::fromLatin1(ConfigKeys[i]));
        QString m =
            wert.isEmpty()
                ? QStringLiteral("Im Feld „%1“ steht kein Steuersatz.\n").arg(box)
                : QStringLiteral("Im Feld „%1“ steht „%2“: das ist kein Steuersatz.\n").arg(box, wert);
        m += QStringLiteral("Bitte den Satz in Prozent mit Komma als Dezimalzeichen eingeben (z. B. 19 "
                            "oder 7,5).\nDie Einstellungen wurden nicht gespeichert.");
        return {QString::fromLatin1(ConfigKeys[i]), m};
    }
    // config.txt is Windows-1252 as the tables are: a letter it cannot hold would come back as "?"
    // on every paper, so it is refused as the tables refuse it.
    for (int i = 0; i < 29 && i < texts.size(); ++i) {
        const QString key = QString::fromLatin1(ConfigKeys[i]);
        if (QString m = common::nichtSpeicherbar(texts.at(i), Satzbeschriftung(key)); !m.isEmpty())
            return {key, m};
    }
    return {};
}

// Returns false without touching the file when the check fails, otherwise the result of writing.
// The variables in memory keep their values; ConfigLesen has to run for them to take the saved
// ones.
bool ConfigSchreiben(const QStringList& texts, bool sortieren, bool einheitsbelege) {
    // A rate that is no number would read as no rate at all, and the program as never set up.
    if (!ConfigPruefen(texts).ok())
        return false;
    QStringList lines;
    // All 29 keys are written even where the list is shorter; the absent ones get an empty value.
    for (int i = 0; i < 29; ++i) {
        QString v = i < texts.size() ? texts.at(i) : QString();
        // A value is one line; a break would split the file's format.
        v.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace('\r', ' ').replace('\n', ' ');
        lines << QString::fromLatin1(ConfigKeys[i]) + '=' + v;
    }
    // The switches are stored as words, the same ones settingByKey returns, and ConfigLesen reads
    // them with istWahrWort.
    lines << QStringLiteral("Sortieren=") + (sortieren ? "Wahr" : "Falsch");
    lines << QStringLiteral("Einheitsbelege=") + (einheitsbelege ? "Wahr" : "Falsch");
    return platform::writeTextFile(configPath(), platform::joinCrLf(lines));
}

// Fills the variables from the file and reports what is missing or no rate. Lines are applied in
// file order, so a repeated key ends with its last value; a setting whose key is absent from the
// file keeps the value it had.
Konfigbefund ConfigLesen() {
    Konfigbefund befund;
    platform::ReadStatus status = platform::ReadStatus::Missing;
    const auto entries = common::readKeyValueFile(configPath(), &status);
    befund.dateiGelesen = status == platform::ReadStatus::Ok;
    auto texts = textSettings();
    for (const auto& kv : entries) {
        int idx = -1;
        for (int i = 0; i < 31; ++i)
            if (kv.key == QLatin1String(ConfigKeys[i])) {
                idx = i;
                break;
            }
        // Lines with an unknown key are skipped, and as ConfigSchreiben builds the file from
        // ConfigKeys alone, they are gone after the next save.
        if (idx < 0)
            continue;
        if (idx <= 1) {
            // The last line of a key decides, as for every setting. A text that is no rate
            // leaves the rate as it was (empty at the program's start): never a rate of 0.
            const QString bruch = MwstBruch(kv.trimmedValue());
            // Drops the finding of an earlier line for the same key: "MWSTSatz=abc" followed by
            // "MWSTSatz=19" ends with 0,19 and no finding.
            std::erase_if(befund.ungueltig, [&](const Konfigbefund::Ungueltig& u) {
                return u.key == QLatin1String(ConfigKeys[idx]);
            });
            // An empty value is not recorded here. It clears the rate, and the check of the
            // required settings below decides whether that means missing or invalid.
            if (bruch.isEmpty() && !kv.trimmedValue().isEmpty())
                befund.ungueltig.push_back({QString::fromLatin1(ConfigKeys[idx]), kv.trimmedValue()});
            else
                *texts[idx] = bruch;
        } else if (idx <= 4)
            *texts[idx] = common::mitTrenner(kv.fullValue());
        else if (idx < 29)
            *texts[idx] = kv.fullValue();
        else if (idx == 29)
            Sortieren = common::istWahrWort(kv.fullValue());
        else
            Einheitsbelege = common::istWahrWort(kv.fullValue());
    }

    // The first five settings, the rates and the folders, are required; a rate that stands in the
    // file but is no rate is not missing (the control centre says so and opens the settings).
    const auto ungueltig = [&](int i) {
        return std::any_of(
            befund.ungueltig.begin(), befund.ungueltig.end(),
            [&](const Konfigbefund::Ungueltig& u) { return u.key == QLatin1String(ConfigKeys[i]); });
    };
    // Stored before the empty rates are added below. Satzbefund recognises those from the variable
    // itself, while the rejected text of the others is kept nowhere else.
    UngueltigeSaetze = befund.ungueltig;
    // Without its folders the program was never set up: a first start, which asks for the rates as
    // well. With them, a rate left empty is a rate that is none, told as one written wrong.
    const bool ordnerFehlen =
        std::any_of(texts.begin() + 2, texts.begin() + 5, [](const QString* t) { return t->isEmpty(); });
    // A required setting that is empty is missing, unless its rejected text is already reported.
    // With the folders present, an empty rate becomes an invalid one; the first rate goes to the
    // front so that the message names the rates in their order.
    for (int i = 0; i < 5; ++i)
        if (texts[i]->isEmpty() && !ungueltig(i)) {
            const QString key = QString::fromLatin1(ConfigKeys[i]);
            if (i >= 2 || ordnerFehlen)
                befund.fehlend << key;
            else
                befund.ungueltig.insert(i == 0 ? befund.ungueltig.begin() : befund.ungueltig.end(),
                                        {key, QString()});
        }
    // The update switch is read only for a complete configuration; otherwise updateCheck keeps its
    // initial value.
    if (!befund.vollstaendig())
        return befund;

    const auto update = common::readKeyValueFile(
        platform::findFile(platform::programFolder(), QStringLiteral("UpdateCheck.txt")));
    // The comparison ignores case, and with several "Check" lines the last one decides.
    for (const auto& kv : update)
        if (kv.key == QLatin1String("Check"))
            befund.updateCheck = kv.firstWord().toUpper() == QLatin1String("TRUE");
    return befund;
}

// Repeats the finding on the two rates from memory, without reading config.txt, in the form
// ConfigLesen uses.
Konfigbefund Satzbefund() {
    Konfigbefund befund;
    befund.dateiGelesen = true;
    const QString* saetze[] = {&MWSTSatz, &MWSTSatz2};
    for (int i = 0; i < 2; ++i) {
        const QString key = QString::fromLatin1(ConfigKeys[size_t(i)]);
        // The remembered findings come before the variable, because a rejected text leaves an
        // older rate standing: after "MWSTSatz=19" and then "MWSTSatz=abc" the variable still
        // holds 0,19, and testing it alone would report nothing.
        const auto gelesen = std::find_if(UngueltigeSaetze.begin(), UngueltigeSaetze.end(),
                                          [&](const Konfigbefund::Ungueltig& u) { return u.key == key; });
        if (gelesen != UngueltigeSaetze.end())
            befund.ungueltig.push_back(*gelesen);
        else if (MwstBruch(*saetze[i]).isEmpty())
            befund.ungueltig.push_back({key, *saetze[i]});
    }
    return befund;
}

// Puts the settings and the other shared values back to empty, false or 0. The remembered findings
// must go as well, or Satzbefund would go on quoting texts from the earlier file; afterwards it
// reports both rates as empty.
void resetAll() {
    UngueltigeSaetze.clear();
    for (auto* s : textSettings())
        *s = QString();
    Sortieren = Einheitsbelege = false;
    NotizBelegNr = NotizKunde = EinstellungenOK = NeueDBOK = AltesJahr = SupportPfad = QString();
    ZeilenProSeite = 0;
}

// Returns a setting as it is held in memory, so a rate read as "19" comes back as "0,19". An
// unknown key gives an empty text, which the caller cannot tell from a setting that is empty.
QString settingByKey(const QString& key) {
    auto texts = textSettings();
    for (int i = 0; i < 29; ++i)
        if (key == QLatin1String(ConfigKeys[i]))
            return *texts[i];
    if (key == QLatin1String("Sortieren"))
        return Sortieren ? QStringLiteral("Wahr") : QStringLiteral("Falsch");
    if (key == QLatin1String("Einheitsbelege"))
        return Einheitsbelege ? QStringLiteral("Wahr") : QStringLiteral("Falsch");
    return QString();
}

} // namespace Belegwerk_Ctrl
