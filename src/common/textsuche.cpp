#include "common/textsuche.h"

#include "platform/textfile.h"

#include <QByteArray>
#include <cstring>
#include <string.h>

namespace common {

namespace {

// Lower case byte by byte: for every byte of the code page the byte of its lower-case letter, as
// QString::toLower turns the decoded character. A byte whose lower case the code page cannot hold
// in one byte is marked; a table holding one is compared the slow way.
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

bool zeilenende(char c) {
    return c == '\r' || c == '\n';
}

} // namespace

// ASCII in a pass the compiler can widen, the other bytes through the table.
bool kleinSchreiben(QByteArrayView bytes, QByteArray& ziel) {
    const Kleinschrift& ks = Kleinschrift::tabelle();
    ziel.resize(bytes.size());
    const auto* quelle = reinterpret_cast<const unsigned char*>(bytes.data());
    auto* aus = reinterpret_cast<unsigned char*>(ziel.data());
    const qsizetype n = bytes.size();
    bool einByte = true;
    const auto einzeln = [&](qsizetype i) {
        const unsigned char c = quelle[i];
        if (c & 0x80) {
            einByte = einByte && !ks.langsam[c];
            aus[i] = ks.klein[c];
        } else {
            aus[i] = static_cast<unsigned char>(c + (static_cast<unsigned char>(c - 'A') < 26u ? 32 : 0));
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
        std::memcpy(aus + i, &wort, 8);
    }
    for (; i < n; ++i)
        einzeln(i);
    return einByte;
}

bool enthaeltKlein(QStringView zeile, const QString& klein) {
    return zeile.toString().toLower().contains(klein);
}

QList<QByteArrayView> zeilenMitText(QByteArrayView tabelle, const QString& suchtext) {
    QList<QByteArrayView> treffer;
    const QString klein = suchtext.toLower();
    // No line holds a line end.
    if (klein.contains(QLatin1Char('\r')) || klein.contains(QLatin1Char('\n')))
        return treffer;
    if (klein.isEmpty()) {
        for (const QByteArrayView z : platform::splitCrLfViews(tabelle))
            if (!z.isEmpty())
                treffer.append(z);
        return treffer;
    }
    const QByteArray nadel = platform::encode1252(klein);
    // The table lower-cased into a buffer kept from search to search.
    static thread_local QByteArray klein8;
    if (platform::decode1252(nadel) != klein || !kleinSchreiben(tabelle, klein8)) {
        QString text;
        for (const QByteArrayView z : platform::splitCrLfViews(tabelle)) {
            platform::decode1252Into(z, text);
            if (!z.isEmpty() && enthaeltKlein(text, klein))
                treffer.append(z);
        }
        return treffer;
    }
    // Each match found in the lower-cased copy names its line in the table; the search goes on
    // after that line, so every line comes once. The text holds no line end, so a match lies
    // within one line.
    const char* const anfang = klein8.constData();
    const qsizetype n = klein8.size();
    for (qsizetype pos = 0; pos + nadel.size() <= n;) {
        const void* f = memmem(anfang + pos, size_t(n - pos), nadel.constData(), size_t(nadel.size()));
        if (!f)
            break;
        qsizetype von = static_cast<const char*>(f) - anfang;
        qsizetype bis = von + nadel.size();
        while (von > 0 && !zeilenende(anfang[von - 1]))
            --von;
        while (bis < n && !zeilenende(anfang[bis]))
            ++bis;
        treffer.append(tabelle.sliced(von, bis - von));
        pos = bis;
    }
    return treffer;
}

} // namespace common
