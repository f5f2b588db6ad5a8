#pragma once
// One object per window class for the whole run. Loading builds the controls in their design
// state and runs Form_Load; unloading runs the unload handlers, hides the window and discards
// its controls, while the object and its public variables stay.
//
// Controls are held as QPointer members, so they read as null once discarded; control arrays
// are std::vectors that a window clears in clearControlArrays().
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

class QPushButton;

namespace forms {

class FormBase : public QWidget {
    Q_OBJECT
public:
    explicit FormBase(QWidget* parent = nullptr);
    ~FormBase() override;

    bool isFormLoaded() const { return loaded_; }
    // Loads the window when it is not loaded yet (never shows it).
    void ensureLoaded();
    // Loads when needed and shows the window without blocking. A window that was hidden opens
    // wholly on the screen (forms::platzieren): over `ueber` where the caller names the window it
    // is opened from; else the first time after its load over the window it is opened from (the
    // active one, or where that has just closed, such as a dialog leading on to this window, the
    // one active before it; with none shown, in the middle of the screen), later where it was.
    void Show(const QWidget* ueber = nullptr);
    // As Show, but beside `neben` (right of it, else left) where the screen has room, else over it.
    void ShowNeben(const QWidget* neben);
    // As Show for a dialog opened for the window `fenster` belongs to (where it opens as Show
    // opens it, the first time over that window): it becomes, also when shown already, a dialog of
    // that window.
    void ShowFuer(const QWidget* fenster);
    // Shows windows that one action opens side by side, in a row over `ueber` (else over the
    // window they are opened from), so that none hides another; windows already shown stay.
    static void ShowNebeneinander(std::initializer_list<FormBase*> fenster, const QWidget* ueber = nullptr);
    // Shows windows that fill a box of the window `fuer` (the calculators) side by side where they
    // hide least of it, leaving the controls `inSicht` and every button of `fuer` in sight
    // (forms::platzierenBeiseite); windows already shown stay. While they are shown, every window
    // opened through Show, ShowNeben, ShowFuer or ShowNebeneinander keeps clear of them (see
    // platzierenBeiseite).
    static void ShowBeiseite(std::initializer_list<FormBase*> fenster, const QWidget* fuer,
                             const std::vector<const QWidget*>& inSicht);
    void Hide();
    // Unloads the window and shows it again, loaded afresh; a window that was shown keeps its
    // frame where it stood (at the size its layout asks for), one that was not opens as Show
    // opens it. Returns false when an unload handler cancelled.
    bool NeuZeigen();
    // Runs QueryUnload/Unload; returns false when a handler cancelled, and without running them
    // while the window is at work (amArbeiten). The question that waits for this window's answer
    // (a dialog serving it, asked through forms::fragen) goes with it.
    bool Unload();
    // Closing as the person closes the window (its frame's close box, the program's end, a command
    // that leaves it): a shown window holding what was typed or changed and would be lost asks its
    // own question first (aufgabeFreigeben); where the person keeps it, false is returned and the
    // window stays. Else the window unloads (Unload). Code that unloads a window for its own
    // reasons calls Unload, which asks nothing.
    bool Schliessen();
    // The person's say before the shown task ends (FreigabeEinholen; Schliessen, AufgabeBeginnen
    // and the program's end start here): a window not loaded or not shown has nothing to ask,
    // true; else its own question (aufgabeFreigeben) decides. Freed, the window stays as it was
    // until it unloads (its unload handlers see freigegeben()).
    bool FreigabeEinholen();
    // The end a window was freed for does not come (the program's end that another window's answer
    // stopped): its next closing asks again.
    void FreigabeVerfallen() { freigegeben_ = false; }
    // The window a dialog window serves (see alsDialog); none.
    const QWidget* dientFuer() const { return besitzer_; }
    // The window is at work (saving, printing, posting) while an Arbeit for it lives.
    bool amArbeiten() const { return arbeiten_ > 0; }

signals:
    void loadedChanged(bool loaded);

protected:
    // Creates every control in its design state.
    virtual void buildControls() = 0;
    virtual void Form_Load() {}
    // Set cancel to keep the window loaded. A window whose hook asks the same question skips it
    // where the person has just answered that (freigegeben()).
    virtual void Form_QueryUnload(bool& cancel) { (void)cancel; }
    // The person freed the window for the closing under way (FreigabeEinholen): its hook's
    // question was answered; cleared as the window unloads or the closing does not come.
    bool freigegeben() const { return freigegeben_; }
    virtual void Form_Unload(bool& cancel) { (void)cancel; }
    // Windows with control arrays clear them here.
    virtual void clearControlArrays() {}

