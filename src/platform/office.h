#pragma once
// The office program (LibreOffice) outside the Word control: whether Word pages can be printed
// here, and opening a template for the user to edit.
#include "platform/dialogs.h"
#include "platform/waituntil.h"

#include <QString>
#include <optional>

namespace platform {

// Full path of soffice (or libreoffice), empty when none is installed.
QString officeProgram();

// Why Word pages cannot be printed as `choice` asks (no office program; no lp for a printer);
// empty when they can.
QString wordDruckHindernis(const PrintChoice& choice);

// Opens the Word template or document at `path` for editing in the office program: the absolute
// path is its one argument after "-o" (edit the template itself, not a new document from it), and
// the office program runs with a profile of its own in which macros are switched off. False when
// the file is missing or no office program could be started. `profileDir`: that profile (empty:
// a folder in the user's cache).
bool imOfficeBearbeiten(const QString& path, const QString& profileDir = {});

// The notice for a template or document imOfficeBearbeiten did not open: which file, what is
// missing (the office program not installed, or it could not be started) and what to install.
QString nichtBearbeitetMeldung(const QString& path);

// A run that makes many documents with the office program through the Word control and lets the
// person work on meanwhile (the mail merge's letters) claims both while it lives: every other door
// to them says `hinweis` instead of starting (officeFrei), the Word control refuses every call that
// is not the run's own step (officeZugang), and nothing is made for another meanwhile. One at a time.
class Officebelegung {
public:
    // `hinweis`: the German notice for the person, what runs and what to do (wait, or cancel it).
    explicit Officebelegung(QString hinweis);
    ~Officebelegung();
    Officebelegung(const Officebelegung&) = delete;
    Officebelegung& operator=(const Officebelegung&) = delete;

    // One step of the run's own work with them (a letter made, the letters joined into a PDF file):
    // its calls of the Word control go through, and its waits for the office program let the
    // person's input through (OffenesWarten). An action started from such a wait is not the step.
    class Schritt {
    public:
        Schritt();
        ~Schritt();
        Schritt(const Schritt&) = delete;
        Schritt& operator=(const Schritt&) = delete;
        bool eigenerAufruf() const { return warten_ && warten_->eigenerAufruf(); }

    private:
        // Only a run that claims the office program waits openly.
        std::optional<OffenesWarten> warten_;
        const Schritt* vorher_;
    };

    const QString& hinweis() const { return hinweis_; }
    // True while the code running is a step of the run's own.
    bool eigenerSchritt() const { return schritt_ && schritt_->eigenerAufruf(); }

private:
    QString hinweis_;
    const Schritt* schritt_ = nullptr;
    friend class Schritt;
};

// True while a run claims the office program.
bool officeBelegt();
// The check each door to the office program or the Word control calls before it starts anything:
// true when no run claims them; else the claim's notice is shown and false returned.
bool officeFrei();
// Whether the code running may use the Word control now: no run claims it, or this is the run's
// own step. Where not, the Word control changes nothing and reports the claim's notice.
bool officeZugang();
// The notice of the run that claims the office program; empty when none does.
QString officeBelegtHinweis();

// The settings file of that profile: macro security "very high" and macro execution disabled,
// other settings of the file kept.
QByteArray makroSperre(const QByteArray& registrymodifications);

} // namespace platform
