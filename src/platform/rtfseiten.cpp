/*
 * Carries a document's headers and footers as a resource inside the body document and puts them on
 * its pages in one of two ways. setSeitenteile stores them and seitenteile reads them back, so
 * whoever holds the body can reach them. SeitenMaler lays out its own copies and draws them
 * through a QPainter with formatting and pictures, while SeitenText reduces them to wrapped lines
 * of text for a PrintJob. Both measure in the constructor, into oben_ and unten_, and draw or
 * print page by page afterwards from what was measured.
 */
#include "platform/rtfseiten.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>
#include <QVariant>
#include <algorithm>

// Lets a QVariant hold the parts, which addResource needs. It has to stand outside the namespace
// and ahead of the first fromValue or value call.
Q_DECLARE_METATYPE(platform::Seitenteile)

namespace platform {

namespace {

// Type and URL together form the resource key, so storing and reading must use the same pair.
const QUrl kSeitenUrl(QStringLiteral("belegwerk-seiten:teile"));
constexpr int kSeitenResource = QTextDocument::UserResource + 29;

// Header and footer never take more than a third of the page each.
constexpr double kMaxAnteil = 1.0 / 3;

// The clone has no parent, so the shared pointer alone owns it; null stays null.
std::shared_ptr<QTextDocument> kopieVon(const std::shared_ptr<QTextDocument>& d) {
    return d ? std::shared_ptr<QTextDocument>(d->clone()) : nullptr;
}

} // namespace

// Pages count from 0. With ersteSeiteEigen set, page 0 gets kopfErste even when that is null, with
// no fallback to kopf. The returned pointer is borrowed.
QTextDocument* Seitenteile::kopfVon(int seite) const {
    return seite == 0 && ersteSeiteEigen ? kopfErste.get() : kopf.get();
}

QTextDocument* Seitenteile::fussVon(int seite) const {
    return seite == 0 && ersteSeiteEigen ? fussErste.get() : fuss.get();
}

// Parts that are leer() store nothing, so parts already in the body stay as they are.
void setSeitenteile(QTextDocument& body, const Seitenteile& teile) {
    if (!teile.leer())
        body.addResource(kSeitenResource, kSeitenUrl, QVariant::fromValue(teile));
}

// The result shares its documents with the stored value, so changing one changes what the body
// holds. A body without parts gives a default Seitenteile.
Seitenteile seitenteile(const QTextDocument& body) {
    const QVariant v = body.resource(kSeitenResource, kSeitenUrl);
    return v.canConvert<Seitenteile>() ? v.value<Seitenteile>() : Seitenteile{};
}

// Each document appears once, even if two parts share it. The pointers are not owned: they rely on
// the body's resource keeping the documents alive.
std::vector<QTextDocument*> seitenDokumente(const QTextDocument& body) {
    const Seitenteile t = seitenteile(body);
    std::vector<QTextDocument*> out;
    for (QTextDocument* d : {t.kopf.get(), t.fuss.get(), t.kopfErste.get(), t.fussErste.get()})
        if (d && std::find(out.begin(), out.end(), d) == out.end())
            out.push_back(d);
    return out;
}

// Headers and footers end up shared between both documents, not cloned. Pictures are looked up by
// the names used in the copy's text, so those the copy does not mention are not carried over.
void uebernehmeSeitenUndBilder(const QTextDocument& original, QTextDocument& kopie) {
    setSeitenteile(kopie, seitenteile(original));
    for (QTextBlock b = kopie.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.isValid() || !f.charFormat().isImageFormat())
                continue;
            const QUrl name(f.charFormat().toImageFormat().name());
            const QVariant bild = original.resource(QTextDocument::ImageResource, name);
            if (bild.isValid())
                kopie.addResource(QTextDocument::ImageResource, name, bild);
        }
}

// ---- painter

