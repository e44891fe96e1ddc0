// Drawing into off-screen images by the pixel rules of the Windows drawing
// calls the map and the panels are laid out for, so positions computed by the
// engine land on exactly the pixels it expects:
// - a line (MoveTo/LineTo) of a 1-pixel pen does not draw its end point; a
//   wider pen draws a square of its width at every point of the line, both
//   ends included (the round caps of a wide pen cover them);
// - a rectangle or ellipse box excludes its right and bottom edges, so
//   (0, 0, 2, 2) covers four pixels;
// - a block copy either copies (SRCCOPY) or ANDs the source into the
//   destination (SRCAND), which lets white parts of a layer show what lies under.
// Lines and boxes are plotted directly into the image's pixels: QPainter's own
// aliased rasteriser places line ends and box edges differently. Text goes
// through QPainter without antialiasing. Everything is clipped at the image.
//
// Images are QImage::Format_RGB32, or Format_Indexed8 for layers of palette
// indices (the map's data layers): there a colour argument is the index, in
// its low byte, and text is not drawn. Runs on the thread that owns the image.
#pragma once

#include "platform/Colour.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>

#include <vector>

namespace z31 {

// A colour in the Windows layout (red in the low byte) as a Qt pixel.
constexpr QRgb qtColour(Colour c) { return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu); }

inline constexpr QRgb GDI_WHITE = 0xFFFFFFFFu;
inline constexpr QRgb GDI_BLACK = 0xFF000000u;

// A layer or window image of the given size filled with `fill`; sizes below 1 become 1.
QImage makeGdiImage(int width, int height, QRgb fill = GDI_WHITE);

// A font by its height in pixels (the character cell, as the Windows font
// height counts it) and weight (400 regular, 600 semibold, 700 bold). The
// program's face is "Microsoft Sans Serif"; where it is missing a metric
// stand-in is used. No antialiasing, so text pixels do not depend on a blend.
QFont gdiFont(int height, int weight);

class GdiPainter {
public:
    // `image` must outlive the painter and not be copied while it paints.
    explicit GdiPainter(QImage& image);

    int width() const { return width_; }
    int height() const { return height_; }

    void setPen(QRgb colour, int width = 1);
    void setNullPen();
    void setBrush(QRgb colour);
    void setNullBrush();

    void moveTo(int x, int y);
    void lineTo(int x, int y); // draws from the current position, which becomes (x, y)
    void line(int x1, int y1, int x2, int y2) { moveTo(x1, y1), lineTo(x2, y2); }
    void polyline(const std::vector<QPoint>& points);

    // Outline with the pen (1 pixel; a wider pen is drawn 1 pixel wide) and
    // interior with the brush, inside the box without its right and bottom
    // edges; the corners may come in any order.
    void rectangle(int left, int top, int right, int bottom);
    // The ellipse inscribed in the same box: pixels whose centres lie inside
    // it, the outermost ones in the pen colour, the rest in the brush colour.
    void ellipse(int left, int top, int right, int bottom);
    // A closed polygon: interior pixels (those whose corner point lies inside,
    // right and bottom edges left out) with the brush, then the outline
    // through every vertex back to the first with the pen.
    void polygon(const std::vector<QPoint>& points);
    // PatBlt / FillRect: the box without its right and bottom edges in one colour.
    void fillRect(int left, int top, int right, int bottom, QRgb colour);

    // Text with a transparent background, its cell's top-left at (x, y).
    void text(int x, int y, const QString& text, const QFont& font, QRgb colour);
    static int textWidth(const QString& text, const QFont& font);

    void setPixel(int x, int y, QRgb colour)
    {
        if (x >= 0 && y >= 0 && x < width_ && y < height_)
            put(row(y), x, colour);
    }
    QRgb pixel(int x, int y) const { return indexed_ ? row(y)[x] : reinterpret_cast<const QRgb*>(row(y))[x]; }

private:
    uchar* row(int y) const { return bits_ + static_cast<qsizetype>(y) * stride_; }
    void put(uchar* row, int x, QRgb colour) const
    {
        if (indexed_)
            row[x] = static_cast<uchar>(colour);
        else
            reinterpret_cast<QRgb*>(row)[x] = colour;
    }
    void stamp(int x, int y);
    void spanFill(int y, int x0, int x1, QRgb colour);

    QImage& image_;
    uchar* bits_ = nullptr;
    qsizetype stride_ = 0;
    int width_ = 0, height_ = 0;
    bool indexed_ = false;
    QRgb pen_ = GDI_BLACK;
    int penWidth_ = 1;
    bool penNull_ = false;
    QRgb brush_ = GDI_WHITE;
    bool brushNull_ = false;
    int curX_ = 0, curY_ = 0;
};

// SRCCOPY of the whole of `src` to (x, y) of `dst`, clipped at `dst`.
void copyImage(QImage& dst, int x, int y, const QImage& src);
// SRCAND: every pixel of `dst` under `src` placed at (x, y) becomes dst AND src.
void andImage(QImage& dst, int x, int y, const QImage& src);
// The same with an Indexed8 `src` whose indices stand for palette[index].
void andIndexedImage(QImage& dst, int x, int y, const QImage& src, const QRgb* palette);

} // namespace z31
