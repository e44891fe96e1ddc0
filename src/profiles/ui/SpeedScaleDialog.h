// The speed bar's scale: the speed at which the bar is full, and the units of
// the speed shown beside it. OK hands both back (the caller applies them and
// lays the speed row out again).
#pragma once

#include "profiles/SpeedScale.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLineEdit;

namespace z31 {

class SpeedScaleDialog : public QDialog {
    Q_OBJECT
public:
    SpeedScaleDialog(QWidget* parent, const SpeedScaleValues& values);

    // The new scale as typed and the units (the opening units when the list shows none).
    SpeedScaleValues values() const;

    static std::optional<SpeedScaleValues> ask(QWidget* parent, const SpeedScaleValues& values);

private:
    const SpeedScaleValues opened_;
    QLineEdit* newScale_ = nullptr;
    QComboBox* units_ = nullptr;
};

} // namespace z31
