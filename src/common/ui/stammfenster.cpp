/*
 * Builds and runs the common parts of address editors and search windows: layout, tab order,
 * change signals, the question before input is dropped, and result lists. The functions keep no
 * changing state of their own; the caller passes its StammMaske or widgets and holds flags such as
 * the sort direction. Fields are reached by number: 14 to 28 are the contact persons, three for
 * each of five, and 29 is the multi-line Freitext, which is handled apart from the line edits.
 */
#include "common/ui/stammfenster.h"

#include "common/records.h"
#include "common/ui/hinweisfeld.h"
#include "common/ui/laengstewerte.h"
#include "common/ui/widgets.h"
#include "platform/dialogs.h"
#include "platform/widgets/nachvorn.h"

#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace common {

QStringList hinweisTexte(std::span<const Hinweis> hinweise) {
    QStringList t;
    for (const Hinweis& h : hinweise)
        t << h.text;
    return t;
}

// Each hint must name a field that box() can return, since the box is used unchecked. With
// markieren the hint goes through hinweisZeigen; without it the box is first set up by hinweisfeld
// and then given the hint as its text.
void hinweiseSetzen(StammMaske& m, std::span<const Hinweis> hinweise, bool markieren) {
    for (const Hinweis& h : hinweise) {
        QLineEdit* b = m.box(h.feld);
        const QString& text = h.text;
        if (markieren) {
            hinweisZeigen(b, text);
        } else {
            hinweisfeld(b, text);
            b->setText(text);
        }
    }
}

// Field 1 is kept. The hints are set after the loop, which would otherwise wipe them.
void maskeLeeren(StammMaske& m, int letztesFeld, std::span<const Hinweis> hinweise) {
    for (int n = 2; n <= letztesFeld; ++n)
        m.setFeldText(n, QString());
    hinweiseSetzen(m, hinweise, true);
}

// The returned layout has no parent yet, so the caller has to add it to a layout of the window.
// The labels made here belong to the mask.
QHBoxLayout* editorKopf(StammMaske& m, const QString& ueberschrift, QLineEdit* nummer, QLineEdit* name,
                        std::initializer_list<QPushButton*> knoepfe, bool vorwahlSchmal) {
    constexpr int kSchmal = 70;
    auto* top = new QHBoxLayout;
    auto* adresse = new QGridLayout;
    adresse->addWidget(new QLabel(ueberschrift, &m), 0, 0, 1, 2);
    adresse->addWidget(m.Anrede, 1, 0);
    adresse->addWidget(nummer, 1, 1);
    adresse->addWidget(name, 2, 0, 1, 2);
    adresse->addWidget(m.Straße, 3, 0, 1, 2);
    adresse->addWidget(m.PLZ, 4, 0);
    adresse->addWidget(m.Wohnort, 4, 1);
    if (vorwahlSchmal)
        m.PLZ->setMaximumWidth(kSchmal);
    top->addLayout(adresse, 2);
    auto* kontakt = new QGridLayout;
    const struct {
        const char* label;
        QLineEdit* vorwahl;
        QLineEdit* nummer;
    } rows[] = {{"Telefon", m.Vorwahl1, m.Tel}, {"Fax", m.Vorwahl2, m.Fax}, {"Mobil", m.Vorwahl3, m.Mobil}};
    // After the loop r is 3, which puts Email in row 3 and Homepage in row 4.
    int r = 0;
    for (const auto& row : rows) {
        kontakt->addWidget(new QLabel(QString::fromUtf8(row.label), &m), r, 0);
        if (vorwahlSchmal)
            row.vorwahl->setMaximumWidth(kSchmal);
        kontakt->addWidget(row.vorwahl, r, 1);
        kontakt->addWidget(row.nummer, r, 2);
        ++r;
    }
    kontakt->addWidget(new QLabel(QStringLiteral("Email"), &m), r, 0);
    kontakt->addWidget(m.email, r++, 1, 1, 2);
    kontakt->addWidget(new QLabel(QStringLiteral("Homepage"), &m), r, 0);
    kontakt->addWidget(m.Homepage, r++, 1, 1, 2);
    top->addLayout(kontakt, 2);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : knoepfe)
        buttons->addWidget(b);
    buttons->addStretch();
    top->addLayout(buttons);
    return top;
}

QHBoxLayout* editorAnsprechpartner(StammMaske& m) {
    auto* zeile = new QHBoxLayout;
    auto* partner = new QGridLayout;
    partner->addWidget(new QLabel(QStringLiteral("Ansprechpartner:"), &m), 0, 0);
    partner->addWidget(new QLabel(QStringLiteral("Durchwahl"), &m), 0, 1);
    partner->addWidget(new QLabel(QStringLiteral("Email"), &m), 0, 2);
    // Row k holds name, extension and mail of one person: k = 1 gives fields 14, 15 and 16, k = 5
    // gives 26, 27 and 28.
    for (int k = 1; k <= 5; ++k)
        for (int c = 0; c < 3; ++c)
            partner->addWidget(m.box(11 + 3 * k + c), k, c);
    zeile->addLayout(partner, 3);
    auto* notiz = new QVBoxLayout;
    notiz->addWidget(new QLabel(QStringLiteral("Freitext"), &m));
    notiz->addWidget(m.Freitext);
    zeile->addLayout(notiz, 2);
    return zeile;
}

