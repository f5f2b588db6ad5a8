#pragma once
// Composing an e-mail in the user's mail program.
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
    // Hands the message to the mail program; false when that failed.
    virtual bool compose(const MailMessage& message) = 0;
};

Mail& mail();
void setMail(std::unique_ptr<Mail> impl);
std::unique_ptr<Mail> makeQtMail();

// True for a plausible e-mail address (local part, "@", domain with a dot, no blanks or controls).
bool isValidMailAddress(const QString& address);

} // namespace platform
