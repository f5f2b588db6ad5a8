#include "common/listendruck.h"

#include "common/toolbase.h"
#include "platform/clock.h"
#include "platform/sanduhr.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace common {

namespace {

// Widths come from font metrics as doubles; a text "exactly as wide as the column" must not be
// cut because of the last bit of a sum of per-character widths.
constexpr double kToleranzMm = 1e-6;
// No column of a printed page is wider than this; larger numbers are clamped.
constexpr double kGroessteBreiteMm = 10000;

QStringList zeilenTeile(const QString& text) {
    // Most cells hold no line break: they need no search with the expression.
    const bool umbruchDarin = std::any_of(text.begin(), text.end(), [](QChar c) {
        return c == u'\r' || c == u'\n' || c == QChar(QChar::ParagraphSeparator);
    });
    if (!umbruchDarin)
        return {text};
    static const QRegularExpression umbruch(QStringLiteral("\r\n|\r|\n|\u2029"));
    return text.split(umbruch);
}

} // namespace

Spalte SpalteLesen(QStringView token) {
    Spalte s;
    if (!token.isEmpty()) {
        const QChar zeichen = token.front();
        if (zeichen == u'^' || zeichen == u'>' || zeichen == u'<') {
            s.ausrichtung = zeichen == u'^'   ? Ausrichtung::Mitte
                            : zeichen == u'>' ? Ausrichtung::Rechts
                                              : Ausrichtung::Links;
            token = token.mid(1);
        }
    }
    // The number at the start: digits with an optional decimal point.
    qsizetype ende = 0;
    bool punkt = false;
    while (ende < token.size()) {
        const QChar c = token[ende];
        if (c.isDigit() && c.unicode() < 128) {
            ++ende;
        } else if (c == u'.' && !punkt) {
            punkt = true;
            ++ende;
        } else {
            break;
        }
    }
    bool ok = false;
    double wert = token.left(ende).toDouble(&ok);
    if (!ok)
        wert = 0; // "" or "."
    wert = std::min(wert, kGroessteBreiteMm);
    // nearbyint rounds halves to the even number in the default rounding mode.
    s.breiteMm = int(std::nearbyint(wert));
    return s;
}

Spaltenformat::Spaltenformat(const QString& text) : text_(text) {
    if (text.isEmpty())
        return;
    tokens_ = text.split(u'|');
    spalten_.reserve(tokens_.size());
    for (const QString& t : std::as_const(tokens_))
        spalten_.push_back(SpalteLesen(t));
}

int Spaltenformat::breiteMm() const {
    int summe = 0;
    for (const Spalte& s : spalten_)
        summe += s.breiteMm;
    return summe;
}

int Spaltenformat::spaltenAnfangMm(int xMm, int k) const {
    for (int i = 0; i < k && i < anzahl(); ++i)
        xMm += spalten_[size_t(i)].breiteMm;
    return xMm;
}

void Listendrucker::setSchrift(const platform::PrintFont& font) {
    font_ = font;
    job_.setFont(font_);
}

void Listendrucker::setGroesse(double punkte) {
    font_.size = punkte;
    job_.setFont(font_);
}

void Listendrucker::setFett(bool fett) {
    font_.bold = fett;
    job_.setFont(font_);
}

double Listendrucker::breite(const QString& text) {
    return job_.textWidthMm(text);
}

void Listendrucker::drucke(const QString& text) {
    const QStringList teile = zeilenTeile(text);
    for (qsizetype i = 0; i < teile.size(); ++i) {
        if (i > 0)
            zeilenende();
        const QString& teil = teile[i];
        if (teil.isEmpty())
            continue;
        job_.text(x_, y_, teil);
        x_ += job_.textWidthMm(teil);
    }
}

void Listendrucker::zeilenende() {
    x_ = 0;
    y_ += job_.textHeightMm();
}

void Listendrucker::druckeZeile(const QString& text) {
    drucke(text);
    zeilenende();
}

void Listendrucker::neueSeite() {
    job_.newPage();
}

QString TextEinpassen(Listendrucker& drucker, const QString& text, QStringView token) {
    return TextEinpassen(drucker, text, SpalteLesen(token));
}

