// The map window of the logging window: shows the tile store's window image
// (the composed view, cursor, texts and busy marker) inside a one-pixel border.
#pragma once

#include <QWidget>

namespace z31 {

class TileStore;

class MapWindowWidget : public QWidget {
    Q_OBJECT
public:
    MapWindowWidget(QWidget* parent, const TileStore& store);

    // The client size the map is laid out on: the widget less its border.
    QSize clientSize() const { return QSize(width() - 2, height() - 2); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TileStore& store_;
};

} // namespace z31
