#pragma once
// What windows of the lower subsystems ask of windows above them, as steps the program installs
// at start (app/verbindungen.h). A window here calls the step and never includes the window
// that carries it out, so the control centre and the customer windows may include them, not
// the other way round. A step nobody installed does nothing.
#include "common/adressblock.h"
#include "common/belegwerk_ctrl.h"

#include <functional>

class QWidget;

namespace common {

struct Fensterschritte {
    // The control centre shows what a settings reading found: itself, or (with settings
    // missing) the terms dialog while it hides. `fuer` is the window whose work the reading
    // stopped (none at the start): it comes back in front once the settings are saved.
    std::function<void(const Belegwerk_Ctrl::Konfigbefund&, QWidget* fuer)> konfigbefundZeigen;
    // The program ends: the control centre is unloaded and with it every window.
    std::function<void()> programmBeenden;
    // The customer search window: shown for the window `fuer` that waits for a customer, beside
    // it so that neither hides the other, and whether it is visible.
    std::function<void(QWidget* fuer)> kundensucheZeigen;
    std::function<bool()> kundensucheSichtbar;
    // The article search opened from a document row, to fill that row.
    std::function<void(int zeile)> artikelsucheFuerZeile;
    // The order window: whether it waits for a customer or a supplier (its AuftragserfassungNeu),
    // whether the order it shows is a stored one, and the hand-over of the chosen party's address
    // block into it.
    std::function<bool()> auftragWartet;
    std::function<bool()> auftragGespeichert;
    std::function<void(const Adressblock&)> adresseAnAuftrag;
    // The order window while it is shown, for the windows that serve it (the contact picker stays
    // above it); none otherwise.
    std::function<QWidget*()> auftragsfenster;
    // The appointment calendar in order mode for the order `auftragsnummer`, and the stored
    // appointment of an order slot (its slot text "dd.mm.yyyy, hh:mm - hh:mm") opened for editing.
    std::function<void(const QString& auftragsnummer)> terminkalenderFuerAuftrag;
    std::function<void(const QString& auftragsnummer, const QString& slottext)> auftragsterminOeffnen;
    // The control centre's open-documents button shows this count ("12 offene Belege").
    std::function<void(int anzahl)> offeneBelegeAnzeigen;
    // The stock centre opened from a document row to fill that row, and with a code that leads to
    // a single item (the code is searched there).
    std::function<void(int zeile)> lagerFuerZeile;
    std::function<void(const QString& code, int zeile)> lagerCodeFuerZeile;
    // The stock centre in goods-receipt mode after the article editor saved a storable article;
    // `direkt` starts the receipt of that article at once, `mitTitel` sets its receipt caption.
    std::function<void(const QString& kat, const QString& artikelNr, bool direkt, bool mitTitel)>
        lagerWareneingang;
    // Before the data folder is replaced (a backup played back): every window that shows or holds
    // its records closes as the person closes it, each asked first where typed work would be lost,
    // all but the control centre, `bleibt` and the progress and remote-support windows. False, with
    // every window left as it was, where the person keeps one; `behalten` then gets its caption.
    std::function<bool(QWidget* bleibt, QString* behalten)> datenfensterSchliessen;
    // After it: the control centre reads its counters and appointments again.
    std::function<void()> datenNeuZeigen;
};

inline Fensterschritte& fensterschritte() {
    static Fensterschritte s;
    return s;
}

// Reads the settings and lets the control centre show what the reading found; `fuer` as above.
inline void ConfigLesenUndZeigen(QWidget* fuer = nullptr) {
    const auto befund = Belegwerk_Ctrl::ConfigLesen();
    if (const auto& zeigen = fensterschritte().konfigbefundZeigen)
        zeigen(befund, fuer);
}

// The door of everything that computes, stores or prints a document with the VAT rates: true
// where Satzbefund finds both usable; else the control centre shows the finding (the notice
// naming the setting, the settings opened on its box) and false, nothing else touched. `fuer`,
// the window asking, comes back in front once the settings are saved.
inline bool SteuersaetzeGueltig(QWidget* fuer = nullptr) {
    const auto befund = Belegwerk_Ctrl::Satzbefund();
    if (befund.ungueltig.empty())
        return true;
    if (const auto& zeigen = fensterschritte().konfigbefundZeigen)
        zeigen(befund, fuer);
    return false;
}

inline void ProgrammBeenden() {
    if (const auto& beenden = fensterschritte().programmBeenden)
        beenden();
}

inline void KundensucheZeigen(QWidget* fuer) {
    if (const auto& zeigen = fensterschritte().kundensucheZeigen)
        zeigen(fuer);
}

inline bool KundensucheSichtbar() {
    const auto& sichtbar = fensterschritte().kundensucheSichtbar;
    return sichtbar && sichtbar();
}

inline void ArtikelsucheFuerZeile(int zeile) {
    if (const auto& zeigen = fensterschritte().artikelsucheFuerZeile)
        zeigen(zeile);
}

inline bool AuftragWartet() {
    const auto& wartet = fensterschritte().auftragWartet;
    return wartet && wartet();
}

// The order window shows a stored order: it takes a party only from a search or editor it asked
// for itself (common::nimmt).
inline bool AuftragGespeichert() {
    const auto& gespeichert = fensterschritte().auftragGespeichert;
    return gespeichert && gespeichert();
}

inline QWidget* Auftragsfenster() {
    const auto& fenster = fensterschritte().auftragsfenster;
    return fenster ? fenster() : nullptr;
}

inline void AdresseAnAuftrag(const Adressblock& a) {
    if (const auto& uebergeben = fensterschritte().adresseAnAuftrag)
        uebergeben(a);
}

inline void TerminkalenderFuerAuftrag(const QString& auftragsnummer) {
    if (const auto& zeigen = fensterschritte().terminkalenderFuerAuftrag)
        zeigen(auftragsnummer);
}

inline void AuftragsterminOeffnen(const QString& auftragsnummer, const QString& slottext) {
    if (const auto& oeffnen = fensterschritte().auftragsterminOeffnen)
        oeffnen(auftragsnummer, slottext);
}

inline void OffeneBelegeAnzeigen(int anzahl) {
    if (const auto& zeigen = fensterschritte().offeneBelegeAnzeigen)
        zeigen(anzahl);
}

inline bool DatenfensterSchliessen(QWidget* bleibt, QString* behalten = nullptr) {
    const auto& schliessen = fensterschritte().datenfensterSchliessen;
    return !schliessen || schliessen(bleibt, behalten);
}

inline void DatenNeuZeigen() {
    if (const auto& zeigen = fensterschritte().datenNeuZeigen)
        zeigen();
}

inline void LagerFuerZeile(int zeile) {
    if (const auto& zeigen = fensterschritte().lagerFuerZeile)
        zeigen(zeile);
}

inline void LagerCodeFuerZeile(const QString& code, int zeile) {
    if (const auto& zeigen = fensterschritte().lagerCodeFuerZeile)
        zeigen(code, zeile);
}

inline void LagerWareneingang(const QString& kat, const QString& artikelNr, bool direkt, bool mitTitel) {
    if (const auto& zeigen = fensterschritte().lagerWareneingang)
        zeigen(kat, artikelNr, direkt, mitTitel);
}

} // namespace common
