#include "gruppen/gruppe.h"

#include "common/tabellen.h"
#include "common/toolbase.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <array>
#include <cstring>
#include <string.h>

namespace gruppen {

namespace {

// Texts up to this length are cut into all their pieces once; longer ones are searched directly.
constexpr int kKurz = 32;

QString ohneFuehrendeBlanks(QString s) {
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == QLatin1Char(' '))
        ++i;
    return s.mid(i);
}

Mitglied zeileAlsMitglied(QStringView zeile) {
    static constexpr std::array<int, 4> nummern{1, 2, 4, 5};
    std::array<QStringView, 4> f;
    common::feldAnsichten(zeile, nummern, f);
    return {f[0].toString(), f[1].toString(), f[2].toString(), f[3].toString()};
}

QString dekodiert(QByteArrayView bytes) {
    QString s;
    platform::decode1252Into(bytes, s);
    return s;
}

Mitglied zeileAlsMitglied(QByteArrayView zeile) {
    QString text;
    platform::decode1252Into(zeile, text);
    return zeileAlsMitglied(QStringView(text));
}

// A number as the table stores it; nothing when the code page cannot hold it (then no line
// carries it).
std::optional<QByteArray> gespeichert(const QString& text) {
    QByteArray b = platform::encode1252(text);
    if (platform::decode1252(b) != text)
        return std::nullopt;
    return b;
}

// Lower case byte by byte: for every byte of the code page the byte of its lower-case letter, as
// QString::toLower turns the decoded character. A byte whose lower case the code page cannot hold
// in one byte is marked; a line holding one is compared the slow way.
struct Kleinschrift {
    unsigned char klein[256];
    bool langsam[256];
    Kleinschrift() {
        for (int b = 0; b < 256; ++b) {
            const QByteArray ein(1, char(b));
            const QString zeichen = platform::decode1252(ein);
            const QString k = zeichen.toLower();
            const QByteArray aus = platform::encode1252(k);
            langsam[b] = false;
            klein[b] = static_cast<unsigned char>(b);
            if (k == zeichen)
                continue;
            if (k.size() == 1 && aus.size() == 1 && platform::decode1252(aus) == k)
                klein[b] = static_cast<unsigned char>(aus[0]);
            else
                langsam[b] = true;
        }
    }
    static const Kleinschrift& tabelle() {
        static const Kleinschrift t;
        return t;
    }
};

} // namespace

Gruppendatei gruppeLesen(const QString& text) {
    Gruppendatei g;
    for (QString zeile : platform::splitCrLf(text)) {
        zeile.replace(QLatin1Char('='), QLatin1Char(' '));
        const QString schluessel = GetWord(zeile, 1);
        const QString wert = GetWord(zeile, 2);
        using Art = Einstellung::Art;
        if (schluessel == QLatin1String("Serienbrief"))
            g.einstellungen.push_back({Art::Serienbrief, wert});
        else if (schluessel == QLatin1String("SerienEmail"))
            g.einstellungen.push_back({Art::SerienEmail, wert});
        else if (schluessel == QLatin1String("Vorlage"))
            g.einstellungen.push_back({Art::Vorlage, ohneFuehrendeBlanks(GetWordsFrom(zeile, 2))});
        else if (!wert.isEmpty())
            g.nummern << wert;
    }
    return g;
}

QString gruppeText(bool serienbrief, bool serienEmail, const QString& vorlage, const QStringList& nummern) {
    QString t;
    t += QStringLiteral("Serienbrief=") + (serienbrief ? QLatin1Char('1') : QLatin1Char('0')) +
         QStringLiteral("\r\n");
    t += QStringLiteral("SerienEmail=") + (serienEmail ? QLatin1Char('1') : QLatin1Char('0')) +
         QStringLiteral("\r\n");
    t += QStringLiteral("Vorlage=") + vorlage + QStringLiteral("\r\n");
    for (const QString& nr : nummern)
        t += QStringLiteral("KdNr=") + nr + QStringLiteral("\r\n");
    return t;
}

