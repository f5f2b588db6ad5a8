#include "fernwartung/transferregeln.h"

#include "common/toolbase.h"
#include "fernwartung/dateiauswahl.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace fernwartung {

namespace {

QString endung(const QString& name) {
    return name.right(3).toLower();
}

// A number rounded to two decimals with a decimal comma and only the decimals it has.
QString zahlText(double v) {
    QString t = QString::number(std::round(v * 100.0) / 100.0, 'f', 2);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

QString mengeText(qint64 bytes, const QString& nachKB, const QString& nachMB) {
    if (bytes < 1000000)
        return FormatBetrag(zahlText(bytes / 1000.0)) + nachKB;
    return FormatBetrag(zahlText(bytes / 1000000.0)) + nachMB;
}

bool zahlLesen(const QByteArray& wort, qint64& wert) {
    if (wort.isEmpty() || wort.size() > 18)
        return false;
    for (char c : wort)
        if (c < '0' || c > '9')
            return false;
    wert = wort.toLongLong();
    return true;
}

// A regular file directly in the folder, found without regard to case; empty when there is none.
QString regulaereDatei(const QString& ordner, const QString& name) {
    if (!sichererName(name))
        return QString();
    const QString pfad = platform::findFile(ordner, name);
    const QFileInfo fi(pfad);
    if (!fi.exists() || fi.isSymLink() || !fi.isFile() || !fi.isReadable())
        return QString();
    return pfad;
}

} // namespace

bool istTextdatei(const QString& name) {
    const QString e = endung(name);
    return name.size() >= 3 && (e == QLatin1String("dbf") || e == QLatin1String("txt") ||
                                e == QLatin1String("tmp") || e == QLatin1String("grp"));
}

QString leitungsname(const QString& name) {
    QString n = name;
    return n.replace(QLatin1Char(' '), QLatin1Char('_'));
}

bool sichererName(const QString& name) {
    if (name.isEmpty() || name.startsWith(QLatin1Char('-')) || name.contains(QLatin1String("..")) ||
        name.toUtf8().size() > 255)
        return false;
    static const QString verboten = QStringLiteral("/\\:*?\"<>|");
    for (const QChar c : name)
        if (verboten.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7f ||
            c.category() == QChar::Other_Control)
            return false;
    return true;
}

bool ausfuehrbarerName(const QString& name) {
    static const QStringList programme{"exe", "com", "bat",     "cmd",      "msi", "scr", "pif", "vbs",
                                       "ps1", "sh",  "desktop", "appimage", "dll", "so",  "run"};
    const QString klein = name.toLower();
    for (const QString& e : programme)
        if (klein.endsWith(QLatin1Char('.') + e))
            return true;
    return false;
}

bool ausfuehrbarerInhalt(const QByteArray& anfang) {
    return anfang.startsWith("\x7f"
                             "ELF") ||
           anfang.startsWith("MZ") || anfang.startsWith("#!");
}

QStringList listeTeilen(const QString& liste) {
    return liste.split(QLatin1Char(','));
}

std::optional<Kopfzeile> kopfzeileLesen(const QByteArray& zeile) {
    // Words 1 to 7 end at a blank each (word 7 may end the line); the rest is the text.
    Kopfzeile k;
    QByteArray woerter[7];
    qsizetype pos = 0;
    for (int i = 0; i < 7; ++i) {
        const qsizetype blank = zeile.indexOf(' ', pos);
        if (blank < 0) {
            if (i < 6)
                return std::nullopt;
            woerter[i] = zeile.mid(pos);
            pos = zeile.size();
        } else {
            woerter[i] = zeile.mid(pos, blank - pos);
            pos = blank + 1;
        }
    }
    k.wort = QString::fromLatin1(woerter[0]);
    k.name = platform::decode1252(woerter[1]);
    if (!zahlLesen(woerter[2], k.nummer) || !zahlLesen(woerter[3], k.anzahl) ||
        !zahlLesen(woerter[4], k.feld5) || !zahlLesen(woerter[5], k.feld6) ||
        !zahlLesen(woerter[6], k.gesamt))
        return std::nullopt;
    k.text = zeile.mid(pos);
    return k;
}

QByteArray textzeile(const QString& name, qint64 nummer, qint64 anzahl, qint64 zeile, qint64 zeilen,
                     qint64 gesamt, const QByteArray& text) {
    QByteArray z = "SENDDATA " + platform::encode1252(leitungsname(name));
    for (qint64 n : {nummer, anzahl, zeile, zeilen, gesamt})
        z += ' ' + QByteArray::number(n);
    return z + ' ' + text + "\r\n";
}

QByteArray binaerkopf(const QString& kopfwort, const QString& name, qint64 nummer, qint64 anzahl,
                      qint64 groesse, qint64 gesamt) {
    QByteArray z = kopfwort.toLatin1() + ' ' + platform::encode1252(leitungsname(name));
    for (qint64 n : {nummer, anzahl, groesse, qint64(1), gesamt, qint64(1)})
        z += ' ' + QByteArray::number(n);
    return z + "\r\n";
}

QList<QByteArray> textzeilen(const QByteArray& inhalt) {
    if (inhalt.isEmpty())
        return {};
    QList<QByteArray> teile;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype ende = inhalt.indexOf("\r\n", pos);
        if (ende < 0) {
            teile << inhalt.mid(pos);
            return teile;
        }
        teile << inhalt.mid(pos, ende - pos);
        pos = ende + 2;
    }
}

