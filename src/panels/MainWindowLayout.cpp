#include "panels/MainWindowLayout.h"

#include <algorithm>

namespace z31 {

MainWindowGeometry mainWindowGeometry(int screenWidth, int screenHeight)
{
    MainWindowGeometry g;
    g.width = screenWidth;
    g.height = screenHeight - TASKBAR_ALLOWANCE;
    g.portrait = g.height >= g.width;
    // Both sides are replaced together, so the window keeps one of the shapes
    // the layouts were drawn for.
    if (g.portrait) {
        if (g.width > 800 || g.height > 1242) {
            g.width = 800;
            g.height = 1242;
        }
        if (g.width < 640 || g.height < 986) {
            g.width = 640;
            g.height = 986;
        }
    } else {
        if (g.width > 1280 || g.height > 762) {
            g.width = 1280;
            g.height = 762;
        }
        if (g.width < 800 || g.height < 562) {
            g.width = 800;
            g.height = 562;
        }
    }
    g.x = std::max(0, (screenWidth - g.width) / 2);
    g.y = std::max(0, (screenHeight - g.height - TASKBAR_ALLOWANCE) / 2);
    return g;
}

bool isLargeScreen(bool portrait, int clientWidth, int clientHeight)
{
    if (portrait)
        return clientHeight > 1000;
    return clientWidth > 1024 || clientHeight > 900;
}

MainButtonRects mainButtonLayout(bool portrait, int clientWidth, int clientHeight)
{
    const int W = clientWidth;
    const int H = clientHeight;
    MainButtonRects r{};
    if (portrait && H >= 110) {
        const int w = (W - 49) / 4;
        const int t = static_cast<int>(H * 0.55);
        const int h = std::max(36, (H - t - 36) / 3);
        for (int k = 0; k < 4; ++k) {
            r[static_cast<std::size_t>(1 + k)] = {20 + k * (w + 3), t, w, h};
            r[static_cast<std::size_t>(5 + k)] = {20 + k * (w + 3), t + h + 3, w, h};
        }
        r[9] = {20, t + 2 * (h + 3), w, h};
        r[0] = {20 + w + 3, t + 2 * (h + 3), 3 * w + 6, h};
    } else if (!portrait && W >= 1000) {
        const int w = W / 6;
        const int l = W - 2 * w - 33;
        const int h = std::max(36, (H - 172) / 5);
        for (int k = 0; k < 5; ++k) {
            r[static_cast<std::size_t>(k)] = {l, 30 + k * (h + 3), w, h};
            r[static_cast<std::size_t>(5 + k)] = {l + w + 3, 30 + k * (h + 3), w, h};
        }
    } else {
        const int h = std::max(36, (H - 207) / 10);
        for (int i = 0; i < MAIN_BUTTON_COUNT; ++i)
            r[static_cast<std::size_t>(i)] = {W - 200, 30 + i * (h + 3), 170, h};
    }
    return r;
}

int mainButtonFontHeight(bool portrait, int clientWidth, int clientHeight)
{
    if (clientWidth > 1100 || clientHeight > 1100)
        return portrait ? 24 : 28;
    return 18;
}

StartScreenLayout startScreenLayout(bool portrait, int clientWidth, int clientHeight, const MainButtonRects& buttons,
                                    const StartScreenTextSizes& text)
{
    const int W = clientWidth;
    const int H = clientHeight;
    StartScreenLayout s;
    int buttonsLeft = W;
    int buttonsTop = H;
    for (const LayoutRect& b : buttons) {
        buttonsLeft = std::min(buttonsLeft, b.x);
        buttonsTop = std::min(buttonsTop, b.y);
    }

    if (!portrait) {
        // Right-aligned 30 pixels from the right edge; the distances from the
        // bottom are those of each text's top, as text is placed by its top.
        s.maker = {W - 30 - text.makerWidth, H - 36, text.makerWidth, text.makerHeight};
        s.product = {W - 30 - text.productWidth, H - 100, text.productWidth, text.productHeight};
        s.version = {W - 30 - text.versionWidth, H - 70, text.versionWidth, text.versionHeight};
        const int boxRight = std::max(40, buttonsLeft - 20);
        s.summaryBox = {20, 30, boxRight - 20, std::max(0, H - 20 - 30)};
        return s;
    }

    // Portrait: the name heads the screen, the version sits under its end, the
    // box fills what is left above the buttons, the maker line sits under them.
    s.product = {(W - text.productWidth) / 2, s.frameInset + 5, text.productWidth, text.productHeight};
    s.version = {s.product.x + s.product.width - text.versionWidth, s.product.y + s.product.height, text.versionWidth,
                 text.versionHeight};
    // The maker line is centred about 20 pixels above the bottom, in the strip
    // between the last button row and the frame line.
    s.maker = {(W - text.makerWidth) / 2, H - s.frameInset - 1 - text.makerHeight, text.makerWidth, text.makerHeight};
    const int boxTop = s.version.y + s.version.height + 8;
    const int boxBottom = buttonsTop - 20;
    s.summaryBox = {20, boxTop, std::max(0, W - 24 - 20), std::max(0, boxBottom - boxTop)};
    return s;
}

} // namespace z31
