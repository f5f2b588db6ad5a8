#include "platform/widgets/forms.h"

#include "platform/dialogs.h"
#include "platform/waituntil.h"
#include "platform/widgets/anwendung.h"
#include "platform/widgets/fensterbesitzer.h"
#include "platform/widgets/nachvorn.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <initializer_list>
#include <optional>
#include <tuple>
#include <type_traits>

namespace forms {

namespace {
void knoepfeMitPlatz(QWidget* fenster);
QRect rahmenflaeche(const QWidget* fenster);
QRect jetzigerRahmen(const QWidget* fenster);
void zurueckAufRahmen(QWidget* fenster, const QRect& rahmen, bool erstesMal);
bool ohneFensterverwalter();
void beiseiteMerken(std::initializer_list<FormBase*> fenster, const QWidget* fuer,
                    const std::vector<const QWidget*>& inSicht);
void vorBeiseiteFrei(const std::vector<QWidget*>& neu);
// The frame a window was last put at, kept on the window.
constexpr char kGesetzterRahmen[] = "belegwerkGesetzterRahmen";
// Where the controls of an unloaded window wait while still in use: a widget never shown.
QWidget* ablage() {
    static QPointer<QWidget> w;
    if (!w)
        w = new QWidget;
    return w;
}
// A child of a window that is itself a shown modal window: a dialog or box opened from it whose
// caller waits for its answer. (A box that waits for nobody ends with its window.)
bool offenerDialog(const QObject* kind) {
    const auto* w = qobject_cast<const QWidget*>(kind);
    return w && w->isWindow() && w->isVisible() && w->isModal();
}
} // namespace

FormBase::FormBase(QWidget* parent) : QWidget(parent, Qt::Window) {}

FormBase::~FormBase() = default;

void FormBase::alsDialog() {
    setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
}

void FormBase::ensureLoaded() {
    if (loaded_)
        return;
    keptChildren_.clear();
    for (QObject* c : children())
        keptChildren_.append(c);
    buildControls();
    loaded_ = true;
    platziert_ = false;
    letzterRahmen_.reset();
    emit loadedChanged(true);
    Form_Load();
}

void FormBase::Show(const QWidget* ueber) {
    zeigen(ueber, Platzierung::Darueber);
}

void FormBase::ShowNeben(const QWidget* neben) {
    zeigen(neben, Platzierung::Daneben);
}

void FormBase::ShowFuer(const QWidget* fenster) {
    zeigen(nullptr, Platzierung::Darueber, fenster);
}

void FormBase::zeigen(const QWidget* bezug, Platzierung art, const QWidget* fuer) {
    // Loaded by ShowNebeneinander or ShowBeiseite: a Show of the load handler is left to the row,
    // which places and shows the window.
    if (laedtInReihe_)
        return;
    const bool verborgen = !isVisible();
    const bool benannt = bezug || fuer;
    // Taken before the load, whose handler may show boxes or other windows.
    const QPointer<const QWidget> oeffner = bezug  ? bezug->window()
                                            : fuer ? fuer->window()
                                                   : oeffnerVon(this);
    ensureLoaded();
    if (!loaded_) // Form_Load may unload the window again
        return;
    // A load handler that showed the window itself (the control centre's start-up) lifted it then;
    // a window it opened after that (the settings on a rate that is none) stays in front of it.
    const bool vomLadenGezeigt = verborgen && isVisible();
    const QWidget* ueber = oeffner && oeffner->window() != this ? oeffner.data() : nullptr;
    // The owner at every opening: the window named; without one, a dialog opened anew takes the
    // window it is opened from, one shown keeps its owner while that is shown.
    if (benannt || verborgen || !besitzer_ || !besitzer_->isVisible())
        besitzerSetzen(ueber);
    // A load handler that showed the window (the control centre's start-up) has placed it.
    if (verborgen && !isVisible()) {
        if (!bezug && (letzterRahmen_ || platziert_ || eigenerPlatz_))
            zurueckAufRahmen(this, letzterRahmen_.value_or(jetzigerRahmen(this)), !platziert_);
        else if (art == Platzierung::Daneben)
            platzierenNeben(this, ueber);
        else
            platzieren(this, ueber);
        vorBeiseiteFrei({this});
        platziert_ = true;
        ueberObenGehaltenen(this);
    }
    show();
    if (vomLadenGezeigt)
        return;
    raise();
    activateWindow();
}

void FormBase::ShowNebeneinander(std::initializer_list<FormBase*> fenster, const QWidget* ueber) {
    zeigenInReihe(fenster, ueber, false, {});
}

void FormBase::ShowBeiseite(std::initializer_list<FormBase*> fenster, const QWidget* fuer,
                            const std::vector<const QWidget*>& inSicht) {
    zeigenInReihe(fenster, fuer, true, inSicht);
}

void FormBase::zeigenInReihe(std::initializer_list<FormBase*> fenster, const QWidget* ueber, bool beiseite,
                             const std::vector<const QWidget*>& inSicht) {
    const QPointer<const QWidget> oeffner = ueber ? ueber->window() : oeffnerVon(nullptr);
    std::vector<QWidget*> neu;
    for (FormBase* f : fenster) {
        const bool verborgen = !f->isVisible();
        // A load handler that shows its window (the order window's) leaves placing and showing
        // to the row: shown first over the opener, it would be placed a second time while mapped.
        f->laedtInReihe_ = true;
        f->ensureLoaded();
        f->laedtInReihe_ = false;
        if (f->loaded_)
            f->besitzerSetzen(oeffner);
        if (f->loaded_ && verborgen) {
            neu.push_back(f);
            f->platziert_ = true;
        }
    }
    if (beiseite) {
        platzierenBeiseite(neu, oeffner, inSicht);
        beiseiteMerken(fenster, oeffner, inSicht);
    } else {
        platzierenNebeneinander(neu, oeffner);
        vorBeiseiteFrei(neu);
    }
    for (QWidget* f : neu)
        ueberObenGehaltenen(f);
    for (FormBase* f : fenster)
        if (f->loaded_) {
            f->show();
            f->raise();
            f->activateWindow();
        }
}

void FormBase::besitzerSetzen(const QWidget* besitzer) {
    if (windowType() != Qt::Dialog)
        return;
    const QWidget* neu =
        besitzer && besitzer->isVisible() && besitzer->window() != this ? besitzer->window() : nullptr;
    if (neu != besitzer_) {
        disconnect(besitzerWache_);
        besitzer_ = neu;
        // The owner hidden is let go; shown anew (the calendar closed and opened again under its
        // appointment dialog), it has this dialog above it again.
        if (neu && neu->windowHandle())
            besitzerWache_ =
                connect(neu->windowHandle(), &QWindow::visibleChanged, this, [this](bool sichtbar) {
                    if (!sichtbar) {
                        besitzerAnwenden();
                        return;
                    }
                    // Once the window manager has taken the owner's window back.
                    QMetaObject::invokeMethod(
                        this,
                        [this] {
                            besitzerAnwenden();
                            if (isVisible())
                                raise();
                        },
                        Qt::QueuedConnection);
                });
    }
    besitzerAnwenden();
}

void FormBase::besitzerAnwenden() {
    QWindow* eigen = windowHandle();
    if (!eigen || windowType() != Qt::Dialog)
        return; // made as the window is shown (QEvent::WinIdChange)
    QWindow* ziel = besitzer_ ? besitzer_->windowHandle() : nullptr;
    if (ziel && !ziel->isVisible())
        ziel = nullptr;
    // Never a ring of owners: a window that is, through others, a dialog of this one.
    for (const QWindow* w = ziel; w; w = w->transientParent())
        if (w == eigen) {
            ziel = nullptr;
            break;
        }
    if (eigen->transientParent() == ziel)
        return;
    eigen->setTransientParent(ziel);
    // Qt tells the window manager only as the window is shown.
    besitzerMitteilen(eigen);
}

bool FormBase::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate)
        zuletztAktiv(this);
    // The window system's window is made as the window is shown, before it is put on the
    // screen: the owner goes with it.
    if (e->type() == QEvent::WinIdChange)
        besitzerAnwenden();
    // A shown window that grows (details it shows need more room) stays wholly on the screen.
    if (e->type() == QEvent::Resize && isVisible() && isWindow()) {
        const auto* r = static_cast<QResizeEvent*>(e);
        if (r->size().width() > r->oldSize().width() || r->size().height() > r->oldSize().height())
            QMetaObject::invokeMethod(
                this, [this] { aufDemSchirmHalten(this); }, Qt::QueuedConnection);
    }
    // Where the window stood, taken while it is still shown: once hidden, the window manager may
    // report its inside where its frame was. Until the window manager has framed it, that is
    // where it was put.
    if (e->type() == QEvent::Hide && !e->spontaneous() && isWindow()) {
        if (ohneFensterverwalter() || (windowHandle() && !windowHandle()->frameMargins().isNull()))
            letzterRahmen_ = rahmenflaeche(this);
        else if (const QVariant gesetzt = property(kGesetzterRahmen); gesetzt.isValid())
            letzterRahmen_ = gesetzt.toRect();
    }
    const bool erledigt = QWidget::event(e);
    // The layout has taken a change of the controls (a caption, details shown): every button keeps
    // room for its caption and the window's smallest size follows its layout's, as when it opened.
    if (e->type() == QEvent::LayoutRequest && loaded_ && isVisible() && layout()) {
        knoepfeMitPlatz(this);
        kleinsteGroesseNachLayout(this);
    }
    return erledigt;
}