QString TextEinpassen(Listendrucker& drucker, const QString& text, const Spalte& spalte) {
    const double breite = spalte.breiteMm;
    // The longest beginning of the text that fits: a text grows with every character it gains,
    // so the beginnings are searched by halving instead of one character at a time.
    QString t = text;
    if (!t.isEmpty() && drucker.breite(t) > breite + kToleranzMm) {
        qsizetype passt = 0, zuLang = t.size(); // a beginning of `passt` characters fits
        while (zuLang - passt > 1) {
            const qsizetype mitte = passt + (zuLang - passt) / 2;
            if (drucker.breite(t.first(mitte)) > breite + kToleranzMm)
                zuLang = mitte;
            else
                passt = mitte;
        }
        t.truncate(passt);
    }
    if (spalte.ausrichtung != Ausrichtung::Links && !t.isEmpty()) {
        // A font in which a blank has no width would never reach the column's width.
        const double leer = drucker.breite(QStringLiteral(" "));
        const double breiteText = drucker.breite(t);
        if (leer > 0 && breiteText < breite - kToleranzMm) {
            // The fewest steps (one blank in front, or one on each side) that reach the column's
            // width: estimated from the blank's width, then confirmed by measuring.
            const int jeSchritt = spalte.ausrichtung == Ausrichtung::Rechts ? 1 : 2;
            const auto mitSchritten = [&](qsizetype n) {
                const QString vorne(n, u' ');
                return spalte.ausrichtung == Ausrichtung::Rechts ? vorne + t : vorne + t + vorne;
            };
            qsizetype n = std::max<qsizetype>(
                1, qsizetype(std::ceil((breite - kToleranzMm - breiteText) / (leer * jeSchritt))));
            while (drucker.breite(mitSchritten(n)) < breite - kToleranzMm)
                ++n;
            while (n > 1 && drucker.breite(mitSchritten(n - 1)) >= breite - kToleranzMm)
                --n;
            t = mitSchritten(n);
        }
    }
    qsizetype ende = t.size();
    while (ende > 0 && t[ende - 1] == u' ')
        --ende;
    t.truncate(ende);
    return t;
}

namespace {

// A number wider than its column (a total of ten million in a column laid out for less) is never
// cut, which would print another amount: it is printed whole in the largest size of the current
// font, in tenths of a point, that leaves a blank of the row's font beside it inside its column, so
// that it never runs into the number of the column before or after it; aligned as the column says
// (the blank toward the neighbour it faces) and standing on the row's line. The font's size goes
// back after it. False for every other cell.
bool zahlVerkleinertDrucken(Listendrucker& drucker, const QString& zelle, const Spalte& spalte) {
    const QString zahl = zelle.trimmed();
    if (zahl.isEmpty() || !isNumeric(zahl) || drucker.breite(zahl) <= spalte.breiteMm + kToleranzMm)
        return false;
    const double groesse = drucker.schrift().size;
    const double zeile = drucker.job().textHeightMm();
    const double raum = std::max(0.0, spalte.breiteMm - drucker.breite(QStringLiteral(" ")));
    double kleiner = std::floor(groesse * raum / drucker.breite(zahl) * 10) / 10;
    drucker.setGroesse(kleiner);
    while (kleiner > 0.1 && drucker.breite(zahl) > raum + kToleranzMm) {
        kleiner -= 0.1;
        drucker.setGroesse(kleiner);
    }
    const double rest = std::max(0.0, spalte.breiteMm - drucker.breite(zahl));
    const double x = drucker.x(), y = drucker.y();
    drucker.setX(x + (spalte.ausrichtung == Ausrichtung::Rechts  ? rest
                      : spalte.ausrichtung == Ausrichtung::Mitte ? rest / 2
                                                                 : 0));
    drucker.setY(y + zeile - drucker.job().textHeightMm());
    drucker.drucke(zahl);
    drucker.setGroesse(groesse);
    drucker.setY(y);
    return true;
}

} // namespace

void ZeileDrucken(Listendrucker& drucker, int xMm, const Spaltenformat& format, const QString& zeile) {
    const QStringList zellen = zeile.split(u'|');
    double x = xMm;
    for (int k = 0; k < format.anzahl(); ++k) {
        drucker.setX(x);
        const QString zelle = k < zellen.size() ? zellen[k] : QString();
        const Spalte& spalte = format.spalten()[size_t(k)];
        if (!zahlVerkleinertDrucken(drucker, zelle, spalte))
            drucker.drucke(TextEinpassen(drucker, zelle, spalte));
        x += spalte.breiteMm;
    }
    if (drucker.y() >= kListeSeitenEndeMm - kToleranzMm) {
        drucker.neueSeite();
        drucker.setY(kListeSeitenAnfangMm);
    }
    drucker.zeilenende();
}

std::optional<platform::PrintChoice> Druckerdialog() {
    platform::PrintChoice wahl = platform::dialogs().printDialog(1);
    if (!wahl.accepted)
        return std::nullopt;
    wahl.copies = std::max(1, wahl.copies);
    return wahl;
}

QString Listendatum() {
    return platform::clock().now().date().toString(QStringLiteral("dd.MM.yyyy"));
}

QString Listenzeit() {
    return platform::clock().now().time().toString(QStringLiteral("hh:mm"));
}

void Summe::add(const QString& betrag) {
    summe_ = summe_ + zahlLesen(betrag).value_or(Decimal());
}

