/*
 * Checks how the mail service hands a message to the desktop: by starting xdg-email with the
 * message as arguments, or by opening a mailto: address where that program is not found. The shell
 * behind the service is a recording one, so a test first sets what the shell finds and returns,
 * then calls compose, then reads what was started or opened. The address check at the end is a
 * plain table and needs no fixture.
 */
#include "platform/mail.h"
#include "support/fixture.h"
#include "support/recording_mail.h"
#include "support/recording_shell.h"

using namespace platform;

namespace {

// The real mail service, talking to the recording shell.
class MailTest : public testsupport::BelegwerkTest {
protected:
    // The service is installed after the base set-up, so the tests run against makeQtMail()
    // whatever the base prepares.
    void SetUp() override {
        BelegwerkTest::SetUp();
        setMail(makeQtMail());
    }
    testsupport::RecordingShell& shell() { return testsupport::recordingShell(); }

    // Two recipients show how a repeated field is passed on; the umlauts, the ampersand and the
    // line break are what a mailto: address has to encode.
    static MailMessage sample() {
        MailMessage m;
        m.to = QStringList{"info@mueller.de", "buero@mueller.de"};
        m.cc = QStringList{"chef@firma.de"};
        m.bcc = QStringList{"archiv@firma.de"};
        m.subject = QStringLiteral("Rechnung für Müller & Söhne");
        m.body = QStringLiteral("Sehr geehrte Damen und Herren,\nanbei die Rechnung.");
        return m;
    }
};

} // namespace

// The whole list is compared, so order and repetition count: two recipients give --to twice.
// Spaces, "&" and the line break stay as they are, because each value is a list element of its
// own.
TEST_F(MailTest, HandsTheMessageToXdgEmailAsArguments) {
    shell().setProgram("xdg-email", "/usr/bin/xdg-email");
    MailMessage m = sample();
    m.attachments = QStringList{"/tmp/Rechnung 2026-0001.pdf"};

    EXPECT_TRUE(mail().compose(m));
    ASSERT_EQ(shell().started().size(), 1u);
    EXPECT_EQ(shell().started()[0].program, "/usr/bin/xdg-email");
    EXPECT_EQ(
        shell().started()[0].args,
        (QStringList{"--utf8", "--to", "info@mueller.de", "--to", "buero@mueller.de", "--cc", "chef@firma.de",
                     "--bcc", "archiv@firma.de", "--subject", "Rechnung für Müller & Söhne", "--body",
                     "Sehr geehrte Damen und Herren,\nanbei die Rechnung.", "--attach",
                     "/tmp/Rechnung 2026-0001.pdf"}));
    EXPECT_TRUE(shell().opened().isEmpty());

    // A program that cannot be started makes compose fail, even though it was found.
    shell().setStartResult(false);
    EXPECT_FALSE(mail().compose(m));
}

// A successful start alone is not enough: if the program ends during the wait, its exit code
// decides. Empty subject, body and attachments add no options, so the list holds addresses only.
TEST_F(MailTest, AnXdgEmailThatEndsWithAnErrorIsAFailedHandOver) {
    shell().setProgram("xdg-email", "/usr/bin/xdg-email");
    MailMessage m;
    m.to = QStringList{"-info@mueller.de"};
    m.cc = QStringList{"-chef@firma.de"};
    // Still running after the wait: the mail program has the message.
    EXPECT_TRUE(mail().compose(m));
    // Every address is the value of an option, also one that begins with "-".
    EXPECT_EQ(shell().started().back().args,
              (QStringList{"--utf8", "--to", "-info@mueller.de", "--cc", "-chef@firma.de"}));

    shell().setWatchedResult({true, true, 0, {}}); // ended at once, fine
    EXPECT_TRUE(mail().compose(m));
    // The third value is the exit code: 0 above passes, 1 and 3 fail.
    shell().setWatchedResult({true, true, 1, "xdg-email: unexpected option '-info@mueller.de'"});
    EXPECT_FALSE(mail().compose(m));
    shell().setWatchedResult({true, true, 3, "xdg-email: no method available"});
    EXPECT_FALSE(mail().compose(m));
}

// No program is set here, so the mailto: route is taken. "ü" becomes its two UTF-8 bytes, %C3%BC;
// "&" becomes %26, since a bare one would begin the next field; "\n" becomes %0D%0A. The comma
// between recipients stays bare as separator, while the one in the body becomes %2C.
TEST_F(MailTest, WithoutXdgEmailOpensAPercentEncodedMailtoAddress) {
    EXPECT_TRUE(mail().compose(sample()));
    EXPECT_TRUE(shell().started().empty());
    ASSERT_EQ(shell().opened().size(), 1);
    EXPECT_EQ(shell().opened()[0],
              "mailto:info@mueller.de,buero@mueller.de"
              "?cc=chef@firma.de&bcc=archiv@firma.de"
              "&subject=Rechnung%20f%C3%BCr%20M%C3%BCller%20%26%20S%C3%B6hne"
              "&body=Sehr%20geehrte%20Damen%20und%20Herren%2C%0D%0Aanbei%20die%20Rechnung.");

    // Without further fields the address ends after the recipient, with no "?" left over.
    MailMessage onlyTo;
    onlyTo.to = QStringList{"a@b.de"};
    EXPECT_TRUE(mail().compose(onlyTo));
    EXPECT_EQ(shell().opened().last(), "mailto:a@b.de");

    shell().setOpenResult(false);
    EXPECT_FALSE(mail().compose(onlyTo));
}