SeitenMaler::SeitenMaler(const QTextDocument& body, double breite, double hoehe, double abstand) {
    const Seitenteile t = seitenteile(body);
    // Own copies, because margin and text width are set below and would otherwise change the
    // layout of the documents the body shares.
    teile_.kopf = kopieVon(t.kopf);
    teile_.fuss = kopieVon(t.fuss);
    teile_.kopfErste = kopieVon(t.kopfErste);
    teile_.fussErste = kopieVon(t.fussErste);
    teile_.ersteSeiteEigen = t.ersteSeiteEigen;
    // Takes the taller of the two variants so that the room is the same on every page. Heights 40
    // and 60 with a gap of 10 give 70; on a page 150 high the cap makes it 50. Without content no
    // gap is reserved either.
    auto raum = [&](std::initializer_list<QTextDocument*> docs) {
        double h = 0;
        for (QTextDocument* d : docs) {
            if (!d || d->isEmpty())
                continue;
            d->setDocumentMargin(0);
            d->setTextWidth(breite);
            h = std::max(h, d->size().height() + abstand);
        }
        return std::min(h, hoehe * kMaxAnteil);
    };
    oben_ = raum({teile_.kopf.get(), teile_.kopfErste.get()});
    unten_ = raum({teile_.fuss.get(), teile_.fussErste.get()});
}

void SeitenMaler::male(QPainter& painter, int seite, const QRectF& bereich) const {
    auto zeichne = [&](QTextDocument* d, double y, double raum) {
        if (!d || d->isEmpty() || raum <= 0)
            return;
        painter.save();
        painter.translate(bereich.left(), y);
        // After the translation the clip starts at the origin; it cuts off what exceeds the capped
        // room.
        const QRectF clip(0, 0, bereich.width(), raum);
        painter.setClipRect(clip);
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = clip;
        // Text without a colour of its own takes the palette's, which must be black on paper
        // whatever the application's colours are.
        ctx.palette.setColor(QPalette::Text, Qt::black);
        d->documentLayout()->draw(&painter, ctx);
        painter.restore();
    };
    zeichne(teile_.kopfVon(seite), bereich.top(), oben_);
    if (QTextDocument* fuss = teile_.fussVon(seite)) {
        // The footer sits on the bottom edge, so the gap stays above it: with 70 reserved and a
        // height of 60, drawing starts 60 above the bottom.
        const double h = std::min(fuss->size().height(), unten_);
        zeichne(fuss, bereich.bottom() - h, h);
    }
}

// ---- text only

namespace {

// A line has one format only; changes of format within it are lost.
struct Roh {
    QString text;
    QTextCharFormat format;
};

// Pictures are passed over; a paragraph without text fragments falls back to the block's own
// format.
QTextCharFormat ersteFormat(const QTextBlock& b) {
    for (auto it = b.begin(); !it.atEnd(); ++it)
        if (it.fragment().isValid() && !it.fragment().charFormat().isImageFormat())
            return it.fragment().charFormat();
    return b.charFormat();
}

QString ohneBilder(QString s) {
    return s.remove(QChar::ObjectReplacementCharacter);
}

// One line per line of a paragraph and per table row (cells separated by tabs).
void sammle(QTextFrame* frame, std::vector<Roh>& out) {
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            auto* table = qobject_cast<QTextTable*>(child);
            if (!table) {
                sammle(child, out);
                continue;
            }
            for (int r = 0; r < table->rows(); ++r) {
                QStringList zellen;
                QTextCharFormat format;
                for (int c = 0; c < table->columns(); ++c) {
                    const QTextTableCell zelle = table->cellAt(r, c);
                    // A merged cell is returned for every grid position it covers. Counting it
                    // only at its top left keeps its text from repeating.
                    if (zelle.row() != r || zelle.column() != c)
                        continue;
                    QStringList teile;
                    for (auto ci = zelle.begin(); !ci.atEnd(); ++ci)
                        if (const QTextBlock b = ci.currentBlock(); b.isValid()) {
                            if (teile.join(QString()).isEmpty())
                                format = ersteFormat(b);
                            // Line breaks inside a cell become spaces, since a table row must
                            // remain a single line.
                            teile << ohneBilder(b.text()).replace(QChar::LineSeparator, QLatin1Char(' '));
                        }
                    zellen << teile.join(QLatin1Char(' '));
                }
                out.push_back({zellen.join(QLatin1Char('\t')), format});
            }
        } else if (const QTextBlock b = it.currentBlock(); b.isValid()) {
            // An empty paragraph still yields one empty line, so it keeps its height.
            for (const QString& zeile : ohneBilder(b.text()).split(QChar::LineSeparator))
                out.push_back({zeile, ersteFormat(b)});
        }
    }
}