void FormBase::Hide() {
    hide();
}

bool FormBase::NeuZeigen() {
    const bool gezeigt = isVisible();
    if (!Unload())
        return false;
    // Taken as the window was hidden by the unload.
    const std::optional<QRect> rahmen = gezeigt ? letzterRahmen_ : std::nullopt;
    ensureLoaded();
    if (!loaded_)
        return true;
    letzterRahmen_ = rahmen;
    Show();
    return true;
}

bool FormBase::Unload() {
    if (!loaded_ || unloading_)
        return true;
    // A window at work is not unloaded under its work, whoever asks: the work would go on in the
    // controls of the window loaded next. The caller sees the refusal as a cancel.
    if (amArbeiten())
        return false;
    unloading_ = true;
    bool cancel = false;
    Form_QueryUnload(cancel);
    if (!cancel)
        Form_Unload(cancel);
    freigegeben_ = false;
    if (cancel) {
        unloading_ = false;
        return false;
    }
    hide();
    discardControls();
    loaded_ = false;
    unloading_ = false;
    ++aufgabenStand_;
    emit loadedChanged(false);
    // The question that waits for this window's answer goes with it: its wait ends as closed,
    // and no later question is refused for a window that is gone.
    if (FormBase* frage = offeneFrage(); frage && frage != this && frage->dientFuer() == this)
        frage->Unload();
    return true;
}

void FormBase::discardControls() {
    clearControlArrays();
    delete layout();
    // Everything made while loaded goes: widgets, layouts, and also timers and other objects
    // that would otherwise keep running and be made twice on the next load.
    const QObjectList current = children();
    QList<QPointer<QObject>> doomed;
    for (QObject* c : current)
        if (!keptChildren_.contains(c))
            doomed.append(c);
    // Nothing that outlives a control, nor another control, watches it any longer: a filter
    // would otherwise see the events of a control half destroyed (a child it loses, say) and
    // compare or cast it as the control it no longer is.
    QList<QObject*> filters{this};
    for (const auto& k : keptChildren_)
        if (k)
            filters.append(k.data());
    for (const auto& c : doomed)
        filters.append(c.data());
    for (const auto& c : doomed) {
        if (!c)
            continue;
        QList<QObject*> watched = c->findChildren<QObject*>();
        watched.prepend(c.data());
        for (QObject* w : watched)
            for (QObject* f : filters)
                w->removeEventFilter(f);
    }
    // A dialog or box opened from the window that is still open and whose caller waits for it (a
    // message box in its exec) is not the window's to delete: it stays until its caller is done
    // with it. While one is open, or while an event to a control is still being
    // delivered (a button that unloads its own window, a menu entry of its menu bar or menu, a
    // timer's tick), the code that waits or handles may still use any control: they all go once
    // that is over.
    bool inGebrauch = false;
    for (const auto& c : doomed)
        if (c && (offenerDialog(c) || platform::inZustellung(c)))
            inGebrauch = true;
    // The window and what outlives a load hold the handlers.
    QList<QObject*> handelnde{this};
    for (const auto& k : keptChildren_)
        if (k)
            handelnde.append(k.data());
    std::vector<QPointer<QObject>> spaeter;
    for (const auto& c : doomed) {
        // Gone with a deleted parent, or an open box kept for its caller.
        if (!c || offenerDialog(c))
            continue;
        if (!inGebrauch) {
            delete c.data();
            continue;
        }
        // Taken out of the window at once, so that a load meanwhile builds its own controls
        // beside none of these, and no handler of the window runs for them any longer.
        QList<QObject*> teile = c->findChildren<QObject*>();
        teile.prepend(c.data());
        for (QObject* t : teile)
            for (QObject* f : handelnde)
                QObject::disconnect(t, nullptr, f, nullptr);
        if (auto* w = qobject_cast<QWidget*>(c.data())) {
            w->hide();
            // Under a holder that is never shown: a control shown by code that still runs
            // stays out of sight.
            w->setParent(ablage());
        } else {
            if (auto* uhr = qobject_cast<QTimer*>(c.data()))
                uhr->stop();
            c->setParent(ablage());
        }
        spaeter.push_back(c);
    }
    if (!spaeter.empty())
        platform::nachZustellung([spaeter] {
            for (const auto& c : spaeter)
                delete c.data();
        });
}

void FormBase::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        const auto buttons = findChildren<QPushButton*>();
        for (QPushButton* b : buttons)
            if (b->isDefault() && b->isVisible() && b->isEnabled() && b->window() == this) {
                b->click();
                return;
            }
    }
    QWidget::keyPressEvent(e);
}

void FormBase::closeEvent(QCloseEvent* e) {
    e->ignore();
    // Closed by code or by the window manager while at work: it stays, nothing is asked or lost.
    if (amArbeiten())
        return;
    if (loaded_)
        Schliessen();
    else
        hide();
}

