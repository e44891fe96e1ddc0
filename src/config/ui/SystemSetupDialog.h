// System Setup ("SYSTEM", or "SYSTEMNARROW" for a main window under 640 pixels
// wide: the same controls and ids in one column). exec() gives 1 after OK and
// 0 after Cancel.
#pragma once

#include "config/SetupDialogValues.h"
#include "config/ui/SetupDialogBase.h"

class QCheckBox;
class QComboBox;

namespace z31 {

class SystemSetupDialog : public SetupDialogBase {
    Q_OBJECT
public:
    SystemSetupDialog(QWidget* parent, const SystemSetupValues& values, bool narrow);

    // The controls as they stand; a list without a selection keeps the value it opened with.
    SystemSetupValues values() const;

    // Runs the dialog modally: the values after OK, nothing after Cancel.
    static std::optional<SystemSetupValues> ask(QWidget* parent, const SystemSetupValues& values, bool narrow);

    // The narrow arrangement is for a main window whose client area is below
    // this width.
    static constexpr int NARROW_BELOW_WIDTH = 640;

private:
    SystemSetupValues opened_;
    QComboBox* instrumentEnabled_;
    QComboBox* em31Type_;
    QComboBox* instrumentPort_;
    QComboBox* gpsPort_;
    QComboBox* pauseKey_;
    QComboBox* speedUnits_;
    QComboBox* coordinateDisplay_;
    QCheckBox* audioTicks_;
    QCheckBox* disconnectAlarm_;
};

} // namespace z31
