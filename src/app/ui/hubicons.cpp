/*
 * Paints the control centre's pictures with QPainter. An icon is a coloured tile with a white
 * glyph on top; the program logo uses the same tile with its own mark, and the support logo stands
 * on a transparent ground. All shapes use coordinates from 0 to 100, and the caller scales the
 * painter to the wanted size before drawing. Each centre's colour comes from one function, so its
 * tile, the details of its glyph and its heading match.
 */
#include "app/ui/hubicons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace hubicons {

// The switch has no default, so a compiler can warn when a new picture lacks a colour. The grey
// after it serves values outside the enumeration.
QColor farbe(Bild bild) {
    switch (bild) {
    case Bild::Kunden:
        return QColor(0x2e, 0x7d, 0x32);
    case Bild::Auftraege:
        return QColor(0xe6, 0x51, 0x00);
    case Bild::Belege:
        return QColor(0x15, 0x65, 0xc0);
    case Bild::Lieferanten:
        return QColor(0x6a, 0x1b, 0x9a);
    case Bild::Artikel:
        return QColor(0x00, 0x83, 0x8f);
    case Bild::Lager:
        return QColor(0x6d, 0x4c, 0x41);
    case Bild::Beenden:
        return QColor(0xc6, 0x28, 0x28);
    }
    return Qt::darkGray;
}

namespace {

// A rounded tile in the centre's colour; the glyph is drawn on a 100 x 100 grid.
QPixmap tile(int size, const QColor& c) {
    QPixmap pm(size, size);
    // A new pixmap has undefined content; without the fill the corners outside the rounded tile
    // would show it.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size);
    // Lighter at the top, darker at the bottom, which gives the tile a slight bulge.
    g.setColorAt(0, c.lighter(135));
    g.setColorAt(1, c.darker(115));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    // One pixel is left free on each side so that the smoothed edge is not cut off. The corner
    // radius is a fifth of the size: 16 for a tile of 80.
    p.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), size * 0.2, size * 0.2);
    return pm;
}

// A head centred on (x, y) and shoulders below it, all scaled by s. At s = 1 the head has radius
// 11 and the shoulders are 44 wide, ending 40 below the head's centre. Brush and pen are the
// caller's.
void person(QPainter& p, qreal x, qreal y, qreal s) {
    p.drawEllipse(QPointF(x, y), 11 * s, 11 * s);
    QPainterPath body;
    body.moveTo(x - 22 * s, y + 40 * s);
    body.cubicTo(x - 22 * s, y + 12 * s, x + 22 * s, y + 12 * s, x + 22 * s, y + 40 * s);
    body.closeSubpath();
    p.drawPath(body);
}

