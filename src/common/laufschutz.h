#pragma once
// Long runs that let the person work on meanwhile, and what they read: while the mail merge makes
// its letters, every other door stays open except those that would change what it reads (a
// restore, which puts back the templates and the customer table; editing the template it prints),
// and no merge starts while a restore puts the data back. Each refusal says why.
#include <QString>

namespace common {

// The mail merge while it makes its letters from the template `vorlage` and the customer table.
// One at a time.
class Seriendrucklauf {
public:
    explicit Seriendrucklauf(const QString& vorlage);
    ~Seriendrucklauf();
    Seriendrucklauf(const Seriendrucklauf&) = delete;
    Seriendrucklauf& operator=(const Seriendrucklauf&) = delete;
};

// A restore from its start (the first question) to its end.
class Ruecksicherungslauf {
public:
    Ruecksicherungslauf();
    ~Ruecksicherungslauf();
    Ruecksicherungslauf(const Ruecksicherungslauf&) = delete;
    Ruecksicherungslauf& operator=(const Ruecksicherungslauf&) = delete;
};

bool seriendruckLaeuft();

// "Bitte warten Sie, bis er beendet ist, oder brechen Sie ihn ... ab." for a notice about the merge.
QString seriendruckWartenOderAbbrechen();

// Why no restore can start now (a mail merge reads the templates and the customer table it would
// put back); empty when it can.
QString ruecksicherungHindernis();
// Why the template at `pfad` cannot be opened for editing now (the mail merge prints its letters
// from it); empty when it can. Paths are compared as the files they name, without regard to case.
QString vorlageBearbeitenHindernis(const QString& pfad);
// Why no mail merge can start now (a restore puts back its template and the customer table); empty
// when it can.
QString seriendruckHindernis();

} // namespace common
