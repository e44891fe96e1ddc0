/*
 * Builds the port and mask controls from a GpsPortSelections, keeps them in step with the chosen
 * NMEA data kind, and reads them back into a new one. The constructor fills the lists and calls
 * applyKind() once; later changes of kind arrive through kindChanged(), which ends in applyKind()
 * too. gpsKindView() decides the labels and which controls are enabled. opened_ keeps the starting
 * values unchanged, as the source for restoring the RTS units. Nothing is stored from here: ask()
 * returns the values or nothing.
 */
#include "gps/ui/GpsPortSetupDialog.h"

#include "gps/ui/GpsDialogSupport.h"
#include "platform/ui/DialogSupport.h"
#include "platform/ui/UiFonts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace z31 {

namespace {

void addRow(QGridLayout* grid, QLabel* label, QWidget* field)
{
    // Read once before anything is added: placing the label already raises rowCount(), and a
    // second call would put the field one row lower.
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    label->setBuddy(field);
}

} // namespace

GpsPortSetupDialog::GpsPortSetupDialog(QWidget* parent, const GpsPortSelections& values, bool narrow)
    : QDialog(parent), opened_(values)
{
    setObjectName(narrow ? QStringLiteral("GPSINPUTNARROW") : QStringLiteral("GPSINPUT"));
    setWindowTitle(QStringLiteral("GPS Port Setup"));
    setFont(programFont(16, 400));
    setModal(true);
    placeOverOwnerOnShow(this, 0.25);

    const GpsPortSelections& s = opened_;

    auto* portBox = new QGroupBox(QStringLiteral("GPS Port"), this);
    auto* portGrid = new QGridLayout(portBox);
    // The selections hold list positions, and values() reads them back with currentIndex().
    // Reordering a text table would therefore change what an existing selection means.
    gpsInput_ = makeList(portBox, "gpsInput", lists::ENABLED_TEXTS, s.gpsInput);
    nmeaData_ = makeList(portBox, "nmeaData", lists::NMEA_DATA_TEXTS, s.nmeaData);
    port_ = makeList(portBox, "gpsPort", lists::COM_PORT_TEXTS, s.gpsPort);
    baud_ = makeList(portBox, "baudRate", lists::GPS_BAUD_TEXTS, s.baudIndex);
    dataBits_ = makeList(portBox, "dataBits", lists::GPS_DATA_BITS_TEXTS, s.dataBitsIndex);
    parity_ = makeList(portBox, "parity", lists::GPS_PARITY_TEXTS, s.parityIndex);
    stopBits_ = makeList(portBox, "stopBits", lists::GPS_STOP_BITS_TEXTS, s.stopBitsIndex);
    addRow(portGrid, programLabel("GPS Input:", portBox), gpsInput_);
    addRow(portGrid, programLabel("NMEA Data:", portBox), nmeaData_);
    addRow(portGrid, programLabel("Serial Port:", portBox), port_);
    addRow(portGrid, programLabel("Baud Rate:", portBox), baud_);
    addRow(portGrid, programLabel("Data Bits:", portBox), dataBits_);
    addRow(portGrid, programLabel("Parity:", portBox), parity_);
    addRow(portGrid, programLabel("Stop Bits:", portBox), stopBits_);
    // In the narrow form slam_ stays null, so code using it must test it first, as applyKind() and
    // values() do.
    if (!narrow) {
        slam_ = new QCheckBox(QStringLiteral("pseudo-GGA by SLAM RTS"), portBox);
        slam_->setObjectName(QStringLiteral("pseudoGgaSlam"));
        slam_->setChecked(s.pseudoGgaSlam);
        portGrid->addWidget(slam_, portGrid->rowCount(), 0, 1, 2);
    }
    rtsUnitsLabel_ = programLabel("RTS Units:", portBox, "rtsUnitsLabel");
    rtsUnits_ = makeList(portBox, "rtsUnits", lists::RTS_UNITS_TEXTS, s.rtsUnits);
    addRow(portGrid, rtsUnitsLabel_, rtsUnits_);

    auto* maskBox = new QGroupBox(QStringLiteral("GPS Warning Mask"), this);
    auto* maskGrid = new QGridLayout(maskBox);
    warningLabel_ = programLabel("Warning", maskBox, "warningLabel");
    warning_ = makeList(maskBox, "warning", lists::ENABLED_TEXTS, s.maskEnabled);
    qualityLabel_ = programLabel("Quality", maskBox, "qualityLabel");
    quality_ = makeList(maskBox, "quality", lists::GPS_QUALITY_TEXTS, s.minQuality);
    // Left blank because the text depends on the kind; applyKind() fills it before the dialog is
    // shown.
    dilutionLabel_ = programLabel("", maskBox, "dilutionLabel");
    dilution_ = new QLineEdit(programText(s.dilution), maskBox);
    dilution_->setObjectName(QStringLiteral("dilution"));
    satellitesLabel_ = programLabel("Satellites", maskBox, "satellitesLabel");
    satellites_ = makeList(maskBox, "satellites", lists::GPS_SATELLITES_TEXTS, s.satellitesIndex);
    addRow(maskGrid, warningLabel_, warning_);
    addRow(maskGrid, qualityLabel_, quality_);
    addRow(maskGrid, dilutionLabel_, dilution_);
    addRow(maskGrid, satellitesLabel_, satellites_);
    audio_ = new QCheckBox(QStringLiteral("Enable Audio Warning"), maskBox);
    audio_->setObjectName(QStringLiteral("audioWarning"));
    audio_->setChecked(s.audioWarning);
    maskGrid->addWidget(audio_, maskGrid->rowCount(), 0, 1, 2);
    // rowCount() now points below the check box. That empty row takes the spare height, so the
    // mask rows stay together at the top when the port box beside them is taller.
    maskGrid->setRowStretch(maskGrid->rowCount(), 1);
    // "Quality [m]" and its variants: the label column keeps one width
    // whatever the kind, so the fields do not jump when it changes.
    maskGrid->setColumnMinimumWidth(0, QFontMetrics(font()).horizontalAdvance(QStringLiteral("Satellites")) + 24);

    const OkCancelButtons buttons = makeOkCancelButtons(this);
    QHBoxLayout* buttonRow = okCancelRow(buttons, 12, narrow);

    auto* column = new QVBoxLayout(this);
    // Stacked when narrow; otherwise side by side, with widths shared 3 to 2.
    if (narrow) {
        column->addWidget(portBox);
        column->addWidget(maskBox);
    } else {
        auto* row = new QHBoxLayout;
        row->addWidget(portBox, 3);
        row->addWidget(maskBox, 2);
        column->addLayout(row);
    }
    column->addLayout(buttonRow);
    column->setSizeConstraint(QLayout::SetFixedSize);

    // Called by hand before the signal is connected, so the opening uses the SetupOpening label
    // style and kindChanged() runs only for changes made afterwards.
    applyKind(s.nmeaData, DilutionLabelStyle::SetupOpening);
    connect(nmeaData_, &QComboBox::currentIndexChanged, this, &GpsPortSetupDialog::kindChanged);
    new CancelOnLetterC(this);
    nmeaData_->setFocus();
}