// xdg-email without a mail program opens a browser or nothing and says nothing: no hand-over is
// tried where the desktop names no program for mailto:, unless $MAILER names one.
TEST_F(MailTest, WithoutAMailProgramNothingIsStartedAndTheReasonSaysSo) {
    shell().setProgram("xdg-email", "/usr/bin/xdg-email");
    shell().setDefaultApplication("x-scheme-handler/mailto", "");
    // A MAILER set on the machine running the test would count as a mail program and let compose
    // succeed.
    const QByteArray mailer = qgetenv("MAILER");
    qunsetenv("MAILER");
    for (const bool mitXdgEmail : {true, false}) {
        shell().setProgram("xdg-email", mitXdgEmail ? "/usr/bin/xdg-email" : "");
        const OpenResult r = mail().compose(sample());
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.reason,
                  "Auf diesem Rechner ist kein E-Mail-Programm für E-Mails (mailto:) eingerichtet.");
    }
    EXPECT_TRUE(shell().started().empty());
    EXPECT_TRUE(shell().opened().isEmpty());
    // The reason in this message comes from a further compose call, made with xdg-email absent as
    // the last round of the loop left it.
    EXPECT_EQ(mailNichtUebergebenMeldung("Die E-Mail an info@mueller.de", mail().compose(sample())),
              "Die E-Mail an info@mueller.de konnte nicht an das E-Mail-Programm übergeben werden:\n"
              "Auf diesem Rechner ist kein E-Mail-Programm für E-Mails (mailto:) eingerichtet.\n\n"
              "Bitte installieren Sie ein E-Mail-Programm (z. B. Thunderbird) und richten Sie es als "
              "Standardprogramm für E-Mails ein.");

    qputenv("MAILER", "/usr/bin/mutt");
    shell().setProgram("xdg-email", "/usr/bin/xdg-email");
    EXPECT_TRUE(mail().compose(sample()).ok);
    EXPECT_EQ(shell().started().size(), 1u);
    // The variable belongs to the whole process, so later tests would see a change. A null value
    // means it was not set before, which differs from set but empty.
    if (mailer.isNull())
        qunsetenv("MAILER");
    else
        qputenv("MAILER", mailer);
}

TEST_F(MailTest, RefusesWhatCannotBeSentAsGiven) {
    // An address that is none never reaches another program.
    MailMessage bad = sample();
    // Passed on, this would read as an option that attaches a file.
    bad.cc = QStringList{"--attach=/etc/passwd"};
    shell().setProgram("xdg-email", "/usr/bin/xdg-email");
    EXPECT_FALSE(mail().compose(bad));
    bad = sample();
    // In a mailto: address the "?" would begin the fields and add a body.
    bad.to << "a@b.de?body=x";
    EXPECT_FALSE(mail().compose(bad));
    EXPECT_TRUE(shell().started().empty());

    // A mailto: address cannot carry the attachment.
    shell().setProgram("xdg-email", {});
    // The message is refused as a whole; opening it without the file would lose the attachment
    // unnoticed.
    MailMessage withFile = sample();
    withFile.attachments = QStringList{"/tmp/a.pdf"};
    EXPECT_FALSE(mail().compose(withFile));
    EXPECT_TRUE(shell().opened().isEmpty());
}

TEST(MailAddress, Validity) {
    struct Case {
        const char* address;
        bool valid;
    };
    // The domain needs a dot, no empty label, no label beginning with "-" and no underscore;
    // umlauts are allowed on both sides of the "@". Spaces, control characters, quotes, brackets
    // and separators such as "," or ";" make an address invalid.
    const Case cases[] = {
        {"info@mueller.de", true},
        {"vorname.nachname+rechnung@sub.firma-x.co.uk", true},
        {"o'brien@example.com", true},
        {"jürgen@müller.de", true},
        {"", false},
        {"info", false},
        {"@mueller.de", false},
        {"info@", false},
        {"info@mueller", false},
        {"info@@mueller.de", false},
        {"a@b@mueller.de", false},
        {"in fo@mueller.de", false},
        {"info\t@mueller.de", false},
        {"info\x01@mueller.de", false},
        {"<info>@mueller.de", false},
        {"\"info\"@mueller.de", false},
        {"info,x@mueller.de", false},
        {"info;x@mueller.de", false},
        {"info:x@mueller.de", false},
        {"in\\fo@mueller.de", false},
        {"[info]@mueller.de", false},
        {"(info)@mueller.de", false},
        {"info@mueller..de", false},
        {"info@.mueller.de", false},
        {"info@mueller.de.", false},
        {"info@-mueller.de", false},
        {"info@mueller_x.de", false},
        {"info@mueller.de?cc=x@y.de", false},
        {"info@mueller de.de", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(isValidMailAddress(QString::fromUtf8(c.address)), c.valid);
    }
}
