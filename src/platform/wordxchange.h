#pragma once
// The Word exchange control: a Word template or document is opened, its "[Name]" placeholders
// are filled, and it is saved, printed or shown. Documents are OOXML packages under whatever name
// the caller gives (.dot and .doc included); printing goes through LibreOffice (PDF) and lp.
#include "platform/dialogs.h"

#include <QString>
#include <functional>
#include <memory>

namespace platform {

class WordXChange {
public:
    virtual ~WordXChange() = default;

    // Makes the template or document at `path` the current document (a document already open is
    // closed first). An old binary Word file is converted with LibreOffice first; false when that
    // is not possible or the file cannot be read.
    virtual bool OpenDocument(const QString& path) = 0;
    // Fill the placeholder "[name]" in the body (text boxes included), in every page header or in
    // every page footer. Every occurrence is filled; the first value given for a name counts, and
    // a value's own text is never taken for a placeholder. False when no document is open.
    virtual bool SetField(const QString& name, const QString& value) = 0;
    virtual bool SetHeaderField(const QString& name, const QString& value) = 0;
    virtual bool SetFooterField(const QString& name, const QString& value) = 0;
    // Saves the current document as a Word document under `path`, replacing a file of that name.
    virtual bool SaveDocumentAs(const QString& path) = 0;
    // Prints one copy of the current document on choice.printer (default printer when empty),
    // or writes it as PDF to choice.pdfFile when that is set.
    virtual bool PrintDocument(const PrintChoice& choice) = 0;
    virtual void CloseDocument() = 0;
    // Ends what the control started: closes the document and removes its working files.
    virtual void QuitWord() = 0;
    // Opens the current document with the desktop's program for it, for the user to go on with.
    // A filled document is first written as a copy into the program folder's "Briefe" folder,
    // where it stays, also when no program could show it.
    virtual bool ShowWord() = 0;
    // The file the last ShowWord handed over or kept; empty when it wrote none.
    virtual QString shownFile() const = 0;

    virtual bool isOpen() const = 0;
    // Why the last call failed (empty after a call that succeeded).
    virtual QString lastError() const = 0;
};

// The program folder's "Briefe" folder (without a closing separator), where ShowWord keeps the
// filled copies.
QString briefOrdner();

// What a notice says to install when a Word file could not be shown.
QString textverarbeitungHinweis();

// The notice for a document that ShowWord could not show: `was` ("Die Mahnung") could not be
// shown, why, the file in which the filled document is kept, and what to install.
QString nichtAngezeigtMeldung(const WordXChange& word, const QString& was);

WordXChange& word();
void setWord(std::unique_ptr<WordXChange> impl);
// The implementation over OOXML files, LibreOffice and lp (through platform::shell()).
// `officeProfileDir`: LibreOffice's private user profile (empty: a folder in the user's cache).
std::unique_ptr<WordXChange> makeOfficeWord(const QString& officeProfileDir = {});

// A Word control of its own for a long run that makes many documents while every other window goes
// on with word() (the mail merge's letters): its office profile and working files are its own, so
// neither waits for nor changes the other's document.
std::unique_ptr<WordXChange> neueWordSteuerung();
// How neueWordSteuerung makes one (tests install a recording one); empty: the office implementation
// with a profile folder of its own beside word()'s.
void setWordSteuerungsFabrik(std::function<std::unique_ptr<WordXChange>()> fabrik);

} // namespace platform
