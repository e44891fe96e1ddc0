// "Setup Display Options": colour and thickness of the four profile curves and
// the scale the curve window's grid follows. Colours and thicknesses are stored
// in the record as they are chosen (and put back on Cancel); the grid choice on
// OK. exec() gives 1 for OK, 0 for Cancel.
#pragma once

#include "config/SurveyConfig.h"
#include "map/ProfileDisplayOptions.h"
#include "platform/ColourPicker.h"

#include <QDialog>

#include <array>
#include <functional>

class QComboBox;

namespace z31 {

class ProfileColourButton;
class SettingsFile;

class ProfileDisplayDialog : public QDialog {
    Q_OBJECT
public:
    // `keptCustomColours` are the custom colours of the colour chooser, kept by
    // the caller for the whole program run and updated here.
    ProfileDisplayDialog(QWidget* parent, SurveyConfig& cfg, SettingsFile& settings, ColourPicker& picker,
                         CustomColours& keptCustomColours);

    // Called on OK, after the settings file was written: the profile pens and
    // the curve window's grid table must be made again.
    void setProfileChangedHook(std::function<void()> hook) { profileChanged_ = std::move(hook); }

public slots:
    void accept() override;
    void reject() override;

private:
    void chooseColour(int curve);

    SurveyConfig& cfg_;
    SettingsFile& settings_;
    ColourPicker& picker_;
    CustomColours& custom_;
    ProfileDisplaySnapshot kept_;
    std::function<void()> profileChanged_;

    std::array<ProfileColourButton*, PROFILE_DIALOG_CURVES> colourButtons_{};
    std::array<QComboBox*, PROFILE_DIALOG_CURVES> thickness_{};
    QComboBox* gridLinesFor_ = nullptr;
};

} // namespace z31
