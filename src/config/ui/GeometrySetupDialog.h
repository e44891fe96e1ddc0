// Geometry Setup ("ARRAYGEOMETRY31"): the GPS antenna's offsets from the
// instrument in a chosen unit, with a picture of the geometry. exec() gives 1
// after OK and 0 after Cancel.
#pragma once

#include "config/SetupDialogValues.h"
#include "config/SurveyConfig.h"
#include "config/ui/SetupDialogBase.h"

#include <array>

class QLineEdit;
class QRadioButton;
class QWidget;

namespace z31 {

class GeometrySetupDialog : public SetupDialogBase {
    Q_OBJECT
public:
    // Shows the geometry of `cfg` (its offsets in its units and its picture).
    GeometrySetupDialog(QWidget* parent, const SurveyConfig& cfg);

    // The edit boxes and the unit as they stand.
    GeometrySetupValues values() const;

    // Runs the dialog modally: the values after OK, nothing after Cancel.
    static std::optional<GeometrySetupValues> ask(QWidget* parent, const SurveyConfig& cfg);

protected:
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int selectedUnits() const;
    void refreshPicture();

    const SurveyConfig opened_;
    QLineEdit* offsetX_;
    QLineEdit* offsetY_;
    std::array<QRadioButton*, 4> units_{};
    QWidget* picture_;
    SurveyConfig preview_; // the record as OK would leave it, for the picture only
};

} // namespace z31
