#include "logging/ui/AudioOptionsDialog.h"

#include "config/ui/SetupDialogBase.h"
#include "platform/ui/DialogSupport.h"
#include "platform/ui/UiFonts.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace z31 {

namespace {

int* option(SurveyConfig& cfg, std::size_t i)
{
    switch (i) {
    case 0: return &cfg.audioTicks;
    case 1: return &cfg.disconnectAlarm;
    default: return &cfg.gpsAudioWarning;
    }
}

} // namespace

AudioOptionsDialog::AudioOptionsDialog(QWidget* parent, SurveyConfig& cfg, SettingsFile& settings)
    : QDialog(parent), cfg_(cfg), settings_(settings)
{
    prepareSmallDialog(this, "AUDIOFUNCTIONS", "Audio Options", 0.25);

    const char* texts[3] = {"Audio Tiks During Data Collection", "Sound Alarm for any Disconnection",
                            "Enable Audio Warning for GPS Mask"};
    const char* names[3] = {"audioTicks", "disconnectAlarm", "gpsAudioWarning"};
    auto* boxes = new QVBoxLayout;
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        boxes_[i] = new QCheckBox(QString::fromLatin1(texts[i]), this);
        boxes_[i]->setObjectName(QString::fromLatin1(names[i]));
        boxes_[i]->setChecked(*option(cfg, i) != 0);
        boxes->addWidget(boxes_[i]);
    }
    finishSmallDialog(this, boxes, boxes_.back());
}

void AudioOptionsDialog::accept()
{
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        *option(cfg_, i) = boxes_[i]->isChecked() ? 1 : 0;
    settings_.save(cfg_);
    QDialog::accept();
}

} // namespace z31
