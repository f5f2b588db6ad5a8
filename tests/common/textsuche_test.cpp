// The whole-line text search on stored bytes: lines found as the lower-cased decoded text finds
// them, for every byte of the code page, with every kind of line end.
#include "common/textsuche.h"

#include "platform/textfile.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

QStringList gefunden(QByteArrayView tabelle, const QString& text) {
    QStringList out;
    for (const QByteArrayView z : common::zeilenMitText(tabelle, text))
        out << platform::decode1252(z.toByteArray());
    return out;
}

std::string s(const QString& t) {
    return t.toStdString();
}

} // namespace

TEST(Textsuche, LinesEndAtEveryLineBreakAndComeOnce) {
    const QByteArray tabelle = "Alpha\r\n\r\nBETA alpha ALPHA\rgamma\n\xC4rger\r\nALPHA";
    const struct {
        const char* text;
        QStringList erwartet;
    } faelle[] = {
        {"alpha", {"Alpha", "BETA alpha ALPHA", "ALPHA"}}, // a line holding it twice comes once
        {"a", {"Alpha", "BETA alpha ALPHA", "gamma", "ALPHA"}},
        {"", {"Alpha", "BETA alpha ALPHA", "gamma", QString::fromUtf8("Ärger"), "ALPHA"}},
        {"ärger", {QString::fromUtf8("Ärger")}},
        {"AlPhA\rgamma", {}}, // no text spans a line end
        {"\n", {}},
        {"ha g", {}},
        {"alpha\r\n", {}},
        {"LPHA", {"Alpha", "BETA alpha ALPHA", "ALPHA"}}, // the last line ends with the table
        {"alphaz", {}},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(gefunden(tabelle, QString::fromUtf8(f.text)), f.erwartet) << f.text;

    // The lower-cased copy is kept from search to search: a shorter table after a longer one is
    // searched only as far as it goes.
    EXPECT_EQ(gefunden("xx\r\nzielwort", "zielwort"), QStringList{"zielwort"});
    EXPECT_EQ(gefunden("xx", "zielwort"), QStringList{});
    EXPECT_EQ(gefunden(QByteArrayView(), "a"), QStringList{});
}

// Every byte of the code page, in a line and in the search text, is found exactly when the
// decoded line lower-cased holds the text lower-cased (QString::toLower), also for texts the
// code page cannot hold or whose lower case is longer or lies outside the code page.
TEST(Textsuche, EveryByteAgreesWithTheLowerCasedDecodedLine) {
    QByteArray tabelle;
    for (int b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n')
            tabelle += "'" + QByteArray(1, char(b)) + "'\r\n";
    const QStringList zeilen = platform::splitCrLf(platform::decode1252(tabelle));
    QSet<QString> texte;
    for (const QString& z : zeilen) {
        const QString zeichen = z.mid(1, 1);
        texte << zeichen << zeichen.toUpper() << zeichen.toLower() << "'" + zeichen.toUpper() + "'";
    }
    // Outside the code page: the capital sharp s, the Kelvin and Angstrom signs (lower case in
    // it), the dotted capital I (two characters in lower case), Greek mu in both cases (the micro
    // sign's upper case), the long s, and a text of no code page character.
    for (const char* t :
         {"\u1E9E", "\u212A", "\u212B", "\u0130", "\u039C", "\u03BC", "\u017F", "\u0142", "SS"})
        texte << QString::fromUtf8(t);
    for (const QString& text : std::as_const(texte)) {
        QStringList erwartet;
        for (const QString& z : zeilen)
            if (!z.isEmpty() && z.toLower().contains(text.toLower()))
                erwartet << z;
        EXPECT_EQ(gefunden(tabelle, text), erwartet) << s(text);
        // Each character of the code page finds at least its own line.
        if (text.size() == 1 && platform::encode1252(text) != "?") {
            EXPECT_FALSE(erwartet.isEmpty()) << s(text);
        }
    }
}