QString Summe::text() const {
    return betragText(summe_);
}

Listenabschnitt& Liste::abschnitt(const Spaltenformat& format, const QString& kopfzeile) {
    abschnitte.push_back({{}, format, kopfzeile, {}});
    return abschnitte.back();
}

namespace {

// Title lines and section headings: each text is a line of its own followed by an empty line.
void titelDrucken(Listendrucker& d, int xMm, const QString& titel) {
    for (const QString& teil : zeilenTeile(titel + u'\n')) {
        d.setX(xMm);
        d.druckeZeile(teil);
    }
}

// One copy from the title to the total row into a begun job.
void listeDrucken(platform::PrintJob& job, const Liste& liste) {
    Listendrucker d(job);
    platform::PrintFont titelSchrift;
    titelSchrift.family = QStringLiteral("Arial");
    titelSchrift.size = kListeTitelPunkt;
    titelSchrift.bold = true;
    d.setSchrift(titelSchrift);
    d.setY(kListeSeitenAnfangMm);
    for (const QString& titel : liste.titel)
        titelDrucken(d, liste.titelXMm, titel);
    d.setFett(false);

    for (const Listenabschnitt& a : liste.abschnitte) {
        if (!a.ueberschrift.isEmpty()) {
            d.setGroesse(kListeTitelPunkt);
            d.setFett(true);
            for (const QString& zeile : a.ueberschrift)
                titelDrucken(d, liste.titelXMm, zeile);
            d.setFett(false);
        }
        d.setFett(true);
        d.setGroesse(liste.zeilenPunkt);
        ZeileDrucken(d, liste.zeilenXMm, a.format, a.kopfzeile);
        d.setFett(false);
        d.abwaerts(kListeAbstandMm);
        for (const QString& zeile : a.zeilen)
            ZeileDrucken(d, liste.zeilenXMm, a.format, zeile);
    }

    if (liste.gesamt) {
        d.abwaerts(kListeAbstandMm);
        d.setGroesse(liste.zeilenPunkt);
        d.setFett(true);
        QStringList zellen{QStringLiteral("Gesamt:")};
        zellen << liste.gesamt->zellen;
        ZeileDrucken(d, liste.gesamt->xMm, liste.gesamt->format, zellen.join(u'|'));
        d.setFett(false);
    }
}

} // namespace

bool JobDrucken(platform::PrintJob& job, const QString& name,
                const std::function<void(platform::PrintJob& job)>& inhalt, QString& fehler) {
    if (!job.begin(name)) {
        fehler = QStringLiteral("Der Drucker konnte nicht geöffnet werden.");
        return false;
    }
    inhalt(job);
    if (!job.end()) {
        fehler = QStringLiteral("Der Druckauftrag konnte nicht abgeschlossen werden.");
        return false;
    }
    return true;
}

Listenergebnis Listendruck(const Liste& liste) {
    const std::optional<platform::PrintChoice> wahl = Druckerdialog();
    if (!wahl) {
        Listenergebnis e;
        e.art = Listenergebnis::Art::Abgebrochen;
        e.status = kDruckenAbgebrochen;
        return e;
    }
    return Listendruck(liste, *wahl);
}

Listenergebnis Listendruck(const Liste& liste, const platform::PrintChoice& wahl) {
    QString name = liste.dokumentName;
    if (name.isEmpty() && !liste.titel.isEmpty())
        name = zeilenTeile(liste.titel.front().trimmed()).value(0).trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Liste");

    return KopienDrucken(
        wahl,
        [&](platform::PrintJob& job, QString& fehler) {
            return JobDrucken(
                job, name, [&](platform::PrintJob& j) { listeDrucken(j, liste); }, fehler);
        },
        liste.fertigText, kDruckauftragNichtAngelegt);
}

Listenergebnis KopienDrucken(const platform::PrintChoice& wahl,
                             const std::function<bool(platform::PrintJob& job, QString& fehler)>& kopie,
                             const QString& fertigText, const QString& fehlerText) {
    Listenergebnis e;
    e.status = kDruckenAbgebrochen;
    if (!wahl.accepted)
        return e;
    platform::PrintChoice einzeln = wahl;
    einzeln.copies = 1;
    platform::Sanduhr sanduhr;
    for (int k = 1; k <= std::max(1, wahl.copies); ++k) {
        std::unique_ptr<platform::PrintJob> job = platform::printing().createJob(einzeln);
        QString fehler;
        if (!job || !kopie(*job, fehler)) {
            e.art = Listenergebnis::Art::Fehlgeschlagen;
            e.fehler = fehler.isEmpty() ? fehlerText : fehler;
            return e;
        }
        ++e.gedruckteKopien;
    }
    e.art = Listenergebnis::Art::Gedruckt;
    e.status = fertigText;
    return e;
}

} // namespace common
