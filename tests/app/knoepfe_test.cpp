// Every window the control centre leads to, loaded as the program loads it: each push button,
// tool button and menu entry must run something when a person clicks it. A control connected to
// nothing looks alive and does nothing; this walk names every such control of every window.
#include "alle_fenster.h"
#include "app_fixture.h"

#include <QAbstractSpinBox>
#include <QActionGroup>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <gmock/gmock.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// QObject::receivers is protected; a pointer to it formed through a derived class may be called
// on any object.
struct Zugriff : QObject {
    static int empfaenger(const QObject* o, const char* signal) {
        return (o->*(&Zugriff::receivers))(signal);
    }
};

int empfaenger(const QObject* o, std::initializer_list<const char*> signale) {
    int n = 0;
    for (const char* s : signale)
        n += Zugriff::empfaenger(o, s);
    return n;
}

const std::initializer_list<const char*> knopfSignale = {SIGNAL(clicked(bool)), SIGNAL(pressed()),
                                                         SIGNAL(released()), SIGNAL(toggled(bool))};
const std::initializer_list<const char*> aktionsSignale = {SIGNAL(triggered(bool)), SIGNAL(toggled(bool))};

// Qt connects some of these signals itself: a tool button its own pressed and released, a button
// group and a dialog button box the signals of their members, a menu or menu bar the triggered signal of the
// entries it holds (a menu not those owned by a menu bar). Only connections beyond those count, so what Qt
// connects is measured on a stand-in of the same kind placed where the control is.
int qtAnschluesse(const QAbstractButton* b) {
    std::unique_ptr<QAbstractButton> probe;
    if (qobject_cast<const QToolButton*>(b))
        probe = std::make_unique<QToolButton>();
    else
        probe = std::make_unique<QPushButton>();
    if (QButtonGroup* g = b->group())
        g->addButton(probe.get());
    if (auto* box = qobject_cast<QDialogButtonBox*>(b->parentWidget()))
        box->addButton(probe.get(), box->buttonRole(const_cast<QAbstractButton*>(b)));
    return empfaenger(probe.get(), knopfSignale);
}

int qtAnschluesse(const QAction* a) {
    QAction probe(a->parent());
    for (QObject* o : a->associatedObjects())
        if (auto* w = qobject_cast<QWidget*>(o))
            w->addAction(&probe);
    if (QActionGroup* g = a->actionGroup())
        g->addAction(&probe);
    return empfaenger(&probe, aktionsSignale);
}

// Qt widgets built of buttons they drive themselves (calendar navigation, spin arrows, the combo
// box's popup, a tab bar's scroll arrows, a line edit's clear button, a menu bar's or tool bar's
// extension arrow, scroll bar arrows): such a button belongs to Qt, not to the window.
bool inQtVerbund(const QWidget* w, const QWidget* fenster) {
    for (const QWidget* p = w->parentWidget(); p && p != fenster; p = p->parentWidget())
        if (qobject_cast<const QCalendarWidget*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QComboBox*>(p) || qobject_cast<const QTabBar*>(p) ||
            qobject_cast<const QLineEdit*>(p) || qobject_cast<const QMenuBar*>(p) ||
            qobject_cast<const QToolBar*>(p) || qobject_cast<const QScrollBar*>(p))
            return true;
    return false;
}

QString bezeichnung(const QObject* o, const QString& text) {
    return o->objectName().isEmpty() ? text : o->objectName();
}

// Controls that are meant to do nothing when clicked, by window and name.
struct Ausnahme {
    const char* fenster;
    const char* control;
    const char* grund;
};
const Ausnahme ausnahmen[] = {
    {"StartForm", "Command27",
     "\"Termin lösch.\" is hidden from the start and never shown: nobody can click it"},
    // The article view shows the buttons beside the supplier slots as the editor has them, but
    // without caption and action: the search only shows the suppliers.
    {"Artikelsuchen", "Command1", "the article view's captionless button beside supplier slot 1"},
    {"Artikelsuchen", "Command2", "the article view's captionless button beside supplier slot 2"},
    {"Artikelsuchen", "Command3", "the article view's captionless button beside supplier slot 3"},
};