    bool event(QEvent* e) override;
    // Closing by the frame closes the window as the person closes it (Schliessen).
    void closeEvent(QCloseEvent* e) override;
    // Enter that no control took presses the window's default button, as in a dialog.
    void keyPressEvent(QKeyEvent* e) override;

    // Set by a window that chooses its own place on the screen when it loads; Show then only
    // keeps it whole on the screen.
    bool eigenerPlatz_ = false;

    // Made in the constructor of a window that is opened for another window and waits for its
    // answer or hands values to it (a picker, a dialog, a calculator, a progress window): a
    // dialog window, which every opening makes a dialog of the window it is opened for, so that
    // the window manager keeps it above that window. That is the window the opener names
    // (ShowFuer, Show, ShowNeben, ShowNebeneinander); without one a dialog opened anew takes the
    // window it is opened from (the active one, or the one the active dialog serves), one shown
    // keeps its owner while that is shown. An owner that is hidden is let go while hidden, and the
    // dialog is its dialog again, above it, when it is shown anew. Never a ring of owners. It does
    // not block: the window behind still takes clicks and keys.
    void alsDialog();

    // ---- A new task in the window ----
public:
    // Every opener that shows another record or task in this window starts here. Not loaded:
    // nothing to end, true. Shown, the person is asked first where the shown task was changed
    // (aufgabeFreigeben, each window with its own question); where the person keeps it, or ending
    // it is refused, the window comes to the front and false is returned: the opener does nothing.
    // Else the task ends (aufgabeBeenden) and aufgabeEndet is emitted.
    bool AufgabeBeginnen();
    // A new task the window begins in its own controls (a new article, a new document): the
    // question `freigeben` (by default the window's own, aufgabeFreigeben) decides; refused, false
    // and nothing else. Else aufgabeEndet is emitted and true: the caller resets its controls.
    bool NeueAufgabe(const std::function<bool()>& freigeben = {});
    // The task the window shows, as a window serving it notes it (common::Dienst): where it has
    // moved on, that task is over. By default the count of the tasks the window has ended
    // (aufgabeEndet, or unloaded); a window whose task is the record it shows names that record
    // (the group window its group), so that the record shown again is that task again.
    virtual QVariant aufgabe() const { return aufgabenStand_; }
signals:
    // The record or task the window shows is over: another follows in it (AufgabeBeginnen, or
    // NeueAufgabe of a window that starts a new one in its own controls). Unloading ends it as well
    // (loadedChanged(false)). Windows serving this one's record (the calculators) close on it.
    void aufgabeEndet();

protected:
    // Asked only while the window is shown: true where the shown task may end (nothing changed,
    // or the person agreed to its question). Asked as well before the person closes the window
    // (Schliessen) and at the program's end, which asks every shown window before it closes any.
    // The hook only asks: "Nein" may store, but what the window shows and its changed state stay
    // as they are, since the end it was asked for may not come (another window kept at the
    // program's end); whatever follows the end (an unload, a new record) clears them.
    virtual bool aufgabeFreigeben() { return true; }
    // Ends the shown task; false when refused. By default the window unloads, so that nothing of
    // it reaches the new task; a window its opener fills anew whole stays loaded (returns true).
    virtual bool aufgabeBeenden() { return Unload(); }

private:
    enum class Platzierung { Darueber, Daneben };
    static void zeigenInReihe(std::initializer_list<FormBase*> fenster, const QWidget* ueber, bool beiseite,
                              const std::vector<const QWidget*>& inSicht);
    // `bezug` the window to open over or beside, `fuer` the window served where named apart.
    void zeigen(const QWidget* bezug, Platzierung art, const QWidget* fuer = nullptr);
    // A dialog window becomes a dialog of the window `besitzer` belongs to where that is shown
    // (of none else), followed as that window is hidden and shown again.
    void besitzerSetzen(const QWidget* besitzer);
    // Hands the owner to the window system: as the window is made, at each opening, and as the
    // owner is hidden or shown.
    void besitzerAnwenden();
    QPointer<const QWidget> besitzer_;
    QMetaObject::Connection besitzerWache_;
    void discardControls();
    // Children that existed before loading (made by the constructor); they are not controls.
    QList<QPointer<QObject>> keptChildren_;
    bool loaded_ = false;
    bool unloading_ = false;
    bool freigegeben_ = false; // freed by its hook for the closing under way (FreigabeEinholen)
    bool platziert_ = false;
    int arbeiten_ = 0; // Arbeit objects for this window
    friend class Arbeit;
    bool laedtInReihe_ = false; // loaded by a row: its load handler's Show is left to the row
    quint64 aufgabenStand_ = 0;
    // The frame as it stood when the window was last hidden.
    std::optional<QRect> letzterRahmen_;
};

// A window at work (saving, printing, posting) takes no typing and no command until its work has
// ended: while an Arbeit lives, the person's keys, clicks, wheel, shortcuts and menu, meant for the
// window or anything in it (its menus' popups too), are held back, and its close box closes
// nothing. Painting goes on, so its status line stays readable, and every other window, the
// questions and dialogs the work asks among them, takes input as before, except while the work
// waits for another program (its pages print: platform::waitForWork) or shows a wait for the
// lock: then no window takes input but that wait's own. Its controls keep their
// state and the focus stays where it is, so that no control's focus handling runs meanwhile. A
// click by code on its controls, or a hand-over from another window, is for the window to refuse
// while amArbeiten(); nothing unloads it meanwhile (Unload refuses).
class Arbeit {
public:
    explicit Arbeit(FormBase& fenster);
    // For a long work that lets the person go on elsewhere (the mail merge): a click held back on
    // one of the window's enabled buttons, or on its close box, is not dropped without a word:
    // `abgewiesen` hears of it (the button, or the window for its close box) to say why.
    Arbeit(FormBase& fenster, std::function<void(QWidget* ziel)> abgewiesen);
    ~Arbeit();
    Arbeit(const Arbeit&) = delete;
    Arbeit& operator=(const Arbeit&) = delete;

private:
    QPointer<FormBase> fenster_;
    std::unique_ptr<QObject> sperre_;
    std::unique_ptr<QObject> abweisung_;
};

// Puts a window with its frame wholly inside the free area of its screen, no larger than that
// area with room for the window manager's frame (the window's minimum size permitting), in the
// middle of the window `ueber` belongs to where that is shown, else in the middle of the screen.
void platzieren(QWidget* fenster, const QWidget* ueber);
// As platzieren, but beside the shown window `neben`: right of it, else left of it where the
// screen has room, else over it.
void platzierenNeben(QWidget* fenster, const QWidget* neben);
// Windows opened together: side by side in a row over `ueber` (else in the middle of the
// screen); a row wider than the screen spans it, the windows overlapping evenly.
void platzierenNebeneinander(const std::vector<QWidget*>& fenster, const QWidget* ueber);
// Windows that fill a box of the window `fuer` (the calculators), side by side in a row where they
// hide least of that window: beside it (right of it, else left) where the screen has room; else
// over the part of it that leaves in sight the controls `inSicht` and then every button of `fuer`
// (the box they fill first; where not all can be left in sight, that one and as many of the rest
// as can be) and hides least of it, near the box they fill. Where `fuer` is not shown or the row
// is wider than the screen, as platzierenNebeneinander.
// While windows shown through FormBase::ShowBeiseite are shown, a window FormBase opens keeps its
// buttons and the box that takes typing clear of them: moved beside them where the screen has room
// for both, else they are moved aside (still leaving the box they fill in sight), else the window
// goes where only its buttons and that box are clear; they stay above it.
void platzierenBeiseite(const std::vector<QWidget*>& fenster, const QWidget* fuer,
                        const std::vector<const QWidget*>& inSicht);
// A dialog (a message box, a system dialog, a dialog window of the program) about to be shown:
// while a window kept above all others is shown (a calculator, a progress window), the dialog is
// kept above all others as well, so that it opens above that window and can be answered; else as
// it was made. Run before the dialog is shown: a shown window would be made anew by the change.
void ueberObenGehaltenen(QWidget* dialog);
// The window a window is opened from: the active one, else the one most recently active that is
// still shown; never `fenster` itself.
const QWidget* oeffnerVon(const QWidget* fenster);
// Moves a shown window back wholly into the free area of its screen where it stands partly
// outside (FormBase windows that grow do so themselves).
void aufDemSchirmHalten(QWidget* fenster);
// The width a window is given for its title, at its opening as through common::titelPlatz: what
// the whole title needs in the title bar, no more than the free area of its screen with room for
// the window manager's frame.
int titelbreite(const QWidget* fenster);
// Raises a window's smallest size to its layout's as the controls stand now, so that no control
// is laid over another at the smallest size; a window of fixed size is left as it is. Runs at each
// opening of a hidden window and at each change of a shown window's layout; a search window runs
// it while it is built as well, with its details shown, to keep their room.
void kleinsteGroesseNachLayout(QWidget* fenster);
// The width a push button needs for the caption `beschriftung`: its widest line (a mnemonic's '&'
// not counted) and the button's icon, with the style's margin and frame on both sides.
int knopfbreite(const QPushButton* knopf, const QString& beschriftung);
// A push button at least as wide as its caption needs (its widest line and icon) with the style's
// margin and frame on both sides; every button of a window gets this room at its opening and at
// each change of its layout while shown.
void knopfPlatzGeben(QPushButton* knopf);
// Notes that a window became active (FormBase windows do so themselves).
void zuletztAktiv(QWidget* fenster);

namespace detail {
struct Entry {
    std::type_index type;
    std::unique_ptr<FormBase> form;
};
std::vector<Entry>& entries();
FormBase* find(std::type_index t);
FormBase* add(std::type_index t, std::unique_ptr<FormBase> f);
} // namespace detail

// The window object, created on first use but not loaded.
template <class T> T& get() {
    if (auto* f = detail::find(typeid(T)))
        return static_cast<T&>(*f);
    return static_cast<T&>(*detail::add(typeid(T), std::make_unique<T>()));
}

// Never loads or creates anything.
template <class T> bool isLoaded() {
    auto* f = detail::find(typeid(T));
    return f && f->isFormLoaded();
}
template <class T> bool isVisible() {
    auto* f = detail::find(typeid(T));
    return f && f->isFormLoaded() && f->isVisible();
}
// Unloads the window when loaded; returns false when a handler cancelled.
template <class T> bool unload() {
    auto* f = detail::find(typeid(T));
    return !f || !f->isFormLoaded() || f->Unload();
}
// Closes the window when loaded as the person closes it (FormBase::Schliessen); returns false
// when the person kept it or a handler cancelled.
template <class T> bool schliessen() {
    auto* f = detail::find(typeid(T));
    return !f || !f->isFormLoaded() || f->Schliessen();
}

// A question a window waits for: one at a time in the whole program, so that every answer reaches
// the window that asked at once (a second wait inside the first would hold the first answer back,
// and a shared dialog filled anew would answer the wrong window). While a Frage lives, `dialog`
// waits for the answer to its question (asked through `fragen`).
class Frage {
public:
    explicit Frage(FormBase& dialog);
    ~Frage();
    Frage(const Frage&) = delete;
    Frage& operator=(const Frage&) = delete;

private:
    QPointer<FormBase> dialog_;
    QPointer<FormBase> vorher_;
};
// The dialog whose question waits for its answer; none.
FormBase* offeneFrage();
// True when no question waits for its answer. Otherwise the person is told which question waits
// and for which window (named only while it is shown), and the question is brought back with that
// window (out of the taskbar, in front, active); the new question is not asked.
bool frageFrei();

// How a window's question ended.
enum class Frageausgang {
    NichtGefragt, // another question waits: the person was told, nothing was asked
    Beantwortet,  // the dialog gave its answer
    Geschlossen,  // the dialog was closed, or the program ends
};
// Asks the question of `dialog`, one at a time in the program (frageFrei). `oeffnen` opens and fills
// the dialog; the window then waits until `beantwortet` holds, the dialog is unloaded or the
// program ends.
Frageausgang fragen(FormBase& dialog, const std::function<void()>& oeffnen,
                    const std::function<bool()>& beantwortet);
// The question of a dialog of print options (OKPress, CancelPress): opened afresh for the window
// `fuer` (unloaded first, so that nothing of another use is carried over), filled by `vorbelegen`
// before it opens, then waited for. The dialog after OK, for the caller to read and unload; none
// after a cancel, when it was closed or when another question waits.
template <class T, class Vorbelegen> T* optionenFragen(const QWidget* fuer, Vorbelegen vorbelegen) {
    T& d = get<T>();
    const Frageausgang a = fragen(
        d,
        [&] {
            unload<T>();
            d.ensureLoaded();
            vorbelegen(d);
            d.ShowFuer(fuer);
        },
        [&d] { return d.OKPress || d.CancelPress; });
    if (a == Frageausgang::NichtGefragt)
        return nullptr;
    if (a != Frageausgang::Beantwortet || d.CancelPress) {
        unload<T>();
        return nullptr;
    }
    return &d;
}
// Unloads a dialog unless its question still waits for the answer (of another window).
template <class T> bool unloadWennFrei() {
    auto* f = detail::find(typeid(T));
    if (f && f == offeneFrage())
        return false;
    return !f || !f->isFormLoaded() || f->Unload();
}

// All window objects that are loaded, in the order they were created.
std::vector<FormBase*> loadedForms();
// Unloads every window and deletes every object (program end, test tear-down).
void destroyAll();

} // namespace forms