QString mitGruppenendung(const QString& pfad) {
    if (pfad.size() >= 4 && pfad.at(pfad.size() - 4) == QLatin1Char('.'))
        return pfad.left(pfad.size() - 4) + QStringLiteral(".grp");
    return pfad + QStringLiteral(".grp");
}

QStringList gruppenDateien(const QString& ordner) {
    QStringList namen;
    const QFileInfoList eintraege =
        QDir(ordner).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& fi : eintraege)
        if (fi.fileName().right(3).toLower() == QLatin1String("grp"))
            namen << fi.fileName();
    return namen;
}

QHash<QString, QList<qsizetype>> zeilenJeNummer(const QList<QStringView>& tabelle,
                                                const QStringList& nummern) {
    QHash<QString, QList<qsizetype>> zeilen;
    for (const QString& nr : nummern)
        if (!nr.isEmpty())
            zeilen.insert(nr, {});
    for (qsizetype i = 0; i < tabelle.size(); ++i) {
        if (tabelle[i].isEmpty())
            continue;
        const auto it = zeilen.find(common::feldAnsicht(tabelle[i], 1).toString());
        if (it != zeilen.end())
            it->append(i);
    }
    return zeilen;
}

std::vector<Mitglied> mitgliederSuchen(const QList<QStringView>& tabelle, const QStringList& nummern) {
    const QHash<QString, QList<qsizetype>> zeilen = zeilenJeNummer(tabelle, nummern);
    std::vector<Mitglied> out;
    for (const QString& nr : nummern) {
        const auto it = zeilen.constFind(nr);
        if (it == zeilen.constEnd())
            continue;
        for (qsizetype i : *it)
            out.push_back(zeileAlsMitglied(tabelle[i]));
    }
    return out;
}

std::vector<Mitglied> mitgliederSuchen(QByteArrayView tabelle, const QStringList& nummern) {
    QHash<QByteArray, QList<qsizetype>> zeilen;
    for (const QString& nr : nummern)
        if (!nr.isEmpty())
            if (const auto b = gespeichert(nr))
                zeilen.insert(*b, {});
    const QList<QByteArrayView> alle = platform::splitCrLfViews(tabelle);
    static constexpr std::array<int, 1> eins{1};
    std::array<QByteArrayView, 1> feld;
    for (qsizetype i = 0; i < alle.size(); ++i) {
        if (alle[i].isEmpty())
            continue;
        common::feldAnsichten(alle[i], eins, feld);
        const auto it = zeilen.find(QByteArray::fromRawData(feld[0].data(), feld[0].size()));
        if (it != zeilen.end())
            it->append(i);
    }
    std::vector<Mitglied> out;
    for (const QString& nr : nummern) {
        const auto b = nr.isEmpty() ? std::nullopt : gespeichert(nr);
        if (!b)
            continue;
        for (qsizetype i : zeilen.value(*b))
            out.push_back(zeileAlsMitglied(alle[i]));
    }
    return out;
}

Ladeergebnis gruppeLaden(const QString& pfad, const QString& dbPath) {
    Ladeergebnis r;
    const platform::TextRead datei = platform::readTextFile(pfad);
    if (!datei.ok()) {
        r.fehler =
            QStringLiteral("Die Gruppendatei %1 kann nicht gelesen werden.").arg(QFileInfo(pfad).fileName());
        return r;
    }
    r.datei = gruppeLesen(datei.text);
    if (r.datei.nummern.isEmpty())
        return r;
    QByteArray kunden;
    const platform::ReadStatus status =
        platform::readFileBytes(platform::findFile(dbPath, tabellen::Kunden), kunden);
    if (status == platform::ReadStatus::Unreadable) {
        r.fehler = QStringLiteral("Die Kundendatenbank %1 kann nicht gelesen werden. Die Gruppe wurde nicht "
                                  "geladen.")
                       .arg(tabellen::Kunden);
        return r;
    }
    r.mitglieder = mitgliederSuchen(QByteArrayView(kunden), r.datei.nummern);
    return r;
}

