// The owner-drawn colour button of a profile curve in "Setup Display Options":
// a white box with a 3D edge and, across it, a line in the curve's colour and
// thickness, slanted while the button is held down.
#pragma once

#include "config/SurveyConfig.h"

#include <QImage>
#include <QPushButton>

namespace z31 {

class ProfileColourButton : public QPushButton {
    Q_OBJECT
public:
    static constexpr int BUTTON_WIDTH = 150, BUTTON_HEIGHT = 22;

    // `colour` and `thickness` are the record's fields of the curve; the button
    // draws them as they stand at each paint.
    ProfileColourButton(QWidget* parent, const Colour& colour, const int& thickness);

    QSize sizeHint() const override { return {BUTTON_WIDTH, BUTTON_HEIGHT}; }

    QImage render() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Colour& colour_;
    const int& thickness_;
};

} // namespace z31