// Only returns the order; it takes effect through tabfolgeSetzen, so a caller can add its own
// widgets in between.
QList<QWidget*> editorTabfolge(StammMaske& m, QLineEdit* name) {
    QList<QWidget*> folge{m.Anrede,   name,  m.Straße,   m.PLZ,   m.Wohnort, m.Vorwahl1, m.Tel,
                          m.Vorwahl2, m.Fax, m.Vorwahl3, m.Mobil, m.email,   m.Homepage};
    for (int n = 14; n <= 28; ++n)
        folge << m.box(n);
    folge << m.Freitext;
    return folge;
}

// Links each widget to the one before it; a list with fewer than two entries changes nothing.
void tabfolgeSetzen(StammMaske& m, const QList<QWidget*>& folge) {
    for (int i = 1; i < folge.size(); ++i)
        m.setTabOrder(folge[i - 1], folge[i]);
}

// textChanged also fires when the program fills a box, so loading a record calls geaendert too,
// and a caller that keeps a changed flag has to reset it after filling. The mask is the context
// object, so the connections end with it.
void beiAenderung(StammMaske& m, int letztesFeld, const std::function<void()>& geaendert) {
    for (int n = 2; n <= letztesFeld; ++n) {
        if (n == 29)
            QObject::connect(m.Freitext, &QPlainTextEdit::textChanged, &m, geaendert);
        else
            QObject::connect(m.box(n), &QLineEdit::textChanged, &m, geaendert);
    }
}

// True means the editor may close. Yes closes without saving, No saves first and closes only if
// speichern succeeds, and Cancel keeps the editor open.
bool beendenNachFrage(QWidget* fenster, const QString& frage, const std::function<bool()>& speichern) {
    const auto answer = forms::frageZumFenster(fenster, frage, platform::MsgButtons::YesNoCancel,
                                               QStringLiteral("Ohne speichern beenden"));
    if (answer == platform::MsgResult::Cancel)
        return false;
    // A refused save keeps the editor open rather than dropping the input.
    return answer != platform::MsgResult::No || speichern();
}

// Without changes the answer is true at once, and neither the question nor speichern runs.
bool anderenSatzFreigeben(QWidget* fenster, bool bearbeitet, const QString& frage,
                          const std::function<bool()>& speichern) {
    return !bearbeitet || beendenNachFrage(fenster, frage, speichern);
}

// kein is handed back without a connection, so the caller has to attach its action. The five
// entries call waehlen with 1 to 5.
QMenu* briefMenue(StammMaske& m, QMenuBar* leiste, QPointer<QAction>& kein,
                  std::span<QPointer<QAction>* const, 5> eintraege, std::span<const QString, 5> namen,
                  bool verborgen, const std::function<void(int)>& waehlen) {
    QMenu* menue = leiste->addMenu(QStringLiteral("Brief schreiben"));
    menue->setObjectName(QStringLiteral("Briefschreiben"));
    kein = menue->addAction(QStringLiteral("kein Ansprechpartner"));
    kein->setObjectName(QStringLiteral("kein_Ansprechpartner"));
    for (int k = 0; k < 5; ++k) {
        QAction* a = menue->addAction(QStringLiteral("Ansprechpartner%1").arg(k + 1));
        a->setObjectName(namen[k]);
        if (verborgen)
            a->setVisible(false);
        *eintraege[k] = a;
        // waehlen is captured by copy because the menu entry outlives this call.
        QObject::connect(a, &QAction::triggered, &m, [waehlen, k] { waehlen(k + 1); });
    }
    return menue;
}

void suchBeschriftungen(QWidget* fenster, std::span<QPointer<QLabel>* const, 12> labels) {
    static const char* const texte[] = {
        "Ansprechpartner:", "Durchwahl", "Telefon",       "Fax",   "Email", "Homepage",
        "Freitext",         "Email",     "Suchergebnis:", "KDNr.", "Mobil", "Suchtext:"};
    // The position decides the name and the text: labels[9] becomes Label10 with "KDNr.".
    for (int i = 0; i < 12; ++i)
        *labels[size_t(i)] =
            makeControl<QLabel>(fenster, QStringLiteral("Label%1").arg(i + 1), QString::fromUtf8(texte[i]));
}