QString gruppeSpeichern(const QString& pfad, bool serienbrief, bool serienEmail, const QString& vorlage,
                        const QStringList& nummern) {
    const QString name = QFileInfo(pfad).fileName();
    // A path the code page cannot hold would come back as another path.
    if (platform::decode1252(platform::encode1252(vorlage)) != vorlage)
        return QStringLiteral(
                   "Der Pfad der Vorlage enthält Zeichen, die in der Gruppendatei nicht gespeichert "
                   "werden können.\nDie Gruppe %1 wurde nicht gespeichert.")
            .arg(name);
    if (!platform::writeTextFile(pfad, gruppeText(serienbrief, serienEmail, vorlage, nummern)))
        return QStringLiteral("Die Gruppe %1 konnte nicht gespeichert werden.").arg(name);
    return QString();
}

Enthaltentest::Enthaltentest(const QStringList& texte) {
    for (const QString& t : texte) {
        if (t.isEmpty())
            continue;
        nichtLeer_ = true;
        (t.size() > kKurz ? lange_ : kurze_) << t;
    }
}

bool Enthaltentest::enthalten(QStringView nummer) const {
    if (nummer.isEmpty())
        return nichtLeer_;
    if (nummer.size() <= kKurz) {
        auto it = teile_.find(nummer.size());
        if (it == teile_.end()) {
            QSet<QString> teile;
            for (const QString& t : kurze_)
                for (qsizetype a = 0; a + nummer.size() <= t.size(); ++a)
                    teile.insert(t.mid(a, nummer.size()));
            it = teile_.insert(nummer.size(), std::move(teile));
        }
        if (it->contains(nummer.toString()))
            return true;
    }
    for (const QString& t : lange_)
        if (t.contains(nummer))
            return true;
    return false;
}

Teiltexttest::Teiltexttest(const QStringList& texte) {
    for (const QString& t : texte) {
        if (t.isEmpty()) {
            leer_ = true;
            continue;
        }
        texte_.insert(t);
        laengster_ = std::max(laengster_, int(t.size()));
    }
}

bool Teiltexttest::enthaeltEinen(QStringView text) const {
    if (text.isEmpty())
        return false;
    if (leer_)
        return true;
    if (text.size() > kKurz) {
        for (const QString& t : texte_)
            if (text.contains(t))
                return true;
        return false;
    }
    for (qsizetype a = 0; a < text.size(); ++a)
        for (qsizetype n = 1; n <= laengster_ && a + n <= text.size(); ++n)
            if (texte_.contains(text.mid(a, n).toString()))
                return true;
    return false;
}

std::vector<Mitglied> sucheMitglieder(QStringView tabelle, const QString& suchtext,
                                      const QStringList& ausgewaehlt) {
    const QString klein = suchtext.toLower();
    const Enthaltentest schonGewaehlt(ausgewaehlt);
    std::vector<Mitglied> out;
    const QList<QStringView> zeilen = platform::splitCrLfViews(tabelle);
    // The table lower-cased once; where that changes a length the lines are lower-cased one by one.
    const QString tabelleKlein = tabelle.toString().toLower();
    const bool gleichLang = tabelleKlein.size() == tabelle.size();
    const QList<QStringView> zeilenKlein =
        gleichLang ? platform::splitCrLfViews(tabelleKlein) : QList<QStringView>();
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        const QStringView z = zeilen[i];
        if (z.isEmpty())
            continue;
        const bool treffer = gleichLang && zeilenKlein.size() == zeilen.size()
                                 ? zeilenKlein[i].contains(klein)
                                 : z.toString().toLower().contains(klein);
        if (!treffer || schonGewaehlt.enthalten(common::feldAnsicht(z, 1)))
            continue;
        out.push_back(zeileAlsMitglied(z));
    }
    return out;
}