// Family and size fall back to the document's default font where the format leaves them unset.
// Every weight above Normal counts as bold.
PrintFont druckFont(const QTextCharFormat& f, const QFont& grund) {
    PrintFont pf;
    const QStringList families = f.fontFamilies().toStringList();
    pf.family = !families.isEmpty() && !families.first().isEmpty() ? families.first() : grund.family();
    pf.size = f.fontPointSize() > 0 ? f.fontPointSize() : grund.pointSizeF();
    pf.bold = f.fontWeight() > QFont::Normal;
    pf.italic = f.fontItalic();
    pf.underline = f.fontUnderline();
    return pf;
}

} // namespace

SeitenText::SeitenText(const QTextDocument& body, PrintJob& job, double breiteMm, double hoeheMm,
                       double abstandMm) {
    const Seitenteile t = seitenteile(body);
    ersteSeiteEigen_ = t.ersteSeiteEigen;
    auto zeilen = [&](QTextDocument* d, std::vector<Zeile>& out) {
        if (!d || d->isEmpty())
            return;
        std::vector<Roh> roh;
        sammle(d->rootFrame(), roh);
        // The gap counts towards the cap. On a 297 mm page the limit is 99 mm, so a 5 mm gap
        // leaves room for 18 lines of 5 mm; the rest is dropped.
        double summe = abstandMm;
        for (const Roh& r : roh) {
            const PrintFont font = druckFont(r.format, d->defaultFont());
            job.setFont(font);
            double h = job.textHeightMm();
            // Without a measured height, the point size is converted to millimetres with 1.2 line
            // spacing: 10 pt gives about 4.23 mm.
            if (h <= 0)
                h = font.size * 25.4 / 72 * 1.2;
            // Lines broken at spaces to the width, as the body's lines are.
            QStringList stuecke;
            // Words are added until the next would exceed the width. A single word wider than that
            // stays whole on its own line.
            QString aktuell;
            for (const QString& wort : r.text.split(QLatin1Char(' '))) {
                const QString probe = aktuell.isEmpty() ? wort : aktuell + QLatin1Char(' ') + wort;
                if (!aktuell.isEmpty() && job.textWidthMm(probe) > breiteMm) {
                    stuecke << aktuell;
                    aktuell = wort;
                } else {
                    aktuell = probe;
                }
            }
            stuecke << aktuell;
            for (const QString& s : stuecke) {
                if (summe + h > hoeheMm * kMaxAnteil)
                    return;
                out.push_back({s, font, h});
                summe += h;
            }
        }
    };
    zeilen(t.kopf.get(), kopf_);
    zeilen(t.fuss.get(), fuss_);
    zeilen(t.kopfErste.get(), kopfErste_);
    zeilen(t.fussErste.get(), fussErste_);
    // Needs no cap of its own, because the lines were already limited while being collected.
    auto raum = [&](const std::vector<Zeile>& a, const std::vector<Zeile>& b) {
        double h = 0;
        for (const auto* z : {&a, &b}) {
            double s = 0;
            for (const Zeile& l : *z)
                s += l.hoehe;
            if (!z->empty())
                h = std::max(h, s + abstandMm);
        }
        return h;
    };
    oben_ = raum(kopf_, kopfErste_);
    unten_ = raum(fuss_, fussErste_);
}

// Chooses the first page's parts as Seitenteile does. The job's font is not set back afterwards.
void SeitenText::drucke(PrintJob& job, int seite, double linksMm, double obenMm, double untenMm) const {
    const bool erste = seite == 0 && ersteSeiteEigen_;
    const std::vector<Zeile>& kopf = erste ? kopfErste_ : kopf_;
    const std::vector<Zeile>& fuss = erste ? fussErste_ : fuss_;
    auto schreibe = [&](const std::vector<Zeile>& zeilen, double y) {
        for (const Zeile& z : zeilen) {
            // Empty lines print nothing but still move the position down.
            if (!z.text.isEmpty()) {
                job.setFont(z.font);
                job.text(linksMm, y, z.text);
            }
            y += z.hoehe;
        }
    };
    schreibe(kopf, obenMm);
    double hoehe = 0;
    for (const Zeile& z : fuss)
        hoehe += z.hoehe;
    // Starts high enough for the last line to end at untenMm: two 5 mm lines with untenMm at 287
    // start at 277.
    schreibe(fuss, untenMm - hoehe);
}

} // namespace platform
