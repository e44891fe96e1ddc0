// A child window of the logging window with a one-pixel border around an
// off-screen picture: the widget keeps the picture and a paint only copies
// it, so a repaint of the window restores what was last drawn.
#pragma once

#include <QImage>
#include <QWidget>

namespace z31 {

class FramedImageWidget : public QWidget {
    Q_OBJECT
public:
    explicit FramedImageWidget(QWidget* parent = nullptr);

    // The drawing area inside the border: the widget's size less 2 pixels
    // (at least 1). The picture takes this size as soon as it is drawn, also
    // while the widget is hidden.
    int areaWidth() const;
    int areaHeight() const;
    const QImage& image() const { return image_; }

protected:
    // Redraws the whole picture from the widget's state (after a resize).
    virtual void redraw() = 0;
    // The picture, at the area's size (a new white one after a size change).
    QImage& picture();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool fitPictureToArea();

    QImage image_;
};

} // namespace z31