std::optional<QString> kundenziel(const QString& name, const QString& datenordner,
                                  const QString& programmordner) {
    if (!sichererName(name) || ausfuehrbarerName(name))
        return std::nullopt;
    if (name.compare(QLatin1String("config.txt"), Qt::CaseInsensitive) == 0)
        return programmordner;
    return datenordner;
}

bool alteFassungBehalten(const QString& name) {
    return name.compare(QLatin1String("config.txt"), Qt::CaseInsensitive) == 0 ||
           endung(name) == QLatin1String("dbf");
}

QString alteFassungName(const QString& name) {
    return name + QStringLiteral(".bak");
}

QString configUmlenken(const QString& text, const QString& ordner) {
    QString neu;
    for (const QString& zeile : text.split(QStringLiteral("\r\n"))) {
        const QString kopf = zeile.left(6).toLower();
        if (kopf == QLatin1String("abpath"))
            neu += QStringLiteral("ABPath=") + ordner;
        else if (kopf == QLatin1String("rgpath"))
            neu += QStringLiteral("RGPath=") + ordner;
        else if (kopf == QLatin1String("dbpath"))
            neu += QStringLiteral("DBPath=") + ordner;
        else
            neu += zeile;
        neu += QStringLiteral("\r\n");
    }
    return neu;
}

const QStringList& anforderbareNamen() {
    static const QStringList namen = [] {
        QStringList n;
        for (const Dateiwahl& w : dateiwahlen())
            for (const QString& teil : w.eintrag.split(QLatin1Char(',')))
                if (!teil.startsWith(QLatin1Char('*')))
                    n << teil.toLower();
        return n;
    }();
    return namen;
}

Anforderung anforderungAufloesen(const QString& liste, const QString& datenordner,
                                 const QString& programmordner) {
    // The patterns leave their place empty and add the files they stand for at the end.
    QString erweitert = liste.trimmed();
    QStringList gefunden;
    const QFileInfoList dateien =
        QDir(datenordner).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& muster : {QStringLiteral("*.GRP"), QStringLiteral("*.TMP")}) {
        if (!erweitert.contains(muster))
            continue;
        erweitert.replace(muster, QString());
        const QString e = muster.right(3).toLower();
        for (const QFileInfo& fi : dateien)
            if (endung(fi.fileName()) == e) {
                erweitert += u',' + fi.fileName();
                gefunden << fi.fileName();
            }
    }
    Anforderung a;
    for (QString name : listeTeilen(erweitert)) {
        while (name.startsWith(QLatin1Char(' ')))
            name.remove(0, 1);
        Anforderungseintrag e;
        e.name = name;
        e.text = istTextdatei(name);
        const QString art = endung(name);
        const bool erlaubt = gefunden.contains(name) || anforderbareNamen().contains(name.toLower());
        if (!name.isEmpty() && erlaubt) {
            const QString ordner =
                (art == QLatin1String("txt") || art == QLatin1String("exe")) ? programmordner : datenordner;
            e.pfad = regulaereDatei(ordner, name);
            if (!e.pfad.isEmpty() && !e.text && QFileInfo(e.pfad).size() == 0)
                e.pfad.clear();
        }
        if (!e.pfad.isEmpty())
            a.gesamt += QFileInfo(e.pfad).size();
        a.eintraege.push_back(e);
    }
    return a;
}

std::optional<Fortschrittstexte> fortschrittstexte(qint64 uebertragen, qint64 gesamt, qint64 intervall) {
    if (intervall <= 0)
        return std::nullopt;
    Fortschrittstexte t;
    const double s = intervall / 2.0;
    QString speed;
    if (s < 1000)
        speed = zahlText(s) + QStringLiteral(" Bytes/s");
    else if (s <= 1000000)
        speed = zahlText(s / 1000.0) + QStringLiteral(" KB/s");
    else
        speed = zahlText(s / 1000000.0) + QStringLiteral(" MB/s");
    t.anzahl = QStringLiteral("Transfer: ") +
               mengeText(uebertragen, QStringLiteral(" KB/"), QStringLiteral(" MB/")) +
               mengeText(gesamt, QStringLiteral(" KB"), QStringLiteral(" MB")) +
               QStringLiteral(" - Speed: ") + speed;
    const double rest = (gesamt - uebertragen) / s;
    if (rest > 60) {
        const QString minuten =
            QString::number(rest / 60.0, 'f', 4).replace(QLatin1Char('.'), QLatin1Char(','));
        t.aktion =
            QStringLiteral("Geschätzte Restzeit: ") + FormatMinuten(minuten) + QStringLiteral(" Minuten.");
    } else if (rest >= 0) {
        const auto sekunden = static_cast<qint64>(std::round(rest * 100.0) / 100.0);
        t.aktion = QStringLiteral("Geschätzte Restzeit: ") + QString::number(sekunden) +
                   QStringLiteral(" Sekunden.");
    }
    return t;
}

} // namespace fernwartung