// Disabling a control leaves its content alone, so values() still returns what it holds. The audio
// check box is not touched here and stays usable for every kind.
void GpsPortSetupDialog::applyKind(int nmeaData, DilutionLabelStyle style)
{
    const GpsKindView v = gpsKindView(nmeaData, style);
    warningLabel_->setText(programText(v.warningLabel));
    qualityLabel_->setText(programText(v.qualityLabel));
    satellitesLabel_->setText(programText(v.satellitesLabel));
    dilutionLabel_->setText(programText(v.dilutionLabel));
    for (QWidget* w : std::initializer_list<QWidget*>{warning_, quality_, dilution_, satellites_})
        w->setEnabled(v.maskControlsEnabled);
    if (slam_)
        slam_->setEnabled(v.rtsControlsEnabled);
    rtsUnitsLabel_->setEnabled(v.rtsControlsEnabled);
    rtsUnits_->setEnabled(v.rtsControlsEnabled);
}

// Suppose the dialog opened with units 1 and the operator picked 0. Moving to a kind without RTS
// leaves 0 in the disabled list; coming back to one that uses RTS refills it with 1. The refill
// comes before applyKind(), which changes only labels and enabled states.
void GpsPortSetupDialog::kindChanged(int nmeaData)
{
    // Choosing the total station again shows its stored units, not the
    // last choice in the list.
    if (nmeaKindUsesRts(nmeaData))
        fillList(rtsUnits_, lists::RTS_UNITS_TEXTS, opened_.rtsUnits);
    applyKind(nmeaData, DilutionLabelStyle::SetupChanged);
}

GpsPortSelections GpsPortSetupDialog::values() const
{
    GpsPortSelections s;
    s.gpsInput = gpsInput_->currentIndex();
    s.nmeaData = nmeaData_->currentIndex();
    s.gpsPort = port_->currentIndex();
    s.baudIndex = baud_->currentIndex();
    s.dataBitsIndex = dataBits_->currentIndex();
    s.parityIndex = parity_->currentIndex();
    s.stopBitsIndex = stopBits_->currentIndex();
    s.rtsUnits = rtsUnits_->currentIndex();
    // A missing check box reads as off, so a selection passed through the narrow form loses a
    // pseudoGgaSlam that was on.
    s.pseudoGgaSlam = slam_ && slam_->isChecked();
    s.maskEnabled = warning_->currentIndex();
    s.minQuality = quality_->currentIndex();
    s.satellitesIndex = satellites_->currentIndex();
    // The text is returned as typed, neither parsed nor range-checked here; characters outside
    // Latin-1 do not survive the conversion.
    s.dilution = dilution_->text().toLatin1().toStdString();
    s.audioWarning = audio_->isChecked();
    return s;
}

// The dialog lives on the stack, so its values are copied out before it is destroyed. Closing it
// any way other than OK gives nullopt, which the caller can tell from an OK with unchanged values.
std::optional<GpsPortSelections> GpsPortSetupDialog::ask(QWidget* parent, const GpsPortSelections& values, bool narrow)
{
    GpsPortSetupDialog dialog(parent, values, narrow);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.values();
}

} // namespace z31