// The exceptions met by the walk; one never met is stale (renamed, removed or connected by now).
std::set<const Ausnahme*>& getroffeneAusnahmen() {
    static std::set<const Ausnahme*> getroffen;
    return getroffen;
}

bool istAusnahme(const QString& fenster, const QString& control) {
    for (const auto& a : ausnahmen)
        if (fenster == QLatin1String(a.fenster) && control == QString::fromUtf8(a.control)) {
            getroffeneAusnahmen().insert(&a);
            return true;
        }
    return false;
}

// One line for every push button, tool button and menu entry of `fenster` that runs nothing.
QStringList toteControls(const QString& name, QWidget* fenster) {
    QStringList tot;
    auto melden = [&](const QObject* o, QString text) {
        text.remove(QLatin1Char('&'));
        const QString control = bezeichnung(o, text);
        if (!istAusnahme(name, control))
            tot << QStringLiteral("%1: %2 (%3) hat keinen Handler").arg(name, control, text);
    };

    // The menus of the window and of its buttons; a calendar's month menu and the like are Qt's.
    QList<QMenu*> menues;
    for (QMenu* m : fenster->findChildren<QMenu*>())
        if (!inQtVerbund(m, fenster))
            menues << m;

    for (QAbstractButton* b : fenster->findChildren<QAbstractButton*>()) {
        auto* push = qobject_cast<QPushButton*>(b);
        auto* tool = qobject_cast<QToolButton*>(b);
        if (!push && !tool)
            continue; // check boxes and radio buttons are states, read when something else runs
        // Qt's own children carry names beginning with "qt_" (calendar arrows, menu bar extension).
        if (b->objectName().startsWith(QLatin1String("qt_")) || inQtVerbund(b, fenster))
            continue;
        QMenu* menu = push ? push->menu() : tool->menu();
        if (menu) {
            menues << menu; // the button opens its menu; the menu's entries are checked
            continue;
        }
        if (empfaenger(b, knopfSignale) > qtAnschluesse(b))
            continue;
        if (QButtonGroup* g = b->group()) {
            // A click in a group counts when the group's own signals are taken.
            if (empfaenger(g, {SIGNAL(buttonClicked(QAbstractButton*)), SIGNAL(idClicked(int)),
                               SIGNAL(buttonToggled(QAbstractButton*, bool)), SIGNAL(idToggled(int, bool))}) >
                0)
                continue;
        }
        if (auto* box = qobject_cast<QDialogButtonBox*>(b->parentWidget())) {
            // The box connects its buttons and reports through its own signals.
            if (empfaenger(box, {SIGNAL(clicked(QAbstractButton*)), SIGNAL(accepted()), SIGNAL(rejected()),
                                 SIGNAL(helpRequested())}) > 0)
                continue;
        }
        melden(b, b->text());
    }

    // Every entry reachable from the window's menu bars, menus and button menus, submenus included.
    std::set<QAction*> gesehen;
    std::function<void(QAction*)> pruefen = [&](QAction* a) {
        if (!gesehen.insert(a).second || a->isSeparator())
            return;
        if (QMenu* sub = a->menu()) {
            for (QAction* s : sub->actions())
                pruefen(s);
            return;
        }
        if (empfaenger(a, aktionsSignale) > qtAnschluesse(a))
            return;
        // The entry may be served by its menu's or menu bar's triggered signal.
        for (QObject* o : a->associatedObjects())
            if ((qobject_cast<QMenu*>(o) || qobject_cast<QMenuBar*>(o)) &&
                Zugriff::empfaenger(o, SIGNAL(triggered(QAction*))) > 0)
                return;
        melden(a, a->text());
    };
    for (QMenuBar* leiste : fenster->findChildren<QMenuBar*>())
        for (QAction* a : leiste->actions())
            pruefen(a);
    for (QMenu* m : menues)
        for (QAction* a : m->actions())
            pruefen(a);
    return tot;
}

class KnoepfeTest : public apptest::AppTest {};

using ::testing::UnorderedElementsAre;

} // namespace

