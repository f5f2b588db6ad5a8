/*
 * Asks for one received single item: its EAN code, serial number, IMEI number and purchase price.
 * Abfragen drives the dialog: it hands eingangFragen a callback that shows and fills the window,
 * and after a confirmed answer it copies the boxes into a lager::Einzeldaten and unloads the form.
 * OKButton_Click goes on to annehmen only when preisPruefen accepts the price. The price row and
 * the OK button come from the base class.
 */
#include "lager/ui/wareneingangsernr.h"

#include "common/ui/widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

WareneingangSerNr::WareneingangSerNr() {
    setObjectName(QStringLiteral("WareneingangSerNr"));
}

void WareneingangSerNr::buildControls() {
    setWindowTitle(QStringLiteral("Wareneingang Einzelartikel"));
    EAN = common::makeControl<QLineEdit>(this, "EAN");
    SerNr = common::makeControl<QLineEdit>(this, "SerNr");
    IMEINr = common::makeControl<QLineEdit>(this, "IMEINr");
    for (QLineEdit* e : {EAN.data(), SerNr.data(), IMEINr.data()})
        common::breiteFuer(e, QStringLiteral("WWWWWWWWWWWWWWWWWWWW"));

    auto* root = new QVBoxLayout(this);
    auto* hinweis = new QLabel(QStringLiteral("Ware ist ein Einzelartikel!"), this);
    hinweis->setStyleSheet(QStringLiteral("font-weight: bold;"));
    root->addWidget(hinweis);
    root->addWidget(new QLabel(QStringLiteral("Bitte SerienNr. oder IMEI-Nr. angeben:"), this));
    auto* g = new QGridLayout;
    const std::pair<const char*, QLineEdit*> felder[] = {
        {"EAN-Nr:", EAN}, {"SerienNr: ", SerNr}, {"IMEI-Nr: ", IMEINr}};
    int r = 0;
    // The row counter moves on only with the box, so a caption and its box share a row: EAN in row
    // 0, SerNr in 1, IMEINr in 2.
    for (const auto& [text, box] : felder) {
        g->addWidget(new QLabel(QString::fromUtf8(text), this), r, 0);
        g->addWidget(box, r++, 1);
    }
    root->addLayout(g);
    root->addLayout(preisZeile());
    auto* knopf = new QHBoxLayout;
    knopf->addStretch();
    knopf->addWidget(OKButton);
    root->addLayout(knopf);

    // Each call places its second widget right after its first, so the pairs must run in this
    // sequence to form one chain.
    setTabOrder(EAN, SerNr);
    setTabOrder(SerNr, IMEINr);
    setTabOrder(IMEINr, Option1);
    setTabOrder(Option1, ComboEK);
    setTabOrder(ComboEK, Option2);
    setTabOrder(Option2, aktEK);
    setTabOrder(aktEK, OKButton);
    common::FocusWatcher::onEnter(EAN, [this] {
        SerNr->setFocus();
        return true;
    });
    common::FocusWatcher::onEnter(SerNr, [this] {
        IMEINr->setFocus();
        return true;
    });
    // Enter goes straight to the typed price, past Option1, ComboEK and Option2, which Tab still
    // visits.
    common::FocusWatcher::onEnter(IMEINr, [this] {
        aktEK->setFocus();
        return true;
    });
    setMinimumSize(root->totalMinimumSize());
    common::titelPlatz(this);
}

// EAN is not cleared here; Abfragen writes it for each request.
void WareneingangSerNr::Form_Load() {
    OKPress = false;
    Abbruch = false;
    SerNr->clear();
    IMEINr->clear();
    aktEK->clear();
}

void WareneingangSerNr::OKButton_Click() {
    if (!preisPruefen())
        return;
    annehmen();
}

std::optional<lager::Einzeldaten> WareneingangSerNr::Abfragen(const QString& ean, const QStringList& preise,
                                                              bool& wartet,
                                                              std::initializer_list<QPushButton*> knoepfe) {
    auto& d = forms::get<WareneingangSerNr>();
    const auto oeffnen = [&] {
        d.zeigenUeber(knoepfe);
        d.EAN->setText(ean);
        d.PreiseAnbieten(preise);
        d.SerNr->setFocus();
    };
    if (!lager::eingangFragen(d, oeffnen, wartet, knoepfe))
        return std::nullopt;
    // The texts are copied out before the form that owns the boxes is unloaded below.
    const lager::Einzeldaten daten{d.EAN->text(), d.SerNr->text(), d.IMEINr->text(), d.gewaehlterEK()};
    d.OKPress = false;
    forms::unload<WareneingangSerNr>();
    return daten;
}