namespace {
// Whether `o` is `fenster` or part of it: its controls, actions and menus' popups, but no window of
// its own beside it (a dialog or message box asked for it).
bool gehoertZu(const QObject* o, const QWidget* fenster) {
    // The window system's window of a widget gets a click first and gives the focus before the
    // widget sees it: it is held back there.
    if (const auto* w = qobject_cast<const QWindow*>(o)) {
        o = nullptr;
        for (QWidget* oben : QApplication::topLevelWidgets())
            if (oben->windowHandle() == w)
                o = oben;
    }
    for (; o; o = o->parent()) {
        if (o == fenster)
            return true;
        if (const auto* w = qobject_cast<const QWidget*>(o);
            w && w->isWindow() && w->windowType() != Qt::Popup)
            return false;
    }
    return false;
}
} // namespace

namespace {
// Sees the clicks an Arbeit holds back before its filter drops them (filters installed later run
// first) and names the button or close box they were meant for.
class Abweisung : public QObject {
public:
    Abweisung(QPointer<FormBase> fenster, std::function<void(QWidget*)> melden)
        : fenster_(std::move(fenster)), melden_(std::move(melden)) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!fenster_ || aktiv_ || !gehoertZu(o, fenster_))
            return false;
        QWidget* ziel = nullptr;
        if (e->type() == QEvent::Close && e->spontaneous()) {
            ziel = fenster_;
        } else if (e->type() == QEvent::MouseButtonRelease &&
                   static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            // The window system's window gets the click first: the control under the pointer.
            QWidget* w = qobject_cast<QWidget*>(o);
            if (!w && o == fenster_->windowHandle())
                w = fenster_->childAt(static_cast<QMouseEvent*>(e)->position().toPoint());
            for (; w && w != fenster_; w = w->parentWidget())
                if (auto* knopf = qobject_cast<QAbstractButton*>(w); knopf && knopf->isEnabled()) {
                    ziel = knopf;
                    break;
                }
        }
        if (!ziel)
            return false;
        e->ignore();
        aktiv_ = true;
        melden_(ziel);
        aktiv_ = false;
        return true;
    }

private:
    QPointer<FormBase> fenster_;
    std::function<void(QWidget*)> melden_;
    bool aktiv_ = false; // its notice is shown
};
} // namespace

Arbeit::Arbeit(FormBase& fenster) : fenster_(&fenster) {
    ++fenster.arbeiten_;
    sperre_ = std::make_unique<platform::Eingabesperre>(
        [f = fenster_](QObject* o) { return f && gehoertZu(o, f); });
}

Arbeit::Arbeit(FormBase& fenster, std::function<void(QWidget* ziel)> abgewiesen) : Arbeit(fenster) {
    abweisung_ = std::make_unique<Abweisung>(fenster_, std::move(abgewiesen));
}

Arbeit::~Arbeit() {
    abweisung_.reset();
    sperre_.reset();
    if (fenster_)
        --fenster_->arbeiten_;
}

bool FormBase::Schliessen() {
    if (!loaded_)
        return true;
    // The question brings the window it asks about to the front.
    if (!FreigabeEinholen())
        return false;
    const bool weg = Unload();
    FreigabeVerfallen();
    return weg;
}

bool FormBase::FreigabeEinholen() {
    if (!loaded_ || !isVisible())
        return true;
    if (!aufgabeFreigeben())
        return false;
    freigegeben_ = true;
    return true;
}

// ---- A new task in the window ----

bool FormBase::AufgabeBeginnen() {
    if (!loaded_)
        return true;
    const bool beendet = FreigabeEinholen() && aufgabeBeenden();
    // A window that stays loaded for the new task asks again when that one ends.
    FreigabeVerfallen();
    if (!beendet) {
        if (loaded_)
            nachVorn(this);
        return false;
    }
    ++aufgabenStand_;
    emit aufgabeEndet();
    return true;
}

bool FormBase::NeueAufgabe(const std::function<bool()>& freigeben) {
    if (freigeben ? !freigeben() : !aufgabeFreigeben())
        return false;
    ++aufgabenStand_;
    emit aufgabeEndet();
    return true;
}

