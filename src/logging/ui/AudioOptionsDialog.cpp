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
    setObjectName(QStringLiteral("AUDIOFUNCTIONS"));
    setWindowTitle(QStringLiteral("Audio Options"));
    setFont(programFont(16, 400));
    setModal(true);
    placeOverOwnerOnShow(this, 0.25);

    const char* texts[3] = {"Audio Tiks During Data Collection", "Sound Alarm for any Disconnection",
                            "Enable Audio Warning for GPS Mask"};
    const char* names[3] = {"audioTicks", "disconnectAlarm", "gpsAudioWarning"};
    auto* column = new QVBoxLayout(this);
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        boxes_[i] = new QCheckBox(QString::fromLatin1(texts[i]), this);
        boxes_[i]->setObjectName(QString::fromLatin1(names[i]));
        boxes_[i]->setChecked(*option(cfg, i) != 0);
        column->addWidget(boxes_[i]);
    }
    const OkCancelButtons buttons = makeOkCancelButtons(this);
    column->addSpacing(10);
    column->addLayout(okCancelRow(buttons));
    column->setSizeConstraint(QLayout::SetFixedSize);
    new CancelOnLetterC(this);
}

void AudioOptionsDialog::accept()
{
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        *option(cfg_, i) = boxes_[i]->isChecked() ? 1 : 0;
    settings_.save(cfg_);
    QDialog::accept();
}

} // namespace z31
