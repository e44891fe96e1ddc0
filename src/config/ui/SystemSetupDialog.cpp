/*
 * Shows the system settings as seven lists and two check boxes, in one column or two, and reads
 * them back after OK. The controls are created before the arrangement is chosen, so both forms
 * share the same ids, tab order and values(). The constructor keeps a copy of the incoming
 * settings, which values() falls back on for a list without a selection. ask() ties the steps
 * together: build, run modally, collect.
 */
#include "config/ui/SystemSetupDialog.h"

#include "config/ui/SetupLayout.h"
#include "platform/ui/DialogSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace z31 {

namespace {

// Builds a check box named from its number, 603 giving "id603", already showing the stored state;
// the parent owns it.
QCheckBox* makeCheck(QWidget* parent, int id, const char* text, bool on)
{
    auto* box = new QCheckBox(QString::fromLatin1(text), parent);
    box->setObjectName(QStringLiteral("id%1").arg(id));
    box->setChecked(on);
    return box;
}

} // namespace

// The flag selects the template name here and the grid arrangement and button row below; nothing
// remembers it after construction.
SystemSetupDialog::SystemSetupDialog(QWidget* parent, const SystemSetupValues& values, bool narrow)
    : SetupDialogBase(parent, narrow ? "SYSTEMNARROW" : "SYSTEM", "System Setup", 0.25, 1), opened_(values)
{
    const SystemSetupValues& v = opened_;

    // The dialog is the parent from the start, so the controls belong to it whichever grid they
    // are placed in.
    instrumentEnabled_ = makeList(this, 1126, lists::ENABLED_TEXTS, v.instrumentEnabled);
    em31Type_ = makeList(this, 1121, lists::EM31_TYPE_TEXTS, v.em31Type);
    instrumentPort_ = makeList(this, 1125, lists::COM_PORT_TEXTS, v.instrumentPort);
    gpsPort_ = makeList(this, 1134, lists::COM_PORT_TEXTS, v.gpsPort);
    pauseKey_ = makeList(this, 1136, lists::PAUSE_KEY_TEXTS, v.pauseKey);
    speedUnits_ = makeList(this, 1138, lists::SPEED_UNITS_TEXTS, v.speedUnits);
    coordinateDisplay_ = makeList(this, 1244, lists::COORDINATES_TEXTS, v.coordinateDisplay);
    audioTicks_ = makeCheck(this, 603, "Audio Tiks During Data Collection", v.audioTicks);
    disconnectAlarm_ = makeCheck(this, 601, "Audio Alarm for any Disconnection", v.disconnectAlarm);

    // The instrument's three labels carry the ids of the template's statics.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    if (narrow) {
        // Label ids do not follow the row order: the type row has 1003 and the port row 1002. Both
        // arrangements must pair them the same way.
        addRow(grid, 0, "EM31-MK2 State:", instrumentEnabled_, 1001);
        addRow(grid, 1, "EM31-MK2 Type:", em31Type_, 1003);
        addRow(grid, 2, "EM31-MK2 Port:", instrumentPort_, 1002);
        addRow(grid, 3, "GPS Port:", gpsPort_);
        addRow(grid, 4, "Pause Key:", pauseKey_);
        addRow(grid, 5, "Speed Bar Units:", speedUnits_);
        addRow(grid, 6, "Coordinates Display:", coordinateDisplay_);
    } else {
        // Instrument on the left, GPS port and display settings on the right.
        auto* left = new QGridLayout;
        addRow(left, 0, "EM31-MK2 State:", instrumentEnabled_, 1001);
        addRow(left, 1, "EM31-MK2 Type:", em31Type_, 1003);
        addRow(left, 2, "EM31-MK2 Port:", instrumentPort_, 1002);
        // Row 3 is empty and takes the spare height, so the three rows on the left stay together
        // at the top beside the four on the right.
        left->setRowStretch(3, 1);
        auto* right = new QGridLayout;
        addRow(right, 0, "GPS Port:", gpsPort_);
        addRow(right, 1, "Pause Key:", pauseKey_);
        addRow(right, 2, "Speed Bar Units:", speedUnits_);
        addRow(right, 3, "Coordinates Display:", coordinateDisplay_);
        // The inner grids need their own spacing; what was set on the outer grid applies between
        // its own cells and is not passed down.
        for (QGridLayout* g : {left, right}) {
            g->setHorizontalSpacing(10);
            g->setVerticalSpacing(8);
        }
        grid->addLayout(left, 0, 0);
        // Column 1 stays empty and serves as the gap between the two halves, which sit in columns
        // 0 and 2.
        grid->setColumnMinimumWidth(1, 24);
        grid->addLayout(right, 0, 2);
    }
    // A common minimum keeps lists with short texts from shrinking below the others.
    for (QComboBox* list :
         {instrumentEnabled_, em31Type_, instrumentPort_, gpsPort_, pauseKey_, speedUnits_, coordinateDisplay_})
        list->setMinimumWidth(140);

    QHBoxLayout* buttons = okCancelRow({okButton(), cancelButton()}, 12, !narrow);

    // Installed on the dialog, this layout also adopts the row labels, which were created without
    // a parent, when the grid is added to it.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->addLayout(grid);
    column->addSpacing(10);
    column->addWidget(audioTicks_);
    column->addWidget(disconnectAlarm_);
    column->addSpacing(10);
    column->addLayout(buttons);

    // One order serves both arrangements: down the single column, or down the left half and then
    // the right, followed by check boxes and buttons.
    QWidget* order[] = {instrumentEnabled_, em31Type_,   instrumentPort_,  gpsPort_,   pauseKey_,     speedUnits_,
                        coordinateDisplay_, audioTicks_, disconnectAlarm_, okButton(), cancelButton()};
    // Qt builds the chain correctly when the pairs are linked front to back, each call starting
    // from the widget the previous one ended with.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    instrumentEnabled_->setFocus();

    watchCancelKey();
    // The hint depends on the arrangement chosen above, so the size is fixed after everything has
    // been added.
    setFixedSize(sizeHint());
}

SystemSetupValues SystemSetupDialog::values() const
{
    SystemSetupValues v;
    // An index outside the list shows no selection; the opened value then passes through
    // unchanged, so pressing OK does not replace a setting the user could not see.
    v.instrumentEnabled = listChoice(instrumentEnabled_, opened_.instrumentEnabled);
    v.em31Type = listChoice(em31Type_, opened_.em31Type);
    v.instrumentPort = listChoice(instrumentPort_, opened_.instrumentPort);
    v.gpsPort = listChoice(gpsPort_, opened_.gpsPort);
    v.pauseKey = listChoice(pauseKey_, opened_.pauseKey);
    v.speedUnits = listChoice(speedUnits_, opened_.speedUnits);
    v.coordinateDisplay = listChoice(coordinateDisplay_, opened_.coordinateDisplay);
    // Check boxes need no fallback, because a two-state box holds a definite answer.
    v.audioTicks = audioTicks_->isChecked();
    v.disconnectAlarm = disconnectAlarm_->isChecked();
    return v;
}

std::optional<SystemSetupValues> SystemSetupDialog::ask(QWidget* parent, const SystemSetupValues& values, bool narrow)
{
    SystemSetupDialog dialog(parent, values, narrow);
    // Returns by value: the result no longer depends on the dialog, which is destroyed here.
    return askSetupDialog(dialog);
}

} // namespace z31
