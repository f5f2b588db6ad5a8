#include "stand_ins.h"

#include "platform/dialogs.h"
#include "platform/mail.h"
#include "platform/printjob.h"
#include "platform/shell.h"
#include "platform/sound.h"
#include "platform/wordxchange.h"

#include <cstdio>

namespace benchsupport {

namespace {

QStringList g_unerwartet;

// The text also goes to stderr at once, so it can be seen even if the run ends before the list is
// fetched.
void unerwartet(const QString& was) {
    g_unerwartet << was;
    std::fprintf(stderr, "UNERWARTETER DIALOG: %s\n", qPrintable(was));
}

class Dialoge : public platform::Dialogs {
public:
    platform::MsgResult msgBox(const QString& text, platform::MsgButtons buttons, const QString& title,
                               platform::MsgIcon, const QWidget*) override {
        // Both texts are inserted in a single pass, so a "%1" or "%2" inside a title or message
        // stays as it is.
        unerwartet(QStringLiteral("Meldung \"%1\": %2").arg(title, text));
        // The answer has to be a button the box really offers, and the one that agrees to least:
        // No where there is no Cancel, Cancel where there is one, even beside No. A box with only
        // OK leaves no choice.
        switch (buttons) {
        case platform::MsgButtons::OK:
            return platform::MsgResult::OK;
        case platform::MsgButtons::YesNo:
        case platform::MsgButtons::YesNoDefaultNo:
            return platform::MsgResult::No;
        case platform::MsgButtons::OKCancel:
        case platform::MsgButtons::YesNoCancel:
            return platform::MsgResult::Cancel;
        }
        return platform::MsgResult::Cancel;
    }
    std::optional<QString> inputBox(const QString& prompt, const QString&, const QString&) override {
        unerwartet(QStringLiteral("Eingabe: ") + prompt);
        // No value, rather than an empty string, keeps a cancelled input apart from one confirmed
        // with nothing typed.
        return std::nullopt;
    }
    QString openFile(const QString& title, const QString&, const QString&) override {
        unerwartet(QStringLiteral("Datei öffnen: ") + title);
        return {};
    }
    QString saveFile(const QString& title, const QString&, const QString&) override {
        unerwartet(QStringLiteral("Datei speichern: ") + title);
        return {};
    }
    QString folder(const QString& title, const QString&) override {
        unerwartet(QStringLiteral("Ordner: ") + title);
        return {};
    }
    // "Speichern + Drucken" asks for the printer every time.
    platform::PrintChoice printDialog(int copies, const QWidget*) override {
        // Not recorded, because this dialog belongs to the normal course. The requested number of
        // copies is handed back unchanged: 2 in, 2 out.
        platform::PrintChoice c;
        c.accepted = true;
        c.copies = copies;
        c.printer = QStringLiteral("Benchmark");
        return c;
    }
    std::optional<QColor> colorDialog(const QColor&) override {
        unerwartet(QStringLiteral("Farbe"));
        return std::nullopt;
    }
};

class Druckauftrag : public platform::PrintJob {
public:
    bool begin(const QString&) override { return true; }
    void setFont(const platform::PrintFont& f) override { size_ = f.size; }
    void text(double, double, const QString&) override {}
    // Measures by character count and font size alone, so line breaks don't depend on installed
    // fonts: 20 characters at size 10 are 0.05 * 10 * 20 = 10 mm wide.
    double textWidthMm(const QString& t) override { return 0.05 * size_ * t.size(); }
    // Proportional to the font size as well: size 10 gives 4 mm.
    double textHeightMm() override { return 0.4 * size_; }
    void newPage() override {}
    bool end() override { return true; }

private:
    // Used for measuring until the first setFont().
    double size_ = 10;
};

class Drucken : public platform::Printing {
public:
    std::unique_ptr<platform::PrintJob> createJob(const platform::PrintChoice&) override {
        // A new job per call, so a font size set in one print doesn't carry over into the next.
        return std::make_unique<Druckauftrag>();
    }
};

// Word without Word: every page is "filled", saved and printed at once.
class Word : public platform::WordXChange {
public:
    // An assignment, not a comparison: it marks the document as open and returns true, which
    // isOpen() then reports until CloseDocument() or QuitWord().
    bool OpenDocument(const QString&) override { return open_ = true; }
    bool SetField(const QString&, const QString&) override { return true; }
    bool SetHeaderField(const QString&, const QString&) override { return true; }
    bool SetFooterField(const QString&, const QString&) override { return true; }
    // Reports success without creating a file, so nothing may rely on finding the saved document
    // on disk.
    bool SaveDocumentAs(const QString&) override { return true; }
    bool PrintDocument(const platform::PrintChoice&) override { return true; }
    void CloseDocument() override { open_ = false; }
    void QuitWord() override { open_ = false; }
    bool ShowWord() override { return true; }
    QString shownFile() const override { return {}; }
    bool isOpen() const override { return open_; }
    QString lastError() const override { return {}; }

private:
    bool open_ = false;
};

class Shell : public platform::Shell {
public:
    platform::OpenResult open(const QString& was) override {
        unerwartet(QStringLiteral("Öffnen: ") + was);
        return {};
    }
    // Merely a query that starts nothing, so it is answered with an empty name and not recorded;
    // findProgram() does the same.
    QString defaultApplication(const QString&) override { return {}; }
    bool startDetached(const QString& program, const QStringList&) override {
        unerwartet(QStringLiteral("Programmstart: ") + program);
        // Reports the start as failed, so the caller doesn't go on as if the program were running.
        return false;
    }
    platform::ProgramResult run(const QString& program, const QStringList&, int) override {
        unerwartet(QStringLiteral("Programmlauf: ") + program);
        return {};
    }
    platform::ProgramResult startWatched(const QString& program, const QStringList&, int) override {
        unerwartet(QStringLiteral("Programmstart: ") + program);
        return {};
    }
    QString findProgram(const QString&) override { return {}; }
};

class Ton : public platform::Sound {
public:
    void play(const QString&) override {}
    void stopAll() override {}
};

class Post : public platform::Mail {
public:
    platform::OpenResult compose(const platform::MailMessage&) override {
        unerwartet(QStringLiteral("E-Mail"));
        return {};
    }
};

} // namespace

void standInsInstallieren() {
    platform::setDialogs(std::make_unique<Dialoge>());
    platform::setPrinting(std::make_unique<Drucken>());
    platform::setWord(std::make_unique<Word>());
    platform::setShell(std::make_unique<Shell>());
    platform::setSound(std::make_unique<Ton>());
    platform::setMail(std::make_unique<Post>());
}

QStringList unerwarteteDialoge() {
    // Swapping with an empty list hands over the texts and clears the shared list in one step, so
    // a text is reported once and the next run starts with none.
    QStringList out;
    out.swap(g_unerwartet);
    return out;
}

} // namespace benchsupport
