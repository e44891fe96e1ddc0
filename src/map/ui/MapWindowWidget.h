// The map window of the logging window: shows the tile store's window image
// (the composed view, cursor, texts and busy marker) inside a one-pixel border.
#pragma once

#include <QRect>
#include <QWidget>

#include <functional>
#include <vector>

namespace z31 {

class TileStore;

class MapWindowWidget : public QWidget {
    Q_OBJECT
public:
    MapWindowWidget(QWidget* parent, const TileStore& store);

    // The client size the map is laid out on: the widget less its border.
    QSize clientSize() const { return QSize(width() - 2, height() - 2); }
    // Called at the end of every paint (a measured run notes when a fix is on screen).
    void setAfterPaint(std::function<void()> hook) { afterPaint_ = std::move(hook); }
    // The coverage holes still open, in window pixels: outlined and hatched
    // in brown over the view (no class of the colour scale is that dark an
    // orange, nor are the grid and the background files).
    void setHoles(std::vector<QRect> holes);
    const std::vector<QRect>& holes() const { return holes_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TileStore& store_;
    std::function<void()> afterPaint_;
    std::vector<QRect> holes_;
};

} // namespace z31
