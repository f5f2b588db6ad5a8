#include "kunden/ui/apauswahl.h"

#include "belege/editor/ui/abrgform.h"
#include "common/fensterschritte.h"
#include "common/ui/widgets.h"
#include "kunden/ui/kdanlegen.h"
#include "kunden/ui/kdsuchen.h"
#include "kunden/ui/kundenuebergabe.h"
#include "platform/dialogs.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using kunden::Kunde;

namespace {
bool emailUebernehmen() {
    return platform::MsgBox(
               QStringLiteral("Soll die Email des Ansprechparnters in den Auftrag übernommen werden?"),
               platform::MsgButtons::YesNo,
               QStringLiteral("Email des Ansprechpartners übernehmen?")) == platform::MsgResult::Yes;
}
} // namespace

APAuswahl::APAuswahl() {
    setObjectName(QStringLiteral("APAuswahl"));
    alsDialog();
}

void APAuswahl::buildControls() {
    setWindowTitle(QStringLiteral("Auswahl des Ansprechpartners"));
    auto* layout = new QHBoxLayout(this);
    ComboAnsprechpartner = common::makeControl<QComboBox>(this, "ComboAnsprechpartner");
    ComboAnsprechpartner->setEditable(true);
    ComboAnsprechpartner->setInsertPolicy(QComboBox::NoInsert);
    ComboAnsprechpartner->setMinimumWidth(240);
    layout->addWidget(ComboAnsprechpartner, 1, Qt::AlignTop);
    auto* buttons = new QVBoxLayout;
    OKButton = common::makeControl<QPushButton>(this, "OKButton", QStringLiteral("OK"));
    OKButton->setDefault(true);
    CancelButton = common::makeControl<QPushButton>(this, "CancelButton", QStringLiteral("Abbrechen"));
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    buttons->addStretch();
    layout->addLayout(buttons);
    setTabOrder(OKButton, CancelButton);
    setTabOrder(CancelButton, ComboAnsprechpartner);

    connect(OKButton, &QPushButton::clicked, this, &APAuswahl::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &APAuswahl::CancelButton_Click);
}

void APAuswahl::Form_Load() {
    Felder = Kunde();
    fuerAuftrag_ = fuerBeleg_ = fuerLieferant_ = false;
}

void APAuswahl::Form_Unload(bool&) {
    auftrag_ = beleg_ = nullptr;
}

void APAuswahl::dienen(bool& fuer, common::Dienst& wache, const QWidget* fenster) {
    fuer = true;
    wache.dienen(fenster, this, [this, &fuer] {
        fuer = false;
        if (!fuerAuftrag_ && !fuerBeleg_)
            Unload();
    });
}

void APAuswahl::Fuellen(const Kunde& quelle, bool alleFelder) {
    // Shown for another customer or supplier: that filling and the windows it served go.
    if (isFormLoaded() && Felder.feld(1) != quelle.feld(1) && !Unload())
        return;
    // Above the window it fills, not the search that closes once it has handed over.
    const QWidget* fuer = alleFelder ? common::Auftragsfenster() : nullptr;
    if (!alleFelder && forms::isVisible<ABRGForm>())
        fuer = &forms::get<ABRGForm>();
    Show(fuer);
    if (alleFelder)
        dienen(fuerAuftrag_, auftrag_, common::Auftragsfenster());
    else
        dienen(fuerBeleg_, beleg_, &forms::get<ABRGForm>());
    ComboAnsprechpartner->clear();
    ComboAnsprechpartner->addItem(QStringLiteral("kein Ansprechpartner"));
    for (int k = 1; k <= 5; ++k)
        ComboAnsprechpartner->addItem(quelle.ansprechpartner(k));
    ComboAnsprechpartner->setCurrentIndex(0);
    for (int n : {1, 30, 2, 3, 4, 5})
        Felder.setFeld(n, quelle.feld(n));
    if (alleFelder) {
        for (int n = 6; n <= 13; ++n)
            Felder.setFeld(n, quelle.feld(n));
        for (int k = 1; k <= 5; ++k)
            Felder.setFeld(13 + 3 * k, quelle.apEmail(k));
    }
    fuerLieferant_ = false;
    OKButton->setFocus();
}

void APAuswahl::LieferantFuellen(const Kunde& lieferant) {
    Fuellen(lieferant, true);
    fuerBeleg_ = false;
    beleg_ = nullptr;
    fuerLieferant_ = true;
}

int APAuswahl::gewaehlterAnsprechpartner() const {
    const int i = ComboAnsprechpartner->currentIndex();
    // Typed text leaves the index where it was; it chooses nobody.
    if (i < 1 || i > 5 || ComboAnsprechpartner->currentText() != ComboAnsprechpartner->itemText(i))
        return 0;
    return i;
}

void APAuswahl::OKButton_Click() {
    const int ap = gewaehlterAnsprechpartner();
    // "kein Ansprechpartner": the contact boxes are emptied, whatever they held before.
    const QString name = ap ? ComboAnsprechpartner->itemText(ap) : QString();
    if (fuerLieferant_) {
        if (common::AuftragWartet()) {
            common::Adressblock a = Felder.adressblock();
            a.Ansprechpartner = name;
            if (ap && !Felder.apEmail(ap).isEmpty() && emailUebernehmen())
                a.email = Felder.apEmail(ap);
            common::AdresseAnAuftrag(a);
        }
        Unload();
        return;
    }
    if (fuerAuftrag_ && kunden::AuftragWartet()) {
        Kunde k = Felder;
        if (ap && !Felder.apEmail(ap).isEmpty() && emailUebernehmen())
            k.email = Felder.apEmail(ap);
        kunden::AnAuftragUebergeben(k, name);
    }
    // Refused by the document (at work, or closed for changes), the choice stays open.
    if (fuerBeleg_ && kunden::BelegWartet() && !forms::get<ABRGForm>().KundeUebernehmen(Felder, name, false))
        return;
    // A customer editor holding changes not yet saved stays open with them.
    if (!forms::isLoaded<KDanlegen>() || !forms::get<KDanlegen>().bearbeitet)
        forms::unload<KDanlegen>();
    forms::unload<KDsuchen>();
    Unload();
}

void APAuswahl::CancelButton_Click() {
    Unload();
}
