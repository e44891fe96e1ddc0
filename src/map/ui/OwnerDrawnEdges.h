// The edges of the owner-drawn boxes of the display dialogs (the map preview
// and the profile colour buttons), in the colours of the classic 3D look, and
// the dotted focus rectangle drawn inside a focused box.
#pragma once

class QImage;

namespace z31 {

// A two-pixel edge around the whole image: sunken (dark at the top and left)
// or raised (light at the top and left).
void drawEdge3d(QImage& image, bool sunken);

// Every other pixel of the rectangle's outline, the box (left, top, right,
// bottom) without its right and bottom edges.
void drawFocusDots(QImage& image, int left, int top, int right, int bottom);

} // namespace z31
