// The line protocol's building blocks: line reader, message texts, identification, key, log rule.
#include "fernwartung/supportprotokoll.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace fernwartung;

namespace {

QStringList alleZeilen(Zeilenleser& l) {
    QStringList z;
    while (auto zeile = l.naechsteZeile())
        z << QString::fromLatin1(*zeile);
    return z;
}

TEST(Zeilenleser, SetztZeilenUeberAnkuenfteZusammen) {
    Zeilenleser l;
    l.anfuegen("CONNECTED 1.2.3.4\r\nSUPPP");
    EXPECT_EQ(alleZeilen(l), QStringList{"CONNECTED 1.2.3.4"});
    // CR and LF in different arrivals still end the line.
    l.anfuegen("ORTKEY?\r");
    EXPECT_TRUE(alleZeilen(l).isEmpty());
    l.anfuegen("\nMSG a\r\n\r\nPING\r\n");
    EXPECT_EQ(alleZeilen(l), (QStringList{"SUPPPORTKEY?", "MSG a", "", "PING"}));
    EXPECT_EQ(l.gepuffert(), 0);
}

TEST(Zeilenleser, EineZeileUeberDerGrenzeIstEinUeberlauf) {
    // Without a line end ...
    Zeilenleser endlos(16);
    endlos.anfuegen("PING\r\n");
    for (int i = 0; i < 5; ++i)
        endlos.anfuegen("xxxxx");
    EXPECT_EQ(alleZeilen(endlos), QStringList{"PING"});
    EXPECT_TRUE(endlos.ueberlauf());
    EXPECT_EQ(endlos.gepuffert(), 0);
    endlos.anfuegen("\r\nPING\r\n");
    EXPECT_TRUE(alleZeilen(endlos).isEmpty());

    // ... and with one, arriving whole.
    Zeilenleser lang(16);
    lang.anfuegen("PING\r\n" + QByteArray(17, 'x') + "\r\nPONG\r\n");
    EXPECT_EQ(alleZeilen(lang), QStringList{"PING"});
    EXPECT_TRUE(lang.ueberlauf());

    // A line of exactly the limit is fine.
    Zeilenleser genau(16);
    genau.anfuegen(QByteArray(16, 'y') + "\r\n");
    EXPECT_EQ(alleZeilen(genau), QStringList{QString(16, u'y')});
    EXPECT_FALSE(genau.ueberlauf());
}

TEST(Zeilenleser, RohdatenNachEinerZeile) {
    Zeilenleser l;
    l.anfuegen("SENDDATA a.bmp 1 0 5 1 5 1\r\n\x01\x02\r\n\x03OK\r\n");
    EXPECT_EQ(QString::fromLatin1(*l.naechsteZeile()), "SENDDATA a.bmp 1 0 5 1 5 1");
    EXPECT_EQ(l.rohNehmen(5), QByteArray("\x01\x02\r\n\x03"));
    EXPECT_EQ(alleZeilen(l), QStringList{"OK"});
}

// Many lines and one long line trickling in byte by byte cost the reader about their length:
// each arrival is searched from where the last search ended (a CR at the end again, as its LF may
// follow), and bytes already held are moved only when the part handed out is the larger half.
TEST(Zeilenleser, JedesByteWirdEtwaEinmalDurchsucht) {
    const qsizetype grenze = 4096;
    Zeilenleser l(grenze);
    QByteArray alles;
    for (int i = 0; i < 200; ++i)
        alles += "PING\r\n";
    alles += QByteArray(grenze, 'X') + "\r\nPONG\r";
    QStringList zeilen;
    for (const char c : alles) {
        l.anfuegen(QByteArray(1, c));
        zeilen += alleZeilen(l);
    }
    l.anfuegen("\n");
    zeilen += alleZeilen(l);
    ASSERT_EQ(zeilen.size(), 202);
    EXPECT_EQ(zeilen[200], QString(grenze, u'X'));
    EXPECT_EQ(zeilen[201], "PONG");
    EXPECT_LT(l.arbeit(), 3 * alles.size());
    EXPECT_GE(l.arbeit(), alles.size());
}

TEST(Supportprotokoll, ZeilenUndChatText) {
    EXPECT_EQ(zeileKodieren(QStringLiteral("MSG Grüße")), QByteArray("MSG Gr\xfc\xdf"
                                                                     "e\r\n"));
    EXPECT_EQ(zeileDekodieren(QByteArray("MSG Gr\xfc\xdf"
                                         "e")),
              QStringLiteral("MSG Grüße"));
    EXPECT_EQ(ohneZeilenende(wort::MakeBackup), QByteArray("MakeBackup!"));
    struct Fall {
        QString zeile, befehl, chat;
    };
    for (const Fall& f : {Fall{"MSG Hallo  Welt ", "MSG", "Hallo  Welt "}, Fall{"MSG    x", "MSG", "x"},
                          Fall{"MSG   ", "MSG", ""}, Fall{"MSG", "MSG", ""}, Fall{" MSG a", "", "MSG a"}}) {
        EXPECT_EQ(befehlswort(f.zeile), f.befehl) << f.zeile.toStdString();
        EXPECT_EQ(chatText(f.zeile), f.chat) << f.zeile.toStdString();
    }
}

TEST(Supportprotokoll, IdentZeileHinUndZurueck) {
    const QString z = identZeile("PC-Kasse", "192.168.1.20", "1.0.0", "4711");
    EXPECT_EQ(z, "IDENT 'PC-Kasse','192.168.1.20',' 1.0.0','4711");
    const Ident i = identLesen(z);
    EXPECT_EQ(i.rechnername, "PC-Kasse");
    EXPECT_EQ(i.adresse, "192.168.1.20");
    EXPECT_EQ(i.version, " 1.0.0");
    EXPECT_EQ(i.key, "4711");
    // "IDENT" is taken out wherever it stands, also from the name.
    EXPECT_EQ(identLesen(identZeile("IDENTPC", "1.1.1.1", "1.0.0", "1")).rechnername, "PC");
}

TEST(Supportprotokoll, SupportKeyHatEinsBisSechsZiffernUndWiederholtSichNicht) {
    const QRegularExpression form(QRegularExpression::anchoredPattern(QStringLiteral("[1-9][0-9]{0,5}")));
    QSet<QString> keys;
    for (int i = 0; i < 200; ++i) {
        const QString k = supportKeyErzeugen();
        EXPECT_TRUE(form.match(k).hasMatch()) << k.toStdString();
        keys.insert(k);
    }
    EXPECT_GT(keys.size(), 150);
}

TEST(Supportprotokoll, KeyVergleich) {
    EXPECT_TRUE(keyPasst("4711", "4711"));
    EXPECT_FALSE(keyPasst("4711 ", "4711"));
    EXPECT_FALSE(keyPasst("", "4711"));
    // Without a key of the server nothing opens, also not the empty key.
    EXPECT_FALSE(keyPasst("", ""));
}

TEST(Supportprotokoll, EinLangerTextDerGegenseiteWirdGekuerztGezeigt) {
    const QString genau(MaxAnzeigeZeichen, u'x');
    EXPECT_EQ(gekuerzt(genau), genau);
    EXPECT_EQ(gekuerzt(genau + u'y'), genau + "… (201 Zeichen)");
    EXPECT_EQ(gekuerzt(QString(MaxZeilenLaenge, u'x')), genau + "… (1048576 Zeichen)");
    // A chat text is whole as far as the chat input holds it, and beyond that shortened alike.
    const QString chat(MaxChatZeichen, u'c');
    EXPECT_EQ(gekuerzt(chat, MaxChatZeichen), chat);
    EXPECT_EQ(gekuerzt(chat + u'c', MaxChatZeichen), QString(200, u'c') + "… (32768 Zeichen)");
}

TEST(Supportprotokoll, LogRegelKuerztErstUeber50000Zeichen) {
    const QString genau(50000, u'a');
    EXPECT_EQ(logAnfuegen(genau, "x").size(), 50003);
    QString mehr(50000, u'a');
    mehr += u'b';
    const QString gekuerzt = logAnfuegen(mehr, "x");
    EXPECT_EQ(gekuerzt.size(), 19003);
    EXPECT_TRUE(gekuerzt.startsWith(QString(18999, u'a') + u'b'));
    EXPECT_EQ(logAnfuegen("", "x"), "\r\nx");
    EXPECT_EQ(logAnfuegenOhneKuerzen(mehr, "x").size(), 50004);
}

} // namespace