// Entries of detail may be null and are then skipped.
void detailVerbergen(std::span<const QPointer<QWidget>> detail, QLineEdit* suchfeld, QLabel* beschriftung) {
    for (const auto& w : detail)
        if (w)
            w->hide();
    suchfeld->setText(QString());
    suchfeld->setEnabled(true);
    beschriftung->setText(QStringLiteral("Suchtext:"));
}

// Empties field 1 as well, unlike maskeLeeren, and puts no hints back. The date box has no field
// number here and is cleared separately.
void felderLeeren(StammMaske& m, int letztesFeld, QLineEdit* erfassdatum) {
    for (int n = 1; n <= letztesFeld; ++n)
        m.setFeldText(n, QString());
    erfassdatum->clear();
}

// Passing the list as parent appends the item and makes the list its owner. Fields count from 1
// and columns from 0, so column 0 shows field 1 and column 4 shows field 5.
void ergebnisZeile(QTreeWidget* liste, const QString& line) {
    auto* item = new QTreeWidgetItem(liste);
    const Felder felder(line);
    for (int c = 0; c < 5; ++c)
        item->setText(c, felder(c + 1));
}

// After an error the list and the mask stay as they were, and the caller gets false.
bool nachLoeschen(StammMaske& m, QTreeWidget* liste, const Loeschergebnis& r, int letztesFeld) {
    if (!r.fehler.isEmpty()) {
        platform::MsgBox(r.fehler);
        return false;
    }
    // Deletes the old items, so pointers to them must not be used afterwards.
    liste->clear();
    for (const QString& line : r.verbleibend)
        ergebnisZeile(liste, line);
    for (int n = 1; n <= letztesFeld; ++n)
        m.setFeldText(n, QString());
    return true;
}

QTreeWidget* ergebnisListe(QWidget* parent, const QString& name, const QStringList& spalten, Zeilen zeilen) {
    QTreeWidget* t = listeMitZeilen(parent, name, zeilen);
    t->setColumnCount(int(spalten.size()));
    t->setHeaderLabels(spalten);
    t->setRootIsDecorated(false);
    t->setUniformRowHeights(true);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt's own sorting is off so that new lines stay in the order they are added. The header still
    // reports clicks, and spalteSortieren does the sorting on request.
    t->setSortingEnabled(false);
    t->header()->setSectionsClickable(true);
    return t;
}

void adressspalten(QTreeWidget* liste) {
    namespace L = laengste;
    // The widths are measured in this font, so the list needs its final font before the call. They
    // stand in column order 0 to 4; columns 1, 2 and 4 are the measured ones.
    const QFont& f = liste->font();
    spaltenBreiten(liste,
                   {L::Nummer, breitester(f, L::Firmenname), breitester(f, L::Strasse), L::PLZ,
                    breitester(f, L::Wohnort)},
                   {1, 2, 4});
    spaltenZeigen(liste);
}

// aufsteigend is the present direction, and the call turns it round: true sorts descending and
// returns false. The caller has to store the result for the next click.
bool spalteSortieren(QTreeWidget* liste, int spalte, bool aufsteigend) {
    liste->sortItems(spalte, aufsteigend ? Qt::DescendingOrder : Qt::AscendingOrder);
    return !aufsteigend;
}

// A filled box is enabled but read-only, so its text can still be selected and copied. The rule
// looks at the text just once and has to run again after each new record.
void adressRegel(QLineEdit* box, QPushButton* knopf) {
    const bool filled = !box->text().isEmpty();
    box->setEnabled(filled);
    box->setReadOnly(true);
    knopf->setVisible(filled);
}

void adressRegeln(StammMaske& m, QPushButton* mail, QPushButton* homepage,
                  std::span<QPushButton* const, 5> apMails) {
    adressRegel(m.email, mail);
    adressRegel(m.Homepage, homepage);
    // 13 + 3 * k is the mail field of person k: 16 for the first, 28 for the fifth.
    for (int k = 1; k <= 5; ++k)
        adressRegel(m.box(13 + 3 * k), apMails[k - 1]);
}

// An empty name hides its entry, whose old text then stays unseen until a name sets it anew.
void ansprechpartnerEintraege(StammMaske& m, std::span<QAction* const, 5> eintraege) {
    for (int k = 1; k <= 5; ++k) {
        const QString name = m.box(11 + 3 * k)->text();
        if (!name.isEmpty())
            eintraege[k - 1]->setText(QStringLiteral("Ansprechpartner ") + name +
                                      QStringLiteral(" verwenden."));
        eintraege[k - 1]->setVisible(!name.isEmpty());
    }
}

bool pfeilLosgelassen(QObject* o, QEvent* e, QObject* liste) {
    if (o != liste || e->type() != QEvent::KeyRelease)
        return false;
    // The cast is valid only because the event type was checked above. The list moves its current
    // item on the key press, so at the release the new line is already current.
    const int key = static_cast<QKeyEvent*>(e)->key();
    return key == Qt::Key_Up || key == Qt::Key_Down;
}

} // namespace common
