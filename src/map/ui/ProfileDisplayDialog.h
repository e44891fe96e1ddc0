// "Setup Display Options": colour and thickness of the four profile curves and
// the scale the curve window's grid follows. Colours and thicknesses show on
// their buttons as they are chosen; OK hands them back with the grid choice and
// the caller applies them. exec() gives 1 for OK, 0 for Cancel.
#pragma once

#include "config/SurveyConfig.h"
#include "map/ProfileDisplayOptions.h"
#include "platform/ColourPicker.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>

class QComboBox;

namespace z31 {

class ProfileColourButton;

class ProfileDisplayDialog : public QDialog {
    Q_OBJECT
public:
    // `keptCustomColours` are the custom colours of the colour chooser, kept by
    // the caller for the whole program run and updated here.
    ProfileDisplayDialog(QWidget* parent, const ProfileDisplayValues& values, ColourPicker& picker,
                         CustomColours& keptCustomColours);

    // Called on OK: the profile pens and the curve window's grid table must be
    // made again once the values are applied.
    void setProfileChangedHook(std::function<void()> hook) { profileChanged_ = std::move(hook); }

    ProfileDisplayValues values() const;

    static std::optional<ProfileDisplayValues> ask(QWidget* parent, const ProfileDisplayValues& values,
                                                   ColourPicker& picker, CustomColours& keptCustomColours);

public slots:
    void accept() override;

private:
    void chooseColour(int curve);

    ProfileDisplayValues work_; // the choices so far, which the colour buttons draw
    ColourPicker& picker_;
    CustomColours& custom_;
    std::function<void()> profileChanged_;

    std::array<ProfileColourButton*, PROFILE_DIALOG_CURVES> colourButtons_{};
    std::array<QComboBox*, PROFILE_DIALOG_CURVES> thickness_{};
    QComboBox* gridLinesFor_ = nullptr;
};

} // namespace z31
