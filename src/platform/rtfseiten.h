#pragma once
// Page header and footer of an RTF document. The reader keeps them beside the body as a
// resource of the body's QTextDocument, so that clear() drops them with the content and clone()
// carries them into a copy for printing. Placeholders are replaced in them like in the body, and
// the printout puts them at the top and bottom of every page.
#include "platform/printjob.h"

#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

class QPainter;
class QTextDocument;

namespace platform {

struct Seitenteile {
    std::shared_ptr<QTextDocument> kopf, fuss;           // every page
    std::shared_ptr<QTextDocument> kopfErste, fussErste; // page 1 when ersteSeiteEigen
    bool ersteSeiteEigen = false;                        // the file's \titlepg

    bool leer() const { return !kopf && !fuss && !kopfErste && !fussErste; }
    // Header and footer of a page (0 = the first); null where the page has none.
    QTextDocument* kopfVon(int seite) const;
    QTextDocument* fussVon(int seite) const;
};

// Keeps the header and footer with the body, replacing earlier ones (clear() of the body drops them).
void setSeitenteile(QTextDocument& body, const Seitenteile& teile);
Seitenteile seitenteile(const QTextDocument& body);
// The documents of header and footer, each once, for replacing placeholders in them.
std::vector<QTextDocument*> seitenDokumente(const QTextDocument& body);
// Gives a partial copy of a document (e.g. of the selection) the header, footer and pictures of
// the original.
void uebernehmeSeitenUndBilder(const QTextDocument& original, QTextDocument& kopie);

// Header and footer of a printout drawn with a painter, in the layout's pixels: they get the
// room they need at the top and bottom of the page's text area, the body the rest.
class SeitenMaler {
public:
    // breite × hoehe: the page's text area; abstand: gap between header or footer and body.
    SeitenMaler(const QTextDocument& body, double breite, double hoehe, double abstand);
    double oben() const { return oben_; }   // room above the body, gap included
    double unten() const { return unten_; } // room below the body, gap included
    // Draws the page's header and footer into the text area (painter in layout pixels).
    void male(QPainter& painter, int seite, const QRectF& bereich) const;

private:
    Seitenteile teile_; // copies laid out for the page width
    double oben_ = 0, unten_ = 0;
};

// The same for a job that only takes text: header and footer as lines in millimetres.
class SeitenText {
public:
    SeitenText(const QTextDocument& body, PrintJob& job, double breiteMm, double hoeheMm, double abstandMm);
    double oben() const { return oben_; }
    double unten() const { return unten_; }
    // Prints the page's header from `obenMm` down and its footer so that it ends at `untenMm`.
    void drucke(PrintJob& job, int seite, double linksMm, double obenMm, double untenMm) const;

private:
    struct Zeile {
        QString text;
        PrintFont font;
        double hoehe = 0;
    };
    std::vector<Zeile> kopf_, fuss_, kopfErste_, fussErste_;
    bool ersteSeiteEigen_ = false;
    double oben_ = 0, unten_ = 0;
};

} // namespace platform