namespace {

// Windows of the program in the order they were last active, the latest first.
std::vector<QPointer<QWidget>>& aktivierungen() {
    static std::vector<QPointer<QWidget>> liste;
    return liste;
}

// The window manager's frame as last seen around a shown window; before any, room for a title
// bar and borders.
QMargins& bekannterRahmen() {
    static QMargins rand(4, 30, 4, 4);
    return rand;
}

// The offscreen platform (the tests' screen) has no window manager: no frame is drawn, and what
// it reports as one is not a window manager's. Its windows keep the guessed frame throughout.
bool ohneFensterverwalter() {
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

QMargins rahmenVon(const QWidget* fenster) {
    if (fenster->windowFlags().testFlag(Qt::FramelessWindowHint))
        return {};
    if (fenster->isVisible() && fenster->windowHandle() && !ohneFensterverwalter()) {
        // Asked of the window system each time; a widget's own frame geometry can lag behind.
        if (const QMargins m = fenster->windowHandle()->frameMargins(); !m.isNull())
            bekannterRahmen() = m;
    }
    return bekannterRahmen();
}

// A shown window's frame as it stands on the screen.
QRect rahmenflaeche(const QWidget* fenster) {
    return fenster->geometry().marginsAdded(rahmenVon(fenster));
}

const QWidget* sichtbar(const QWidget* w) {
    return w && w->isVisible() ? w->window() : nullptr;
}

QRect freieFlaeche(const QWidget* fenster, const QWidget* bezug) {
    const QScreen* schirm = bezug ? bezug->screen() : fenster->screen();
    if (!schirm)
        schirm = QGuiApplication::primaryScreen();
    return schirm ? schirm->availableGeometry() : QRect();
}

// ---- A window's size ----
// Each time a hidden window opens, groesseZumOeffnen runs four steps: vorbereiten (style,
// buttons' room, layouts measured), kleinsteGroesseSetzen (never below the layout's smallest
// size), gewuenschteGroesse (the layout's size the first time, as wide as the title) and
// aufSchirmBegrenzen (inside the free area with the frame). While the window is shown, every
// change of its layout runs knoepfeMitPlatz and kleinsteGroesseNachLayout again (FormBase::event).

} // namespace

int knopfbreite(const QPushButton* knopf, const QString& beschriftung) {
    const QStyle* stil = knopf->style();
    int noetig =
        knopf->fontMetrics().size(Qt::TextShowMnemonic, beschriftung).width() +
        2 * (stil->pixelMetric(QStyle::PM_ButtonMargin) + stil->pixelMetric(QStyle::PM_DefaultFrameWidth));
    if (!knopf->icon().isNull())
        noetig += knopf->iconSize().width() + 4;
    return noetig;
}

namespace {

// Every push button of the window with room for its caption, as wide as the caption stands when
// the window is shown.
void knoepfeMitPlatz(QWidget* fenster) {
    for (QPushButton* k : fenster->findChildren<QPushButton*>())
        if (!k->text().isEmpty() && k->window() == fenster)
            knopfPlatzGeben(k);
}

// Fonts and style as the window will be drawn with, before anything is measured; every button with
// room for its caption; the layouts measured afresh with it.
void vorbereiten(QWidget* fenster) {
    fenster->ensurePolished();
    knoepfeMitPlatz(fenster);
    QLayout* l = fenster->layout();
    if (!l)
        return;
    // A window not shown yet keeps the sizes its inner layouts reported before.
    for (QLayout* innen : fenster->findChildren<QLayout*>())
        innen->invalidate();
    for (QWidget* w : fenster->findChildren<QWidget*>())
        if (w->layout())
            w->updateGeometry();
    l->activate();
}

// The window's smallest size at its opening: never below its layout's; a window of fixed size (a
// dialog) as large as its layout asks, buttons included, and as wide as its title `titel`.
void kleinsteGroesseSetzen(QWidget* fenster, int titel) {
    if (fenster->minimumSize() != fenster->maximumSize()) {
        kleinsteGroesseNachLayout(fenster);
        return;
    }
    if (QLayout* l = fenster->layout())
        fenster->setFixedSize(fenster->maximumSize().expandedTo(l->totalSizeHint()));
    if (fenster->width() < titel)
        fenster->setFixedWidth(titel);
}

// The size a window opened for the first time since its load, or never sized, asks for: at least
// its layout's and as wide as its title `titel`; else the size it has.
QSize gewuenschteGroesse(QWidget* fenster, int titel, bool erstesMal) {
    if (!erstesMal && fenster->testAttribute(Qt::WA_Resized))
        return fenster->size();
    QSize wunsch = fenster->sizeHint();
    if (!wunsch.isValid()) {
        fenster->adjustSize();
        wunsch = fenster->size();
    }
    wunsch = wunsch.expandedTo(QSize(titel, 0));
    return fenster->testAttribute(Qt::WA_Resized) ? fenster->size().expandedTo(wunsch) : wunsch;
}

// The window at `groesse`, no larger than the free area `frei` with room for its frame `rand`, its
// smallest size permitting; returns the size of its frame. One resize to the bounded size: a
// window already shown never passes through a size larger than the screen, which the window
// manager could still apply after the bounded one.
QSize aufSchirmBegrenzen(QWidget* fenster, QSize groesse, const QRect& frei, const QMargins& rand) {
    groesse = groesse.boundedTo(frei.size().shrunkBy(rand)).expandedTo(fenster->minimumSize());
    if (groesse != fenster->size())
        fenster->resize(groesse);
    return groesse.grownBy(rand);
}

// The width a window's whole title needs in the title bar. The title bar's font is the window
// manager's; the application font in bold is a fair measure, and the buttons of the bar take
// about 140 px.
int titelNoetig(const QWidget* fenster) {
    QFont f = fenster->font();
    f.setBold(true);
    return QFontMetrics(f).horizontalAdvance(fenster->windowTitle()) + 140;
}

// The width a window is given for its title: what the whole title needs, within the free area
// `frei` with room for the frame `rand`.
int titelbreiteIn(const QWidget* fenster, const QRect& frei, const QMargins& rand) {
    const int noetig = titelNoetig(fenster);
    return frei.isEmpty() ? noetig : std::min(noetig, frei.width() - rand.left() - rand.right());
}

// The window's size as it opens, with its frame on the free area `frei`; returns the size of its
// frame.
QSize groesseZumOeffnen(QWidget* fenster, const QRect& frei, const QMargins& rand, bool erstesMal) {
    vorbereiten(fenster);
    const int titel = titelbreiteIn(fenster, frei, rand);
    kleinsteGroesseSetzen(fenster, titel);
    return aufSchirmBegrenzen(fenster, gewuenschteGroesse(fenster, titel, erstesMal), frei, rand);
}

QRect eingepasst(QRect rahmen, const QRect& frei) {
    rahmen.moveLeft(
        std::clamp(rahmen.left(), frei.left(), std::max(frei.left(), frei.right() + 1 - rahmen.width())));
    rahmen.moveTop(
        std::clamp(rahmen.top(), frei.top(), std::max(frei.top(), frei.bottom() + 1 - rahmen.height())));
    return rahmen;
}

// Whether the window is placed by its inside: once it has a window of the window system, made
// when it was first shown, which stays through hiding and unloading (and a change of the
// window's flags, which the loads of dialogs make); with no window manager, always.
bool nachInnenPlatziert(const QWidget* fenster) {
    return (fenster->windowHandle() && fenster->windowHandle()->handle()) || ohneFensterverwalter();
}

// Puts the window's frame at `rahmen`. A window never shown yet is moved by its frame, which the
// window manager then puts there itself; one shown before has its inside set, the frame around it
// being known by then, since a move of a hidden window that was shown before can land its
// inside where its frame should have gone.
void rahmenSetzen(QWidget* fenster, const QRect& rahmen, const QMargins& rand) {
    fenster->setProperty(kGesetzterRahmen, rahmen);
    if (!nachInnenPlatziert(fenster)) {
        fenster->move(rahmen.topLeft());
        return;
    }
    const QRect innen(rahmen.topLeft() + QPoint(rand.left(), rand.top()), fenster->size());
    // The window manager may have left a hidden window elsewhere than the program last put it;
    // the same place again would not be passed on, so it goes there by a step aside.
    if (!fenster->isVisible() && fenster->geometry() == innen)
        fenster->setGeometry(innen.translated(1, 0));
    fenster->setGeometry(innen);
}

// What every placement starts from: the free area of the screen (of `bezug` where given) and
// the window bounded to it with its frame, the frame read from `bezug` first, since a shown window
// tells the frame the window manager gives. None without a screen.
struct Platz {
    QRect frei;
    QMargins rand;
    QSize rahmengroesse;
};
std::optional<Platz> platzFuer(QWidget* fenster, const QWidget* bezug, bool erstesMal = true) {
    const QRect frei = freieFlaeche(fenster, bezug);
    if (frei.isEmpty())
        return std::nullopt;
    if (bezug)
        rahmenVon(bezug);
    const QMargins rand = rahmenVon(fenster);
    return Platz{frei, rand, groesseZumOeffnen(fenster, frei, rand, erstesMal)};
}

// Where a window stands: one shown before by its inside, whose place the window manager reports,
// one never shown by the frame position it was given.
QRect jetzigerRahmen(const QWidget* fenster) {
    const QMargins rand = rahmenVon(fenster);
    return nachInnenPlatziert(fenster) ? fenster->geometry().marginsAdded(rand)
                                       : QRect(fenster->pos(), fenster->size().grownBy(rand));
}

} // namespace

void aufDemSchirmHalten(QWidget* fenster) {
    if (!fenster->isVisible())
        return;
    const QRect frei = freieFlaeche(fenster, nullptr);
    const QRect rahmen = rahmenflaeche(fenster);
    if (frei.isEmpty() || frei.contains(rahmen))
        return;
    rahmenSetzen(fenster, eingepasst(rahmen, frei), rahmenVon(fenster));
}

namespace {

// Back at the frame `rahmen` it had, as far as the screen allows; the first time since its load
// at the size its layout asks for.
void zurueckAufRahmen(QWidget* fenster, const QRect& rahmen, bool erstesMal) {
    if (const auto p = platzFuer(fenster, nullptr, erstesMal))
        rahmenSetzen(fenster, eingepasst(QRect(rahmen.topLeft(), p->rahmengroesse), p->frei), p->rand);
}

} // namespace

int titelbreite(const QWidget* fenster) {
    return titelbreiteIn(fenster, freieFlaeche(fenster, nullptr), rahmenVon(fenster));
}

void kleinsteGroesseNachLayout(QWidget* fenster) {
    // A smallest size of the window's own (room for its title, say) replaces its layout's in Qt.
    if (QLayout* l = fenster->layout(); l && fenster->minimumSize() != fenster->maximumSize())
        fenster->setMinimumSize(fenster->minimumSize().expandedTo(l->totalMinimumSize()));
}

void knopfPlatzGeben(QPushButton* knopf) {
    const int noetig = knopfbreite(knopf, knopf->text());
    if (knopf->minimumWidth() < noetig)
        knopf->setMinimumWidth(std::min(noetig, knopf->maximumWidth()));
}

void zuletztAktiv(QWidget* fenster) {
    auto& liste = aktivierungen();
    std::erase_if(liste, [fenster](const QPointer<QWidget>& w) { return !w || w == fenster; });
    liste.insert(liste.begin(), fenster);
}

const QWidget* oeffnerVon(const QWidget* fenster) {
    // The active window, or when that has just closed (a dialog that leads on to the window),
    // the window that was active before it.
    const QWidget* aktiv = sichtbar(QApplication::activeWindow());
    if (aktiv && aktiv != fenster)
        return aktiv;
    for (const auto& w : aktivierungen())
        if (w && w != fenster && w->isVisible())
            return w;
    return nullptr;
}

void platzieren(QWidget* fenster, const QWidget* ueber) {
    if (!fenster)
        return;
    const QWidget* bezug = sichtbar(ueber);
    if (bezug == fenster)
        bezug = nullptr;
    const auto p = platzFuer(fenster, bezug);
    if (!p)
        return;
    QRect ziel(QPoint(0, 0), p->rahmengroesse);
    ziel.moveCenter(bezug ? rahmenflaeche(bezug).center() : p->frei.center());
    rahmenSetzen(fenster, eingepasst(ziel, p->frei), p->rand);
}

void platzierenNeben(QWidget* fenster, const QWidget* neben) {
    if (!fenster)
        return;
    const QWidget* bezug = sichtbar(neben);
    const auto p = bezug && bezug != fenster ? platzFuer(fenster, bezug) : std::nullopt;
    if (!p) {
        platzieren(fenster, bezug);
        return;
    }
    const QRect daneben = rahmenflaeche(bezug);
    QRect ziel(QPoint(0, 0), p->rahmengroesse);
    ziel.moveCenter(daneben.center());
    for (const int links : {daneben.right() + 1, daneben.left() - ziel.width()}) {
        ziel.moveLeft(links);
        if (ziel.left() >= p->frei.left() && ziel.right() <= p->frei.right()) {
            rahmenSetzen(fenster, eingepasst(ziel, p->frei), p->rand);
            return;
        }
    }
    platzieren(fenster, bezug);
}

namespace {
// The places of windows opened together in a row (none without a screen), and the row's width.
std::optional<std::vector<Platz>> plaetzeInReihe(const std::vector<QWidget*>& fenster, const QWidget* bezug,
                                                 int& breite) {
    std::vector<Platz> plaetze;
    breite = 0;
    for (QWidget* f : fenster) {
        const auto p = platzFuer(f, bezug);
        if (!p)
            return std::nullopt;
        plaetze.push_back(*p);
        breite += p->rahmengroesse.width();
    }
    return plaetze;
}
} // namespace

void platzierenNebeneinander(const std::vector<QWidget*>& fenster, const QWidget* ueber) {
    if (fenster.empty())
        return;
    const QWidget* bezug = sichtbar(ueber);
    int breite = 0;
    auto gefunden = plaetzeInReihe(fenster, bezug, breite);
    if (!gefunden)
        return;
    std::vector<Platz>& plaetze = *gefunden;
    std::vector<QRect> ziele;
    for (const Platz& p : plaetze)
        ziele.emplace_back(QPoint(0, 0), p.rahmengroesse);
    const QRect frei = plaetze.front().frei;
    // A row wider than the screen: a window larger than its layout asks (room kept for details
    // it shows later) takes only what its layout asks, so that each keeps a strip in sight.
    if (breite > frei.width()) {
        breite = 0;
        for (size_t i = 0; i < fenster.size(); ++i) {
            QWidget* f = fenster[i];
            const int schmal = std::max(f->sizeHint().width(), f->minimumWidth());
            if (f->width() > schmal) {
                f->resize(schmal, f->height());
                plaetze[i].rahmengroesse.setWidth(schmal + plaetze[i].rand.left() + plaetze[i].rand.right());
                ziele[i].setSize(plaetze[i].rahmengroesse);
            }
            breite += plaetze[i].rahmengroesse.width();
        }
    }
    const QPoint mitte = bezug ? rahmenflaeche(bezug).center() : frei.center();
    // In a row over the opener; a row wider than the screen from its left edge to its right one,
    // the windows overlapping evenly.
    const int n = static_cast<int>(fenster.size());
    const int ueberlappung = breite > frei.width() && n > 1 ? (breite - frei.width() + n - 2) / (n - 1) : 0;
    int x = breite > frei.width() ? frei.left() : mitte.x() - breite / 2;
    for (int i = 0; i < n; ++i) {
        ziele[i].moveLeft(x);
        ziele[i].moveTop(mitte.y() - ziele[i].height() / 2);
        x += ziele[i].width() - ueberlappung;
    }
    const int schieben =
        std::min(0, frei.right() - ziele.back().right()) + std::max(0, frei.left() - ziele.front().left());
    for (int i = 0; i < n; ++i)
        rahmenSetzen(fenster[i], eingepasst(ziele[i].translated(schieben, 0), frei), plaetze[i].rand);
}

namespace {

// ---- Windows kept beside the window they fill (the calculators) ----

// The windows last shown through ShowBeiseite, the window they fill and the controls they leave
// in sight there: while they are shown, a window opened meanwhile keeps clear of them.
struct Beiseite {
    std::vector<QPointer<QWidget>> fenster;
    QPointer<const QWidget> fuer;
    std::vector<QPointer<const QWidget>> inSicht;
};
Beiseite& beiseite() {
    static Beiseite b;
    return b;
}

void beiseiteMerken(std::initializer_list<FormBase*> fenster, const QWidget* fuer,
                    const std::vector<const QWidget*>& inSicht) {
    Beiseite& b = beiseite();
    b.fenster.clear();
    for (FormBase* f : fenster)
        if (f->isFormLoaded())
            b.fenster.emplace_back(f);
    b.fuer = fuer;
    b.inSicht.assign(inSicht.begin(), inSicht.end());
}

// Whether `w` shows in its window `fenster`, shown or not yet: shown with it, or hidden with its
// room kept (details that show later in their place).
bool zeigtSichIn(const QWidget* w, const QWidget* fenster) {
    if (w->isVisibleTo(fenster))
        return true;
    const QWidget* eltern = w->parentWidget();
    return w->sizePolicy().retainSizeWhenHidden() && eltern &&
           (eltern == fenster || eltern->isVisibleTo(fenster));
}

// The part of `w` that its frames and scroll areas leave in sight, in its window's coordinates
// (empty for a row scrolled out of its frame). Also for a window not shown yet.
QRect sichtbarerTeil(const QWidget* w) {
    const QWidget* fenster = w->window();
    QRect r(w->mapTo(fenster, QPoint(0, 0)), w->size());
    for (const QWidget* a = w->parentWidget(); a && a != fenster; a = a->parentWidget())
        r &= QRect(a->mapTo(fenster, QPoint(0, 0)), a->size());
    return r & fenster->rect();
}

bool nimmtText(const QWidget* w) {
    if (const auto* e = qobject_cast<const QLineEdit*>(w))
        return !e->isReadOnly();
    if (const auto* e = qobject_cast<const QPlainTextEdit*>(w))
        return !e->isReadOnly();
    if (const auto* e = qobject_cast<const QTextEdit*>(w))
        return !e->isReadOnly();
    if (const auto* e = qobject_cast<const QAbstractSpinBox*>(w))
        return !e->isReadOnly();
    if (const auto* e = qobject_cast<const QComboBox*>(w))
        return e->isEditable();
    return false;
}

// Every push and tool button the window `fenster` shows, in its coordinates.
std::vector<QRect> knoepfe(const QWidget* fenster) {
    std::vector<QRect> out;
    for (const QAbstractButton* k : fenster->findChildren<QAbstractButton*>()) {
        if (!qobject_cast<const QPushButton*>(k) && !qobject_cast<const QToolButton*>(k))
            continue;
        if (k->window() != fenster || !zeigtSichIn(k, fenster))
            continue;
        if (const QRect r = sichtbarerTeil(k); !r.isEmpty())
            out.push_back(r);
    }
    return out;
}

// The box of `fenster` that takes typing: the one with the focus, else the first of its focus
// chain; none in a window without one.
const QWidget* tippfeld(const QWidget* fenster) {
    const auto tippbar = [fenster](const QWidget* w) {
        return w && w->window() == fenster && nimmtText(w) && w->isEnabled() &&
               (w->focusPolicy() & Qt::TabFocus) && zeigtSichIn(w, fenster) && !sichtbarerTeil(w).isEmpty();
    };
    if (const QWidget* f = fenster->focusWidget(); tippbar(f))
        return f;
    for (const QWidget* w = fenster->nextInFocusChain(); w && w != fenster; w = w->nextInFocusChain())
        if (tippbar(w))
            return w;
    return nullptr;
}

// What a person works with in the window `fenster`, in its coordinates: the box that takes typing
// first, then every button.
std::vector<QRect> bedienteile(const QWidget* fenster) {
    std::vector<QRect> out;
    if (const QWidget* box = tippfeld(fenster))
        out.push_back(sichtbarerTeil(box));
    const std::vector<QRect> k = knoepfe(fenster);
    out.insert(out.end(), k.begin(), k.end());
    return out;
}

// What the windows beside the shown window `fuer` leave in sight there, on the screen: the controls
// `inSicht` in their order (the box they fill first), then every button of `fuer` not among them.
std::vector<QRect> imBlickZuLassen(const QWidget* fuer, const std::vector<const QWidget*>& inSicht) {
    std::vector<QRect> out;
    const QWidget* fenster = fuer->window();
    const QPoint ursprung = fenster->mapToGlobal(QPoint(0, 0));
    for (const QWidget* w : inSicht)
        if (w && w->isVisible() && w->window() == fenster)
            if (const QRect r = sichtbarerTeil(w); !r.isEmpty())
                out.push_back(r.translated(ursprung));
    for (const QRect& k : knoepfe(fenster))
        if (std::find(out.begin(), out.end(), k.translated(ursprung)) == out.end())
            out.push_back(k.translated(ursprung));
    return out;
}

// Lays a window not shown yet out at its size: the places of its controls as they will show (Qt
// lays a hidden window out only as it is shown).
void auslegen(QWidget* fenster) {
    QList<QWidget*> alle = fenster->findChildren<QWidget*>();
    alle.prepend(fenster);
    for (QWidget* w : alle)
        if (QLayout* l = w->layout(); l && w->window() == fenster) {
            l->invalidate();
            l->activate();
        }
}

// The corners worth trying for a block of the size `groesse` inside `frei` whose parts `teile`
// (relative to its corner) are to stand clear of `hindernisse`: the points `wuensche`, the edges
// of the free area, and every place where a part just meets an obstacle on one of its sides; each
// moved wholly onto the free area. Where a place clear of all obstacles exists, one of these is.
std::vector<QPoint> eckenFuer(const QSize& groesse, const std::vector<QRect>& teile,
                              const std::vector<QRect>& hindernisse, const QRect& frei,
                              const std::vector<QPoint>& wuensche) {
    std::vector<int> xs{frei.left(), frei.right() + 1 - groesse.width()};
    std::vector<int> ys{frei.top(), frei.bottom() + 1 - groesse.height()};
    for (const QPoint& p : wuensche) {
        xs.push_back(p.x());
        ys.push_back(p.y());
    }
    for (const QRect& t : teile)
        for (const QRect& h : hindernisse) {
            xs.insert(xs.end(), {h.right() + 1 - t.left(), h.left() - 1 - t.right()});
            ys.insert(ys.end(), {h.bottom() + 1 - t.top(), h.top() - 1 - t.bottom()});
        }
    for (auto* v : {&xs, &ys}) {
        std::sort(v->begin(), v->end());
        v->erase(std::unique(v->begin(), v->end()), v->end());
    }
    std::vector<QPoint> ecken;
    ecken.reserve(xs.size() * ys.size());
    for (const int x : xs)
        for (const int y : ys)
            ecken.push_back(eingepasst(QRect(QPoint(x, y), groesse), frei).topLeft());
    return ecken;
}

// How many of the parts `teile`, moved by `um`, lie under one of `hindernisse`.
int verdeckt(const std::vector<QRect>& teile, const QPoint& um, const std::vector<QRect>& hindernisse) {
    int n = 0;
    for (const QRect& t : teile)
        if (std::any_of(hindernisse.begin(), hindernisse.end(),
                        [&](const QRect& h) { return h.intersects(t.translated(um)); }))
            ++n;
    return n;
}

qint64 abstand(const QPoint& a, const QPoint& b) {
    const QPoint d = a - b;
    return qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
}

// Of the corners `ecken`, the one whose value `wert` (a tuple, smaller is better; none where the
// corner does not do) is least, the first of equals.
template <class Wert> std::optional<QPoint> besteEcke(const std::vector<QPoint>& ecken, Wert wert) {
    std::optional<QPoint> beste;
    typename std::invoke_result_t<Wert, QPoint>::value_type bester{};
    for (const QPoint& e : ecken) {
        const auto w = wert(e);
        if (w && (!beste || *w < bester)) {
            beste = e;
            bester = *w;
        }
    }
    return beste;
}

} // namespace

void platzierenBeiseite(const std::vector<QWidget*>& fenster, const QWidget* fuer,
                        const std::vector<const QWidget*>& inSicht) {
    if (fenster.empty())
        return;
    const QWidget* bezug = sichtbar(fuer);
    int breite = 0;
    const auto plaetze = bezug ? plaetzeInReihe(fenster, bezug, breite) : std::nullopt;
    if (!plaetze || breite > plaetze->front().frei.width()) {
        platzierenNebeneinander(fenster, fuer);
        return;
    }
    const QRect frei = plaetze->front().frei;
    int hoehe = 0;
    for (const Platz& p : *plaetze)
        hoehe = std::max(hoehe, p.rahmengroesse.height());
    const QRect fenst = rahmenflaeche(bezug);
    const std::vector<QRect> boxen = imBlickZuLassen(bezug, inSicht);
    const QSize reihe(breite, hoehe);
    const QRect ganz(QPoint(0, 0), reihe);
    // Tried: beside the window, over the box they fill, and wherever the row's edge meets a control
    // to be left in sight, the window's edge or the screen's.
    const int yNeben = fenst.center().y() - hoehe / 2;
    std::vector<QPoint> wuensche{{fenst.right() + 1, yNeben}, {fenst.left() - breite, yNeben}};
    const QPoint bezugspunkt = boxen.empty() ? fenst.center() : boxen.front().center();
    wuensche.emplace_back(bezugspunkt.x() - breite / 2, bezugspunkt.y() - hoehe / 2);
    std::vector<QRect> hindernisse = boxen;
    hindernisse.push_back(fenst);
    const std::vector<QRect> zuerst(boxen.begin(), boxen.begin() + std::min<size_t>(1, boxen.size()));
    const std::vector<QRect> weitere(boxen.begin() + zuerst.size(), boxen.end());
    // The box they fill in sight, then as many other controls as can be, then the least of the
    // window hidden; beside it right before left; nearest the box they fill.
    const auto ziel = *besteEcke(eckenFuer(reihe, {ganz}, hindernisse, frei, wuensche), [&](const QPoint& e) {
        const QRect ort = ganz.translated(e);
        const QRect teil = ort.intersected(fenst);
        const int seite = ort.left() > fenst.right() ? 0 : ort.right() < fenst.left() ? 1 : 2;
        return std::optional(std::tuple(verdeckt(zuerst, {}, {ort}), verdeckt(weitere, {}, {ort}),
                                        teil.isEmpty() ? 0 : qint64(teil.width()) * teil.height(), seite,
                                        abstand(ort.center(), bezugspunkt)));
    });
    int x = ziel.x();
    for (size_t i = 0; i < fenster.size(); ++i) {
        const Platz& p = (*plaetze)[i];
        const QRect r(QPoint(x, ziel.y() + (hoehe - p.rahmengroesse.height()) / 2), p.rahmengroesse);
        rahmenSetzen(fenster[i], r, p.rand);
        x += r.width();
    }
}

namespace {
// Set on a dialog that ueberObenGehaltenen keeps above all others, not the window itself.
constexpr char kObenGehalten[] = "belegwerkObenWieDieOberen";

// A window kept above all others of its own accord (a calculator, a progress window).
bool eigenesOben(const QWidget* w) {
    return w->isWindow() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) &&
           !w->property(kObenGehalten).toBool() && w->windowType() != Qt::ToolTip &&
           w->windowType() != Qt::Popup;
}

// The windows kept above of their own accord that are shown, but `ausser`.
std::vector<QWidget*> eigeneObenGezeigt(const QWidget* ausser) {
    std::vector<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != ausser && w->isVisible() && eigenesOben(w))
            out.push_back(w);
    return out;
}

