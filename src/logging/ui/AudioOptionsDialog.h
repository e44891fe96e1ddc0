// "Audio Options": the recording tick, the disconnection alarm and the GPS mask
// warning, each on or off. OK hands them back; the caller applies them.
#pragma once

#include "logging/SettingsChanges.h"

#include <QDialog>

#include <array>
#include <optional>

class QCheckBox;

namespace z31 {

class AudioOptionsDialog : public QDialog {
    Q_OBJECT
public:
    AudioOptionsDialog(QWidget* parent, const AudioOptionsValues& values);

    AudioOptionsValues values() const;

    static std::optional<AudioOptionsValues> ask(QWidget* parent, const AudioOptionsValues& values);

private:
    std::array<QCheckBox*, 3> boxes_{};
};

} // namespace z31