std::vector<Mitglied> sucheMitglieder(QByteArrayView tabelle, const QString& suchtext,
                                      const QStringList& ausgewaehlt) {
    const Kleinschrift& ks = Kleinschrift::tabelle();
    const QString klein = suchtext.toLower();
    const std::optional<QByteArray> kleinBytes = gespeichert(klein);
    const QList<QByteArrayView> zeilen = platform::splitCrLfViews(tabelle);
    // The whole table lower-cased once into a buffer kept from search to search: ASCII in a pass
    // the compiler can widen, the other bytes through the table.
    static thread_local QByteArray klein8;
    klein8.resize(tabelle.size());
    const auto* quelle = reinterpret_cast<const unsigned char*>(tabelle.data());
    auto* ziel = reinterpret_cast<unsigned char*>(klein8.data());
    const qsizetype n = tabelle.size();
    bool langsam = !kleinBytes;
    const auto einzeln = [&](qsizetype i) {
        const unsigned char c = quelle[i];
        if (c & 0x80) {
            langsam = langsam || ks.langsam[c];
            ziel[i] = ks.klein[c];
        } else {
            ziel[i] = static_cast<unsigned char>(c + (static_cast<unsigned char>(c - 'A') < 26u ? 32 : 0));
        }
    };
    // Eight bytes at a time: ASCII capitals get their 0x20 in one step, words with a byte beyond
    // ASCII go byte by byte.
    constexpr quint64 kHoch = 0x8080808080808080ull;
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 wort;
        std::memcpy(&wort, quelle + i, 8);
        if (wort & kHoch) {
            for (qsizetype k = i; k < i + 8; ++k)
                einzeln(k);
            continue;
        }
        const quint64 ueberZ = wort + 0x2525252525252525ull; // high bit set for bytes > 'Z'
        const quint64 abA = wort + 0x3F3F3F3F3F3F3F3Full;    // high bit set for bytes >= 'A'
        wort |= ((abA ^ ueberZ) & kHoch) >> 2;
        std::memcpy(ziel + i, &wort, 8);
    }
    for (; i < n; ++i)
        einzeln(i);
    // Which lines hold the text: every line for an empty text, else the lines of its matches.
    std::vector<bool> treffer(size_t(zeilen.size()), false);
    if (langsam) {
        QString text;
        for (qsizetype i = 0; i < zeilen.size(); ++i) {
            platform::decode1252Into(zeilen[i], text);
            treffer[size_t(i)] = text.toLower().contains(klein);
        }
    } else if (kleinBytes->isEmpty()) {
        std::fill(treffer.begin(), treffer.end(), true);
    } else {
        const char* anfang = klein8.constData();
        const QByteArray& nadel = *kleinBytes;
        qsizetype zeile = 0;
        for (qsizetype pos = 0; pos + nadel.size() <= n;) {
            const void* f = memmem(anfang + pos, size_t(n - pos), nadel.constData(), size_t(nadel.size()));
            if (!f)
                break;
            const qsizetype fund = static_cast<const char*>(f) - anfang;
            // A match never spans a line end: the text holds none.
            while (zeile + 1 < zeilen.size() && zeilen[zeile + 1].data() - tabelle.data() <= fund)
                ++zeile;
            treffer[size_t(zeile)] = true;
            // The rest of this line needs no second look.
            pos = zeilen[zeile].data() - tabelle.data() + zeilen[zeile].size();
            if (pos <= fund)
                pos = fund + 1;
        }
    }
    const Enthaltentest schonGewaehlt(ausgewaehlt);
    std::vector<Mitglied> out;
    static constexpr std::array<int, 4> spalten{1, 2, 4, 5};
    std::array<QByteArrayView, 4> f;
    QString nummer;
    for (qsizetype k = 0; k < zeilen.size(); ++k) {
        const QByteArrayView z = zeilen[k];
        if (z.isEmpty() || !treffer[size_t(k)])
            continue;
        common::feldAnsichten(z, spalten, f);
        platform::decode1252Into(f[0], nummer);
        if (!schonGewaehlt.enthalten(nummer))
            out.push_back({nummer, dekodiert(f[1]), dekodiert(f[2]), dekodiert(f[3])});
    }
    return out;
}

} // namespace gruppen
