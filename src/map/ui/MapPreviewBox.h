// The "Map Preview" box of the Map Display Options dialog: an owner-drawn box
// that shows the grid or guide lines, the cursor and the position marks as the
// settings stand while the dialog is open. It can take the focus (Tab), as the
// box it stands for does, and then shows a focus rectangle.
#pragma once

#include "config/SurveyConfig.h"

#include <QImage>
#include <QWidget>

namespace z31 {

class MapPreviewBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int BOX_WIDTH = 200, BOX_HEIGHT = 180;

    MapPreviewBox(QWidget* parent, const SurveyConfig& cfg);

    QSize sizeHint() const override { return {BOX_WIDTH, BOX_HEIGHT}; }

    // The picture as painted, for tests and the paint event.
    QImage render() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    const SurveyConfig& cfg_;
};

} // namespace z31