// Expects a painter already scaled to the grid and c as the tile's colour; lines drawn in c look
// like cuts through the white shape.
void glyph(QPainter& p, Bild bild, const QColor& c) {
    const QColor white(255, 255, 255);
    const QColor soft(255, 255, 255, 170);
    p.setPen(Qt::NoPen);
    switch (bild) {
    case Bild::Kunden:
        // The figure behind is drawn first and half transparent, so the front one covers it where
        // they overlap.
        p.setBrush(soft);
        person(p, 62, 32, 0.85);
        p.setBrush(white);
        person(p, 42, 40, 1.0);
        break;
    case Bild::Auftraege: {
        p.setBrush(white);
        p.drawRoundedRect(QRectF(26, 20, 48, 64), 5, 5);
        p.setBrush(c.darker(140));
        p.drawRoundedRect(QRectF(38, 14, 24, 12), 3, 3);
        // The pen is set only now, because the filled shapes above must have no outline.
        p.setPen(QPen(c, 4, Qt::SolidLine, Qt::RoundCap));
        // Four lines of writing, 11 apart, at 38, 49, 60 and 71. The last one ends at 52 instead
        // of 66, like the end of a paragraph.
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(34, 38 + i * 11), QPointF(i == 3 ? 52 : 66, 38 + i * 11));
        break;
    }
    case Bild::Belege: {
        QPainterPath page;
        page.moveTo(28, 16);
        page.lineTo(60, 16);
        page.lineTo(74, 30);
        page.lineTo(74, 84);
        page.lineTo(28, 84);
        page.closeSubpath();
        p.setBrush(white);
        p.drawPath(page);
        // Fills the triangle below the page's slanted corner, so the corner looks turned down.
        QPainterPath fold;
        fold.moveTo(60, 16);
        fold.lineTo(60, 30);
        fold.lineTo(74, 30);
        fold.closeSubpath();
        p.setBrush(c.lighter(160));
        p.drawPath(fold);
        p.setPen(QPen(c, 4, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(36, 42 + i * 10), QPointF(i == 3 ? 54 : 66, 42 + i * 10));
        break;
    }
    case Bild::Lieferanten: {
        p.setBrush(white);
        p.drawRoundedRect(QRectF(14, 30, 44, 34), 3, 3);
        QPainterPath cab;
        cab.moveTo(60, 40);
        cab.lineTo(74, 40);
        cab.lineTo(86, 54);
        cab.lineTo(86, 64);
        cab.lineTo(60, 64);
        cab.closeSubpath();
        p.drawPath(cab);
        p.setBrush(c.lighter(160));
        p.drawRect(QRectF(64, 44, 9, 9));
        // The wheels come last, over the lower edge of load box and cab; their white outline sets
        // them off.
        p.setBrush(c.darker(150));
        p.setPen(QPen(white, 4));
        p.drawEllipse(QPointF(30, 68), 8, 8);
        p.drawEllipse(QPointF(72, 68), 8, 8);
        break;
    }
    case Bild::Artikel: {
        // The seven visible corners of a cube. Its three faces share the corner mid and differ
        // only in opacity, 255, 210 and 150, which gives the light and shade.
        const QPointF top(50, 16), left(20, 32), right(80, 32), mid(50, 48), bl(20, 68), br(80, 68),
            bottom(50, 84);
        p.setBrush(white);
        p.drawPolygon(QPolygonF({top, right, mid, left}));
        p.setBrush(QColor(255, 255, 255, 210));
        p.drawPolygon(QPolygonF({left, mid, bottom, bl}));
        p.setBrush(QColor(255, 255, 255, 150));
        p.drawPolygon(QPolygonF({mid, right, br, bottom}));
        break;
    }
    case Bild::Lager: {
        p.setBrush(white);
        p.drawRect(QRectF(16, 16, 6, 70));
        p.drawRect(QRectF(78, 16, 6, 70));
        p.drawRect(QRectF(16, 46, 68, 5));
        p.drawRect(QRectF(16, 80, 68, 5));
        p.setBrush(QColor(255, 255, 255, 190));
        // The boxes stand exactly on the shelves: 28 + 18 and 34 + 12 reach the upper one at 46,
        // 62 + 18 and 58 + 22 the lower one at 80.
        p.drawRect(QRectF(27, 28, 18, 18));
        p.drawRect(QRectF(48, 34, 14, 12));
        p.drawRect(QRectF(30, 62, 14, 18));
        p.drawRect(QRectF(50, 58, 22, 22));
        break;
    }
    case Bild::Beenden: {
        QPen pen(white, 9, Qt::SolidLine, Qt::RoundCap);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock. From 120
        // over 300 degrees the arc ends at 420, that is 60, leaving a gap of 60 degrees around the
        // top for the stroke below.
        p.drawArc(QRectF(24, 26, 52, 52), 120 * 16, 300 * 16); // open at the top
        p.drawLine(QPointF(50, 18), QPointF(50, 50));
        break;
    }
    }
}

} // namespace

// Draws at twice the size for sharp pictures on dense screens: size 44 gives 88 pixels and a scale
// of 0.88.
QIcon icon(Bild bild, int size) {
    QPixmap pm = tile(size * 2, farbe(bild));
    {
        // The inner block ends the painter before the pixmap is changed and copied into the icon.
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size * 2 / 100.0, size * 2 / 100.0);
        glyph(p, bild, farbe(bild));
    }
    // Set after drawing; set earlier, it would double the painter's scale and push the glyph out
    // of the tile. The picture now counts as size x size again.
    pm.setDevicePixelRatio(2.0);
    return QIcon(pm);
}

// Unlike icon, this draws one pixel per unit of size and leaves the pixel ratio alone.
QPixmap programmLogo(int size) {
    QPixmap pm = tile(size, QColor(0x1a, 0x3a, 0x6b));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 100.0, size / 100.0);
    // A document with a tick: the program's mark.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(26, 16, 48, 66), 4, 4);
    p.setPen(QPen(QColor(0x2e, 0x7d, 0x32), 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(36, 50), QPointF(47, 62), QPointF(66, 36)}));
    return pm;
}

QPixmap supportLogo(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 100.0, size / 100.0);
    // A lifebuoy: white ring with four red segments.
    const QRectF ring(12, 12, 76, 76);
    // Quarter arcs starting at 45, 135, 225 and 315 degrees: white at top and bottom, red at left
    // and right. The flat caps let them meet without overlapping.
    for (int i = 0; i < 4; ++i) {
        p.setPen(QPen(i % 2 ? QColor(0xc6, 0x28, 0x28) : Qt::white, 18, Qt::SolidLine, Qt::FlatCap));
        p.drawArc(ring, (45 + i * 90) * 16, 90 * 16);
    }
    p.setPen(QPen(QColor(0, 0, 0, 60), 2));
    p.setBrush(Qt::NoBrush);
    // The two thin outlines follow the edges of the ring: its radius of 38 and a pen of 18 reach
    // from 29 to 47, half of 58 and of 94.
    p.drawEllipse(QRectF(3, 3, 94, 94));
    p.drawEllipse(QRectF(21, 21, 58, 58));
    return pm;
}

} // namespace hubicons
