/*
 * Shows one order's sheet as rich text and offers printing it or opening the order. The caller
 * enters through AuftragZeigen, which keeps the order number, has the sheet filled from the record
 * line and only then shows the window. The kept number is what Bearbeiten passes on to the search
 * window's static opener, so the search's current row plays no part. Closing the window clears it.
 */
#include "auftraege/ui/auftragsvorschau.h"

#include "auftraege/auftrag.h"
#include "auftraege/auftragsdruck.h"
#include "auftraege/ui/auftragssuche.h"
#include "common/ui/widgets.h"
#include "platform/dialogs.h"
#include "platform/printjob.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

Auftragsvorschau::Auftragsvorschau() {
    setObjectName(QStringLiteral("Auftragsvorschau"));
}

void Auftragsvorschau::buildControls() {
    setWindowTitle(QStringLiteral("Auftragsvorschau"));
    Vorschau = common::makeControl<platform::RichTextBox>(this, "Vorschau");
    Vorschau->setReadOnly(true);
    Command1 = common::makeControl<QPushButton>(this, "Command1", QStringLiteral("Ok"));
    Command2 = common::makeControl<QPushButton>(this, "Command2", QStringLiteral("Drucken"));
    Command3 = common::makeControl<QPushButton>(this, "Command3", QStringLiteral("Bearbeiten"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(Vorschau, 1);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    for (QPushButton* b : {Command2.data(), Command3.data(), Command1.data()})
        knoepfe->addWidget(b);
    root->addLayout(knoepfe);
    resize(760, 820);
    connect(Command1, &QPushButton::clicked, this, &Auftragsvorschau::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Auftragsvorschau::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Auftragsvorschau::Command3_Click);
}

void Auftragsvorschau::Form_Unload(bool&) {
    auftragsnummer_.clear();
}

// ensureLoaded has to come first, because the fill writes into Vorschau, which exists only after
// buildControls. A failed fill unloads the window again before it was shown here.
bool Auftragsvorschau::AuftragZeigen(const QString& nummer, const QString& zeile) {
    ensureLoaded();
    auftragsnummer_ = nummer;
    if (!auftraege::AuftragsDokumentFuellen(Vorschau->richText(), auftraege::auftragAusZeile(zeile))) {
        Unload();
        return false;
    }
    // The fill leaves the caret behind the last value; the sheet opens at its top, heading in sight.
    Vorschau->setSelStart(0);
    Show();
    Vorschau->setFocus();
    Vorschau->ensureCursorVisible();
    return true;
}

void Auftragsvorschau::Command1_Click() {
    Unload();
}

void Auftragsvorschau::Command2_Click() {
    const bool auswahl = Vorschau->richText().hasSelection();
    const platform::PrintChoice choice = platform::dialogs().printDialog(1, this);
    if (!choice.accepted)
        return;
    // The copies are made by the loop, one job each, so every job is told to print a single copy;
    // otherwise 3 chosen copies would become 9.
    platform::PrintChoice einzeln = choice;
    einzeln.copies = 1;
    for (int kopie = 1; kopie <= choice.copies; ++kopie) {
        auto job = platform::printing().createJob(einzeln);
        if (!job || !job->begin(QStringLiteral("Auftrag")))
            continue;
        Vorschau->richText().print(*job, auswahl);
        job->end();
    }
}

void Auftragsvorschau::Command3_Click() {
    // The order shown, whatever the search has selected since and whether it is still open.
    const QString nummer = auftragsnummer_;
    // Only a refused opening leaves the search window as it is; an order no longer found closes it
    // too. The preview itself closes in every case.
    if (!nummer.isEmpty() &&
        Auftragssuche::AuftragBearbeiten(nummer) != Auftragssuche::Bearbeitung::Abgelehnt)
        forms::unload<Auftragssuche>();
    Unload();
}