// The hint changed on a shown window through its platform window, so that the window stays shown
// where it is (QWidget::setWindowFlags would make it anew, hidden).
void obenSetzen(QWidget* w, bool oben) {
    Qt::WindowFlags flags = w->windowFlags();
    if (flags.testFlag(Qt::WindowStaysOnTopHint) == oben)
        return;
    flags.setFlag(Qt::WindowStaysOnTopHint, oben);
    if (!w->isVisible() || !w->windowHandle()) {
        w->setWindowFlags(flags);
        return;
    }
    w->overrideWindowFlags(flags);
    w->windowHandle()->setFlags(flags);
}

// Watches the windows kept above all others: when the last of them is hidden, every dialog lifted
// for them goes back to an ordinary dialog of its window.
class ObenWache : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Hide && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            if (eigenesOben(w) && eigeneObenGezeigt(w).empty())
                for (QWidget* d : QApplication::topLevelWidgets())
                    if (d->property(kObenGehalten).toBool()) {
                        d->setProperty(kObenGehalten, false);
                        obenSetzen(d, false);
                    }
        }
        return false;
    }
};

ObenWache& obenWache() {
    static auto* wache = new ObenWache;
    return *wache;
}

// Windows being opened (`neu`, placed but not shown yet) while the windows kept beside another are
// shown (the calculators): their buttons and the box that takes typing clear of them. Tried in
// turn: the new windows moved beside them, wholly clear; the calculators moved aside, wholly clear
// of the new windows and still leaving the box they fill in sight; the new windows moved so that
// only what a person works with in them is clear; the calculators so moved; else the new windows
// where the least of that is hidden. The calculators stay above all windows.
void vorBeiseiteFrei(const std::vector<QWidget*>& neu) {
    const Beiseite& b = beiseite();
    std::vector<QWidget*> rechner;
    for (const auto& w : b.fenster)
        if (w && w->isVisible() && std::find(neu.begin(), neu.end(), w.data()) == neu.end())
            rechner.push_back(w);
    if (rechner.empty())
        return;
    struct Neu {
        QWidget* w;
        QRect rahmen;
        QMargins rand;
    };
    std::vector<Neu> fenster;
    QRect block;
    for (QWidget* w : neu) {
        if (std::any_of(b.fenster.begin(), b.fenster.end(), [w](const auto& r) { return r == w; }))
            continue;
        const QVariant gesetzt = w->property(kGesetzterRahmen);
        fenster.push_back({w, gesetzt.isValid() ? gesetzt.toRect() : jetzigerRahmen(w), rahmenVon(w)});
        block |= fenster.back().rahmen;
    }
    std::vector<QRect> rechnerRahmen;
    QRect rechnerBlock;
    for (QWidget* r : rechner) {
        rechnerRahmen.push_back(rahmenflaeche(r));
        rechnerBlock |= rechnerRahmen.back();
    }
    if (fenster.empty() || std::none_of(rechnerRahmen.begin(), rechnerRahmen.end(),
                                        [&](const QRect& r) { return r.intersects(block); }))
        return;
    const QRect frei = freieFlaeche(fenster.front().w, nullptr);
    if (frei.isEmpty())
        return;
    // What a person works with in the new windows, relative to their block's corner.
    std::vector<QRect> teile;
    for (const Neu& n : fenster) {
        auslegen(n.w);
        const QPoint innen = n.rahmen.topLeft() + QPoint(n.rand.left(), n.rand.top()) - block.topLeft();
        for (const QRect& t : bedienteile(n.w))
            teile.push_back(t.translated(innen));
    }
    const QRect ganz(QPoint(0, 0), block.size());
    const auto fensterVerschieben = [&](const QPoint& ecke) {
        for (const Neu& n : fenster)
            rahmenSetzen(n.w, n.rahmen.translated(ecke - block.topLeft()), n.rand);
    };
    const auto fensterOrt = [&](bool ganzFrei) {
        std::vector<QRect> mitGanz = teile;
        mitGanz.push_back(ganz);
        return besteEcke(eckenFuer(block.size(), mitGanz, rechnerRahmen, frei, {block.topLeft()}),
                         [&](const QPoint& e) -> std::optional<qint64> {
                             if (verdeckt(ganzFrei ? std::vector{ganz} : teile, e, rechnerRahmen) > 0)
                                 return std::nullopt;
                             return abstand(e, block.topLeft());
                         });
    };
    // The calculators' own: the box they fill (kept in sight) and the other controls of their window.
    std::vector<QRect> fuerBoxen;
    if (b.fuer && b.fuer->isVisible()) {
        std::vector<const QWidget*> inSicht;
        for (const auto& w : b.inSicht)
            inSicht.push_back(w);
        fuerBoxen = imBlickZuLassen(b.fuer, inSicht);
    }
    const std::vector<QRect> fuellbox(fuerBoxen.begin(),
                                      fuerBoxen.begin() + std::min<size_t>(1, fuerBoxen.size()));
    std::vector<QRect> rechnerTeile;
    for (const QRect& r : rechnerRahmen)
        rechnerTeile.push_back(r.translated(-rechnerBlock.topLeft()));
    const auto rechnerOrt = [&](bool ganzFrei) {
        std::vector<QRect> freiZuHalten;
        if (ganzFrei)
            freiZuHalten.push_back(block);
        else
            for (const QRect& t : teile)
                freiZuHalten.push_back(t.translated(block.topLeft()));
        std::vector<QRect> hindernisse = freiZuHalten;
        hindernisse.insert(hindernisse.end(), fuerBoxen.begin(), fuerBoxen.end());
        return besteEcke(
            eckenFuer(rechnerBlock.size(), rechnerTeile, hindernisse, frei, {rechnerBlock.topLeft()}),
            [&](const QPoint& e) -> std::optional<std::tuple<int, qint64>> {
                if (verdeckt(rechnerTeile, e, freiZuHalten) > 0 || verdeckt(rechnerTeile, e, fuellbox) > 0)
                    return std::nullopt;
                // The controls of their window they would hide (moved the other way).
                return std::tuple(verdeckt(fuerBoxen, -e, rechnerTeile), abstand(e, rechnerBlock.topLeft()));
            });
    };
    const auto rechnerVerschieben = [&](const QPoint& ecke) {
        for (size_t i = 0; i < rechner.size(); ++i)
            rahmenSetzen(rechner[i], rechnerRahmen[i].translated(ecke - rechnerBlock.topLeft()),
                         rahmenVon(rechner[i]));
    };
    for (const bool ganzFrei : {true, false}) {
        if (const auto e = fensterOrt(ganzFrei)) {
            fensterVerschieben(*e);
            return;
        }
        if (const auto e = rechnerOrt(ganzFrei)) {
            rechnerVerschieben(*e);
            return;
        }
    }
    const std::vector<QRect> erstes(teile.begin(), teile.begin() + std::min<size_t>(1, teile.size()));
    const std::vector<QRect> rest(teile.begin() + erstes.size(), teile.end());
    if (const auto e = besteEcke(eckenFuer(block.size(), teile, rechnerRahmen, frei, {block.topLeft()}),
                                 [&](const QPoint& e) {
                                     return std::optional(std::tuple(verdeckt(erstes, e, rechnerRahmen),
                                                                     verdeckt(rest, e, rechnerRahmen),
                                                                     abstand(e, block.topLeft())));
                                 }))
        fensterVerschieben(*e);
}

} // namespace

