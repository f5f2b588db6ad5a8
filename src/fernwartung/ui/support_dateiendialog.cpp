/*
 * Builds a form of tick boxes from the fernwartung::dateiwahlen() table and turns the ticks into
 * one list string. buildControls makes a box per table entry, puts it into one of three frames and
 * files it in Checks under its box name; the marking buttons and OK work through that map. OK
 * stores the list, raises its flag and calls platform::notifyStateChanged to tell the opener;
 * Abbrechen and a close by the window frame do the same without a list.
 */
#include "fernwartung/ui/support_dateiendialog.h"

#include "common/ui/widgets.h"
#include "fernwartung/dateiauswahl.h"
#include "platform/waituntil.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

using fernwartung::Dateirahmen;

Support_Dateiendialog::Support_Dateiendialog() {
    setObjectName(QStringLiteral("Support_Dateiendialog"));
}

void Support_Dateiendialog::buildControls() {
    setWindowTitle(QStringLiteral("Name des Dialogfeldes"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    auto* root = new QHBoxLayout(this);
    QVBoxLayout* rahmenLayout[3];
    QGroupBox* rahmen[3] = {
        new QGroupBox(QStringLiteral("Datenbanken"), this),
        new QGroupBox(QStringLiteral("Belegvorlagen"), this),
        new QGroupBox(QStringLiteral("Sonstiges"), this),
    };
    for (int i = 0; i < 3; ++i)
        rahmenLayout[i] = new QVBoxLayout(rahmen[i]);
    // Called before the boxes are added, so the button pair stands on top of its frame. It fills
    // the QPointer members by reference; frames 0 and 1 get a pair, matching the numbers that
    // Command1_Click to Command4_Click pass to rahmenSetzen.
    auto knoepfe = [&](int r, QPointer<QPushButton>& an, const char* anName, QPointer<QPushButton>& aus,
                       const char* ausName) {
        auto* zeile = new QHBoxLayout;
        an = common::makeControl<QPushButton>(rahmen[r], anName, QStringLiteral("alle markieren"));
        aus = common::makeControl<QPushButton>(rahmen[r], ausName, QStringLiteral("alle demarkieren"));
        zeile->addWidget(an);
        zeile->addWidget(aus);
        rahmenLayout[r]->addLayout(zeile);
    };
    knoepfe(0, Command1, "Command1", Command2, "Command2");
    knoepfe(1, Command3, "Command3", Command4, "Command4");

    // On screen "Laufzettel" stands above "Briefvorlage"; OK reads them the other way round.
    std::vector<const fernwartung::Dateiwahl*> reihe;
    // Pointers are collected so that the swap below changes the display order and leaves the
    // shared table as it is.
    for (const auto& w : fernwartung::dateiwahlen())
        reihe.push_back(&w);
    const auto brief =
        std::find_if(reihe.begin(), reihe.end(), [](auto* w) { return w->box == "BriefCheck"; });
    const auto lauf = std::find_if(reihe.begin(), reihe.end(), [](auto* w) { return w->box == "LaufCheck"; });
    if (brief != reihe.end() && lauf != reihe.end())
        std::iter_swap(brief, lauf);
    for (const fernwartung::Dateiwahl* w : reihe) {
        // The enum value is the index into rahmen and rahmenLayout, so it must stay within 0 to 2.
        const int r = static_cast<int>(w->rahmen);
        auto* zeile = new QHBoxLayout;
        auto* box = common::makeControl<QCheckBox>(rahmen[r], w->box);
        box->setChecked(w->vorgewaehlt);
        auto* label =
            common::makeControl<common::ClickLabel>(rahmen[r], QStringLiteral("Label_") + w->box, w->label);
        connect(label, &common::ClickLabel::clicked, box, &QCheckBox::toggle);
        zeile->addWidget(box);
        zeile->addWidget(label, 1);
        Checks[w->box] = box;
        rahmenLayout[r]->addLayout(zeile);
    }
    for (auto* l : rahmenLayout)
        l->addStretch();

    auto* links = new QVBoxLayout;
    links->addWidget(rahmen[0]);
    root->addLayout(links);
    auto* rechts = new QVBoxLayout;
    rechts->addWidget(rahmen[1]);
    rechts->addWidget(rahmen[2]);
    root->addLayout(rechts);
    auto* buttons = new QVBoxLayout;
    OKButton = common::makeControl<QPushButton>(this, "OKButton", QStringLiteral("OK"));
    OKButton->setDefault(true);
    CancelButton = common::makeControl<QPushButton>(this, "CancelButton", QStringLiteral("Abbrechen"));
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    buttons->addStretch();
    root->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, &Support_Dateiendialog::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Support_Dateiendialog::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Support_Dateiendialog::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Support_Dateiendialog::Command4_Click);
    connect(OKButton, &QPushButton::clicked, this, &Support_Dateiendialog::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &Support_Dateiendialog::CancelButton_Click);
    // Comes last, because the size hint covers just the controls laid out so far.
    setFixedSize(sizeHint());
}

// The table tells which frame a box belongs to. Checks[w.box] creates an empty pointer for a name
// without a box, so the null test must come before setChecked.
void Support_Dateiendialog::rahmenSetzen(int rahmen, bool an) {
    for (const auto& w : fernwartung::dateiwahlen())
        if (static_cast<int>(w.rahmen) == rahmen && Checks[w.box])
            Checks[w.box]->setChecked(an);
}

void Support_Dateiendialog::OKButton_Click() {
    QSet<QString> angekreuzt;
    for (const auto& [name, box] : Checks)
        if (box && box->isChecked())
            angekreuzt.insert(name);
    // The list is in place before the flag and the notification, because the opener reads Filelist
    // once it sees OKPress.
    Filelist = fernwartung::dateiliste(angekreuzt);
    OKPress = true;
    platform::notifyStateChanged();
}

void Support_Dateiendialog::CancelButton_Click() {
    CancelPress = true;
    platform::notifyStateChanged();
}

void Support_Dateiendialog::closeEvent(QCloseEvent* e) {
    // The caller closes the dialog after it read a flag; a close by the frame is an Abbrechen.
    if (!OKPress && !CancelPress && isVisible()) {
        // The ignored event keeps the window open until the opener, told by the notification,
        // closes it. That second close finds CancelPress set and goes through to the base class.
        e->ignore();
        CancelButton_Click();
        return;
    }
    forms::FormBase::closeEvent(e);
}
