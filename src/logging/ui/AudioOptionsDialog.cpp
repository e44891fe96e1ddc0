/*
 * Shows the three audio settings as check boxes and hands their states back as a value. One index
 * ties the parts together: option(), the label and name tables and boxes_ have to keep the same
 * order, or a box would edit another box's setting. ask() reads the boxes only after OK, and no
 * settings record is touched here.
 */
#include "logging/ui/AudioOptionsDialog.h"

#include "config/ui/SetupDialogBase.h"
#include "platform/ui/DialogSupport.h"
#include "platform/ui/UiFonts.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace z31 {

namespace {

// The constructor and values() both go through this mapping. The pointer leads into `v`, so it is
// good only while `v` lives.
bool* option(AudioOptionsValues& v, std::size_t i)
{
    switch (i) {
    case 0: return &v.audioTicks;
    case 1: return &v.disconnectAlarm;
    default: return &v.gpsAudioWarning;
    }
}

} // namespace

AudioOptionsDialog::AudioOptionsDialog(QWidget* parent, const AudioOptionsValues& values) : QDialog(parent)
{
    // A copy, because option() needs a record it may modify and `values` is const.
    AudioOptionsValues shown = values;
    prepareSmallDialog(this, "AUDIOFUNCTIONS", "Audio Options", 0.25);

    const char* texts[3] = {"Audio Tiks During Data Collection", "Sound Alarm for any Disconnection",
                            "Enable Audio Warning for GPS Mask"};
    const char* names[3] = {"audioTicks", "disconnectAlarm", "gpsAudioWarning"};
    auto* boxes = new QVBoxLayout;
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        boxes_[i] = new QCheckBox(QString::fromLatin1(texts[i]), this);
        boxes_[i]->setObjectName(QString::fromLatin1(names[i]));
        boxes_[i]->setChecked(*option(shown, i));
        boxes->addWidget(boxes_[i]);
    }
    finishSmallDialog(this, boxes, boxes_.back());
}

AudioOptionsValues AudioOptionsDialog::values() const
{
    AudioOptionsValues v;
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        *option(v, i) = boxes_[i]->isChecked();
    return v;
}

std::optional<AudioOptionsValues> AudioOptionsDialog::ask(QWidget* parent, const AudioOptionsValues& values)
{
    AudioOptionsDialog dialog(parent, values);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.values();
}

} // namespace z31