void ueberObenGehaltenen(QWidget* dialog) {
    if (!dialog || !dialog->isWindow() || dialog->isVisible())
        return;
    const Qt::WindowType art = dialog->windowType();
    if (art != Qt::Dialog && art != Qt::Tool && art != Qt::Sheet)
        return;
    if (eigenesOben(dialog))
        return;
    // Only the windows kept above of their own accord count, not a dialog lifted for them.
    const std::vector<QWidget*> oberste = eigeneObenGezeigt(dialog);
    for (QWidget* w : oberste)
        w->installEventFilter(&obenWache());
    const bool oben = !oberste.empty();
    dialog->setProperty(kObenGehalten, oben);
    obenSetzen(dialog, oben);
}

namespace {
QPointer<FormBase>& frageDialog() {
    static QPointer<FormBase> d;
    return d;
}
} // namespace

Frage::Frage(FormBase& dialog) : dialog_(&dialog), vorher_(frageDialog()) {
    frageDialog() = &dialog;
}

Frage::~Frage() {
    if (frageDialog() == dialog_)
        frageDialog() = vorher_;
}

FormBase* offeneFrage() {
    FormBase* d = frageDialog();
    return d && d->isFormLoaded() ? d : nullptr;
}

bool frageFrei() {
    FormBase* d = offeneFrage();
    if (!d)
        return true;
    const QPointer<QWidget> fenster = const_cast<QWidget*>(d->dientFuer());
    QString text = QStringLiteral("Eine Frage wartet noch auf Ihre Antwort:\n\n„") + d->windowTitle() +
                   QStringLiteral("“");
    // Only a window on the screen (minimized counts) is named: the person can find it.
    if (fenster && fenster->isVisible() && !fenster->windowTitle().isEmpty())
        text += QStringLiteral(" im Fenster „") + fenster->windowTitle() + QStringLiteral("“");
    platform::MsgBox(text + QStringLiteral("\n\nBitte beantworten Sie zuerst diese Frage."),
                     platform::MsgButtons::OK, QStringLiteral("Offene Frage"),
                     platform::MsgIcon::Information);
    // The question comes back with its window, also from the taskbar where both were minimized.
    if (fenster && fenster->isVisible())
        nachVorn(fenster);
    if (d->isFormLoaded())
        nachVorn(d);
    return false;
}

