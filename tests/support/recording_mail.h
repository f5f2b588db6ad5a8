#pragma once
// Records the messages handed to the mail program.
#include "platform/mail.h"

#include <vector>

namespace testsupport {

class RecordingMail : public platform::Mail {
public:
    platform::OpenResult compose(const platform::MailMessage& message) override {
        messages_.push_back(message);
        if (result_)
            return {true, {}};
        return {false, QStringLiteral("Auf diesem Rechner ist kein E-Mail-Programm eingerichtet.")};
    }

    const std::vector<platform::MailMessage>& messages() const { return messages_; }
    // What compose() returns (default: the mail program took the message).
    void setResult(bool ok) { result_ = ok; }

private:
    std::vector<platform::MailMessage> messages_;
    bool result_ = true;
};

// The recording mail installed for the running test.
RecordingMail& recordingMail();

} // namespace testsupport
