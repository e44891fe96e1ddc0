// "Audio Options": the recording tick, the disconnection alarm and the GPS mask
// warning, each on or off. OK stores and saves them.
#pragma once

#include "config/SettingsFile.h"
#include "config/SurveyConfig.h"

#include <QDialog>

#include <array>

class QCheckBox;

namespace z31 {

class AudioOptionsDialog : public QDialog {
    Q_OBJECT
public:
    AudioOptionsDialog(QWidget* parent, SurveyConfig& cfg, SettingsFile& settings);

public slots:
    void accept() override;

private:
    SurveyConfig& cfg_;
    SettingsFile& settings_;
    std::array<QCheckBox*, 3> boxes_{};
};

} // namespace z31