Frageausgang fragen(FormBase& dialog, const std::function<void()>& oeffnen,
                    const std::function<bool()>& beantwortet) {
    if (!frageFrei())
        return Frageausgang::NichtGefragt;
    const Frage frage(dialog);
    oeffnen();
    if (!dialog.isFormLoaded())
        return Frageausgang::Geschlossen;
    const QPointer<FormBase> d = &dialog;
    const auto w = platform::waitUntil([&] { return !d || !d->isFormLoaded() || beantwortet(); });
    if (w == platform::WaitResult::ProgramEnding || !d || !d->isFormLoaded())
        return Frageausgang::Geschlossen;
    return Frageausgang::Beantwortet;
}

namespace detail {
std::vector<Entry>& entries() {
    static std::vector<Entry> list;
    return list;
}
FormBase* find(std::type_index t) {
    for (auto& e : entries())
        if (e.type == t)
            return e.form.get();
    return nullptr;
}
FormBase* add(std::type_index t, std::unique_ptr<FormBase> f) {
    entries().push_back({t, std::move(f)});
    return entries().back().form.get();
}
} // namespace detail

std::vector<FormBase*> loadedForms() {
    std::vector<FormBase*> out;
    for (auto& e : detail::entries())
        if (e.form->isFormLoaded())
            out.push_back(e.form.get());
    return out;
}

void destroyAll() {
    auto& list = detail::entries();
    // Handlers may create or load further windows (and grow the list), so go by index and
    // repeat; the bound stops two windows that keep loading each other.
    for (int round = 0; round < 10 && !list.empty(); ++round) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].form->isFormLoaded())
                list[i].form->Unload();
        std::vector<detail::Entry> gone;
        gone.swap(list);
        gone.clear();
    }
    // Controls kept for an event that was being delivered go as well.
    platform::zurueckgestellteAusfuehren();
}

} // namespace forms
