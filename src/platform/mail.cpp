#include "platform/mail.h"

#include "platform/service.h"
#include "platform/shell.h"

#include <QRegularExpression>
#include <QUrl>

namespace platform {

namespace {
ServiceHolder<Mail>& holder() {
    static ServiceHolder<Mail> h(&makeQtMail);
    return h;
}

QByteArray encode(const QString& text) {
    return QUrl::toPercentEncoding(text);
}

QByteArray encodeAddresses(const QStringList& addresses) {
    QByteArray out;
    for (const auto& a : addresses) {
        if (!out.isEmpty())
            out += ',';
        out += QUrl::toPercentEncoding(a, "@");
    }
    return out;
}

// A mailto: address (RFC 6068); line breaks in the body travel as %0D%0A.
QString mailtoUrl(const MailMessage& m) {
    QByteArray url = "mailto:" + encodeAddresses(m.to);
    QList<QByteArray> fields;
    if (!m.cc.isEmpty())
        fields << "cc=" + encodeAddresses(m.cc);
    if (!m.bcc.isEmpty())
        fields << "bcc=" + encodeAddresses(m.bcc);
    if (!m.subject.isEmpty())
        fields << "subject=" + encode(m.subject);
    if (!m.body.isEmpty()) {
        QString body = m.body;
        body.replace(QRegularExpression(QStringLiteral("\r\n|\r|\n")), QStringLiteral("\r\n"));
        fields << "body=" + encode(body);
    }
    if (!fields.isEmpty())
        url += '?' + fields.join('&');
    return QString::fromLatin1(url);
}

class QtMail : public Mail {
public:
    OpenResult compose(const MailMessage& m) override {
        // The addresses go to another program: anything that is not an address stops here.
        for (const QStringList* list : {&m.to, &m.cc, &m.bcc})
            for (const QString& a : *list)
                if (!isValidMailAddress(a))
                    return {false, QStringLiteral("\"%1\" ist keine gültige E-Mail-Adresse.").arg(a)};
        // Without a mail program the desktop's mail command starts a browser or nothing, and
        // says nothing: the program it will use is asked for first ($MAILER overrides the desktop).
        if (qEnvironmentVariable("MAILER").isEmpty() &&
            shell().defaultApplication(QStringLiteral("x-scheme-handler/mailto")).isEmpty())
            return {false, QStringLiteral("Auf diesem Rechner ist kein E-Mail-Programm für E-Mails "
                                          "(mailto:) eingerichtet.")};
        const QString xdgEmail = shell().findProgram(QStringLiteral("xdg-email"));
        if (!xdgEmail.isEmpty()) {
            // xdg-email ends at once on a wrong call or without a mail program; the mail program
            // it starts may stay, and then the hand-over counts as done.
            const ProgramResult r = shell().startWatched(xdgEmail, xdgEmailArguments(m), kXdgEmailWaitMs);
            if (!r.started)
                return {false, QStringLiteral("Das Programm xdg-email kann nicht gestartet werden.")};
            if (r.finished && r.exitCode != 0)
                return {false, QStringLiteral("Das E-Mail-Programm hat die E-Mail nicht übernommen "
                                              "(xdg-email endete mit dem Code %1).")
                                   .arg(r.exitCode)};
            return {true, {}};
        }
        // A mailto: address cannot carry attachments; better no mail than one without them.
        if (!m.attachments.isEmpty())
            return {false, QStringLiteral("Das Programm xdg-email (Paket xdg-utils) ist nicht installiert; "
                                          "ohne es können keine Anhänge übergeben werden.")};
        return shell().open(mailtoUrl(m));
    }

private:
    static constexpr int kXdgEmailWaitMs = 3000;

    // Every address follows its option, so that none (one beginning with "-", say) is read as one.
    static QStringList xdgEmailArguments(const MailMessage& m) {
        QStringList args{QStringLiteral("--utf8")};
        for (const auto& a : m.to)
            args << QStringLiteral("--to") << a;
        for (const auto& a : m.cc)
            args << QStringLiteral("--cc") << a;
        for (const auto& a : m.bcc)
            args << QStringLiteral("--bcc") << a;
        if (!m.subject.isEmpty())
            args << QStringLiteral("--subject") << m.subject;
        if (!m.body.isEmpty())
            args << QStringLiteral("--body") << m.body;
        for (const auto& f : m.attachments)
            args << QStringLiteral("--attach") << f;
        return args;
    }
};

bool isDomainLabel(const QString& label) {
    if (label.isEmpty() || label.startsWith('-') || label.endsWith('-'))
        return false;
    for (const QChar c : label)
        if (!c.isLetterOrNumber() && c != '-')
            return false;
    return true;
}
} // namespace

Mail& mail() {
    return holder().get();
}

void setMail(std::unique_ptr<Mail> impl) {
    holder().set(std::move(impl));
}

std::unique_ptr<Mail> makeQtMail() {
    return std::make_unique<QtMail>();
}

QString mailNichtUebergebenMeldung(const QString& was, const OpenResult& ergebnis) {
    return was + QStringLiteral(" konnte nicht an das E-Mail-Programm übergeben werden:\n") +
           ergebnis.reason +
           QStringLiteral(
               "\n\nBitte installieren Sie ein E-Mail-Programm (z. B. Thunderbird) und richten Sie "
               "es als Standardprogramm für E-Mails ein.");
}

bool isValidMailAddress(const QString& address) {
    const qsizetype at = address.indexOf('@');
    if (at <= 0 || address.indexOf('@', at + 1) >= 0)
        return false;
    static const QString forbidden = QStringLiteral("<>\"(),;:\\[]");
    for (const QChar c : address.left(at))
        if (c.isSpace() || c.category() == QChar::Other_Control || forbidden.contains(c))
            return false;
    const QStringList labels = address.mid(at + 1).split('.');
    if (labels.size() < 2)
        return false;
    for (const auto& l : labels)
        if (!isDomainLabel(l))
            return false;
    return true;
}

} // namespace platform
