#include "platform/ui/UiFonts.h"

#include <QGuiApplication>
#include <QStringList>

#include <algorithm>

namespace z31 {

namespace {

void substituteOnce()
{
    static const bool substituted = [] {
        // Liberation Sans shares the metrics of the Windows sans-serif faces;
        // DejaVu Sans is on almost every Linux machine as a last resort.
        QFont::insertSubstitutions(UI_FONT_FAMILY, {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                                    QStringLiteral("DejaVu Sans")});
        return true;
    }();
    (void)substituted;
}

} // namespace

void useProgramFamilyForDialogs()
{
    const QFont system = QGuiApplication::font();
    substituteOnce();
    QFont font(QString::fromLatin1(UI_FONT_FAMILY));
    font.setStyleHint(QFont::SansSerif);
    if (system.pointSizeF() > 0)
        font.setPointSizeF(system.pointSizeF());
    else if (system.pixelSize() > 0)
        font.setPixelSize(system.pixelSize());
    QGuiApplication::setFont(font);
}

QFont programFont(int pixelHeight, int weight, bool italic)
{
    substituteOnce();
    QFont font(QString::fromLatin1(UI_FONT_FAMILY));
    // A Windows font height is the cell height (ascent + descent); Qt's pixel
    // size is the em. The sans-serif faces have a cell of about 1.15 em.
    font.setPixelSize(std::max(1, static_cast<int>(pixelHeight / 1.15 + 0.5)));
    font.setWeight(static_cast<QFont::Weight>(weight < 100 ? 100 : weight > 900 ? 900 : weight));
    font.setItalic(italic);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace z31
