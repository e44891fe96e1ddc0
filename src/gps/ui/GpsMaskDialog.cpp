/*
 * Lets the user edit the GPS warning limits in a modal dialog and hands them back as one record.
 * The constructor fills the controls from the given selections and takes the row labels from the
 * NMEA kind. values() reads the controls back in the same form, and ask() returns that record
 * after OK or nothing otherwise. openGpsMaskCommand is the entry from the configuration and
 * refuses to open the dialog while GPS input is not enabled.
 */
#include "gps/ui/GpsMaskDialog.h"

#include "config/SettingValues.h"
#include "gps/ui/GpsDialogSupport.h"
#include "platform/ui/DialogSupport.h"
#include "platform/ui/MessageDialog.h"
#include "platform/ui/UiFonts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace z31 {

GpsMaskDialog::GpsMaskDialog(QWidget* parent, int nmeaData, const GpsMaskSelections& values) : QDialog(parent)
{
    setObjectName(QStringLiteral("GPSMASK"));
    setWindowTitle(QStringLiteral("GPS Warning Mask"));
    setFont(programFont(16, 400));
    setModal(true);
    placeOverOwnerOnShow(this, 0.25);

    const GpsMaskSelections& s = values;
    // The wording of the rows follows the receiver kind, while the controls and their meaning stay
    // the same.
    const GpsKindView v = gpsKindView(nmeaData, DilutionLabelStyle::MaskDialog);

    auto list = [this](const char* name, ListTexts texts, int selected) {
        auto* box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(name));
        fillList(box, texts, selected);
        return box;
    };
    // The three lists work with plain row numbers in both directions, so the order of the shared
    // texts is part of what the settings mean. Reordering a list would change what a stored number
    // selects.
    warning_ = list("warning", lists::ENABLED_TEXTS, s.maskEnabled);
    quality_ = list("quality", lists::GPS_QUALITY_TEXTS, s.minQuality);
    dilution_ = new QLineEdit(programText(s.dilution), this);
    dilution_->setObjectName(QStringLiteral("dilution"));
    satellites_ = list("satellites", lists::GPS_SATELLITES_TEXTS, s.satellitesIndex);
    audio_ = new QCheckBox(QStringLiteral("Enable Audio Warning"), this);
    audio_->setObjectName(QStringLiteral("audioWarning"));
    audio_->setChecked(s.audioWarning);

    auto* grid = new QGridLayout;
    // The labels start empty because their texts are strings that depend on the kind; the loop
    // below sets them.
    const std::pair<QLabel*, QWidget*> rows[] = {
        {programLabel("", this, "warningLabel"), warning_},
        {programLabel("", this, "qualityLabel"), quality_},
        {programLabel("", this, "dilutionLabel"), dilution_},
        {programLabel("", this, "satellitesLabel"), satellites_},
    };
    // The order must match rows above, since the loop pairs label and control by index.
    const std::string texts[] = {v.warningLabel, v.qualityLabel, v.dilutionLabel, v.satellitesLabel};
    for (int i = 0; i < 4; ++i) {
        rows[i].first->setText(programText(texts[i]));
        rows[i].first->setBuddy(rows[i].second);
        grid->addWidget(rows[i].first, i, 0);
        grid->addWidget(rows[i].second, i, 1);
    }
    // The check box carries its own text, so it takes the fifth row across both columns.
    grid->addWidget(audio_, 4, 0, 1, 2);
    grid->setColumnMinimumWidth(1, 170);

    const OkCancelButtons buttons = makeOkCancelButtons(this);
    QHBoxLayout* buttonRow = okCancelRow(buttons);

    auto* column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addSpacing(8);
    column->addLayout(buttonRow);
    column->setSizeConstraint(QLayout::SetFixedSize);

    new CancelOnLetterC(this);
    warning_->setFocus();
}

GpsMaskSelections GpsMaskDialog::values() const
{
    GpsMaskSelections s;
    // Qt reports -1 for a list without a current row, and that number would be passed on
    // unchanged.
    s.maskEnabled = warning_->currentIndex();
    s.minQuality = quality_->currentIndex();
    s.satellitesIndex = satellites_->currentIndex();
    // The dilution goes back as typed, in single-byte text; it is not converted to a number or
    // checked for range here.
    s.dilution = dilution_->text().toLatin1().toStdString();
    s.audioWarning = audio_->isChecked();
    return s;
}

std::optional<GpsMaskSelections> GpsMaskDialog::ask(QWidget* parent, int nmeaData, const GpsMaskSelections& values)
{
    GpsMaskDialog dialog(parent, nmeaData, values);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.values();
}

std::optional<GpsMaskSelections> openGpsMaskCommand(QWidget* owner, const SurveyConfig& cfg)
{
    // The caller gets the same empty result here as after Cancel, so it can simply leave the
    // configuration alone in both cases. A record that does come back has not been applied: cfg is
    // read only.
    if (cfg.gpsInput != GPS_INPUT_ENABLED) {
        showMessage(owner, MessageButtons::Ok, "INFORMATION", GPS_MASK_NEEDS_GPS_TEXT);
        return std::nullopt;
    }
    return GpsMaskDialog::ask(owner, cfg.nmeaData, gpsMaskSelections(cfg));
}

} // namespace z31