TEST_F(KnoepfeTest, EveryButtonAndMenuEntryOfEveryWindowRunsSomething) {
    StartForm::runStartupOnLoad = false;
    useDataFolder();
    QStringList tot;
    for (const auto& f : apptest::alleFenster()) {
        forms::FormBase& w = f.laden();
        ASSERT_TRUE(w.isFormLoaded()) << f.name;
        tot += toteControls(QString::fromUtf8(f.name), &w);
    }
    EXPECT_TRUE(tot.isEmpty()) << tot.join(QLatin1Char('\n')).toStdString();
    for (const auto& a : ausnahmen)
        EXPECT_TRUE(getroffeneAusnahmen().count(&a))
            << a.fenster << ": " << a.control << " ist keine Ausnahme mehr (" << a.grund << ")";
}

// The walk on a window made for it: what Qt connects itself (menus and menu bars to their entries,
// tool buttons to themselves, a button box to its buttons) does not count as a handler, and Qt's
// own buttons inside its composite widgets are not the window's.
TEST_F(KnoepfeTest, TheWalkReportsWhatRunsNothingAndPassesOverQtsOwnButtons) {
    QWidget w;
    auto name = [](auto* o, const char* n) {
        o->setObjectName(QLatin1String(n));
        return o;
    };
    auto lebt = [&w](auto* o, auto signal) { QObject::connect(o, signal, &w, [] {}); };

    auto* leiste = new QMenuBar(&w);
    name(leiste->addAction(QStringLiteral("Oben")), "obenTot");
    lebt(name(leiste->addAction(QStringLiteral("Oben")), "obenLebt"), &QAction::triggered);
    QMenu* menue = leiste->addMenu(QStringLiteral("&Datei"));
    name(menue->addAction(QStringLiteral("&Unten")), "untenTot");
    menue->addSeparator();
    lebt(name(menue->addAction(QStringLiteral("Unten")), "untenLebt"), &QAction::toggled);
    QMenu* unter = menue->addMenu(QStringLiteral("Weiter"));
    name(unter->addAction(QStringLiteral("Tief")), "tiefTot");

    name(new QPushButton(QStringLiteral("Knopf"), &w), "knopfTot");
    lebt(name(new QPushButton(QStringLiteral("Knopf"), &w), "knopfLebt"), &QPushButton::clicked);
    name(new QToolButton(&w), "werkzeugTot")->setText(QStringLiteral("..."));
    lebt(name(new QToolButton(&w), "werkzeugLebt"), &QToolButton::released);
    auto* mitMenue = name(new QPushButton(QStringLiteral("Mehr"), &w), "mitMenue");
    mitMenue->setMenu(new QMenu(mitMenue));
    name(mitMenue->menu()->addAction(QStringLiteral("Eintrag")), "eintragTot");

    auto* gruppe = new QButtonGroup(&w);
    gruppe->addButton(name(new QPushButton(QStringLiteral("Gruppe"), &w), "gruppeTot"));
    auto* gruppeLebt = new QButtonGroup(&w);
    gruppeLebt->addButton(name(new QPushButton(QStringLiteral("Gruppe"), &w), "gruppeLebt"));
    lebt(gruppeLebt, &QButtonGroup::idClicked);
    new QDialogButtonBox(QDialogButtonBox::Ok, &w);
    lebt(new QDialogButtonBox(QDialogButtonBox::Cancel, &w), &QDialogButtonBox::rejected);

    new QCalendarWidget(&w);
    new QSpinBox(&w);
    (new QLineEdit(&w))->setClearButtonEnabled(true);
    auto* reiter = new QTabBar(&w);
    for (int i = 0; i < 20; ++i)
        reiter->addTab(QStringLiteral("Reiter %1").arg(i));
    reiter->setUsesScrollButtons(true);

    std::vector<std::string> tot;
    for (const QString& zeile : toteControls(QStringLiteral("Probe"), &w))
        tot.push_back(zeile.toStdString());
    EXPECT_THAT(tot,
                UnorderedElementsAre(
                    "Probe: obenTot (Oben) hat keinen Handler", "Probe: untenTot (Unten) hat keinen Handler",
                    "Probe: tiefTot (Tief) hat keinen Handler", "Probe: knopfTot (Knopf) hat keinen Handler",
                    "Probe: werkzeugTot (...) hat keinen Handler",
                    "Probe: eintragTot (Eintrag) hat keinen Handler",
                    "Probe: gruppeTot (Gruppe) hat keinen Handler", "Probe: OK (OK) hat keinen Handler"));
}
