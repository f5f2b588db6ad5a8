#pragma once
// Composing an e-mail in the user's mail program.
#include "platform/shell.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace platform {

struct MailMessage {
    QStringList to, cc, bcc;
    QString subject;
    QString body;
    QStringList attachments; // absolute paths
};

class Mail {
public:
    virtual ~Mail() = default;
    // Hands the message to the mail program the desktop names for e-mails; fails, with the
    // reason, where it names none or the program did not take the message.
    virtual OpenResult compose(const MailMessage& message) = 0;
};

Mail& mail();
void setMail(std::unique_ptr<Mail> impl);
std::unique_ptr<Mail> makeQtMail();

// The notice for an e-mail the mail program did not take: which (`was`, "Die E-Mail an ..."), why,
// and what to set up.
QString mailNichtUebergebenMeldung(const QString& was, const OpenResult& ergebnis);

// True for a plausible e-mail address (local part, "@", domain with a dot, no blanks or controls).
bool isValidMailAddress(const QString& address);

} // namespace platform
