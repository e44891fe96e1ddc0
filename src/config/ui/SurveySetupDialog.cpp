/*
 * Fills a three-group form from a copy of the caller's settings and reads it back into a fresh
 * value object. The constructor builds the controls, lays them out, then sets the tab order and
 * the fixed size. ask() runs the finished dialog through askSetupDialog, which calls values()
 * after OK. The edit boxes travel as plain text in both directions, with no number parsing here,
 * so whoever receives the values has to interpret them.
 */
#include "config/ui/SurveySetupDialog.h"

#include "config/ui/SetupLayout.h"
#include "platform/ui/DialogSupport.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace z31 {

SurveySetupDialog::SurveySetupDialog(QWidget* parent, const SurveySetupValues& values)
    : SetupDialogBase(parent, "SURVEYSETUP31", "Survey Setup", 0.1, 0), opened_(values)
{
    // Refers to the member copy, not the argument; values() needs the same copy later as the
    // fallback for lists.
    const SurveySetupValues& v = opened_;

    auto* stations = new QGroupBox(QStringLiteral("Stations Parameters"), this);
    auto* stationsGrid = new QGridLayout(stations);
    startStation_ = makeEdit(stations, 1117, programText(v.startStation));
    stationIncrement_ = makeEdit(stations, 1118, programText(v.stationIncrement));
    addRow(stationsGrid, 0, "Start Station:", startStation_);
    addRow(stationsGrid, 1, "Station Increment:", stationIncrement_);

    auto* instrument = new QGroupBox(QStringLiteral("EM31-MK2 Settings"), this);
    auto* instrumentGrid = new QGridLayout(instrument);
    readingsPerSecond_ = makeEdit(instrument, 1111, programText(v.readingsPerSecond));
    component_ = makeList(instrument, 1172, lists::COMPONENT_TEXTS, v.component);
    dipoleMode_ = makeList(instrument, 1173, lists::DIPOLE_MODE_TEXTS, v.dipoleMode);
    addRow(instrumentGrid, 0, "Readings/second:", readingsPerSecond_);
    addRow(instrumentGrid, 1, "Component:", component_);
    addRow(instrumentGrid, 2, "Dipole Mode:", dipoleMode_);

    auto* lines = new QGroupBox(QStringLiteral("Survey Lines Parameters"), this);
    auto* linesGrid = new QGridLayout(lines);
    surveyLine_ = makeEdit(lines, 1113, programText(v.surveyLine));
    // Set after the text is in place: QLineEdit cuts a longer text to the limit at once, so
    // values() then returns the shortened name.
    surveyLine_->setMaxLength(static_cast<int>(SURVEY_LINE_MAX));
    lineIncrement_ = makeEdit(lines, 1114, programText(v.lineIncrement));
    lineSequence_ = makeList(lines, 1115, lists::LINE_SEQUENCE_TEXTS, v.lineSequence);
    lineDirection_ = makeList(lines, 1116, lists::LINE_DIRECTION_TEXTS, v.lineDirection);
    addRow(linesGrid, 0, "Survey Line:", surveyLine_);
    addRow(linesGrid, 1, "Line Increment:", lineIncrement_);
    addRow(linesGrid, 2, "Line Sequence:", lineSequence_);
    addRow(linesGrid, 3, "Direction:", lineDirection_);

    // Stations and instrument settings on the left, lines on the right; the
    // buttons under the lines.
    auto* left = new QVBoxLayout;
    left->addWidget(stations);
    left->addWidget(instrument);
    left->addStretch(1);

    QHBoxLayout* buttons = okCancelRow({okButton(), cancelButton()}, 12, false);

    auto* right = new QVBoxLayout;
    right->addWidget(lines);
    right->addStretch(1);
    right->addLayout(buttons);

    // Giving this layout the dialog as parent installs it; the nested layouts added below come
    // under the dialog with it.
    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(14, 12, 14, 14);
    columns->setSpacing(14);
    columns->addLayout(left);
    columns->addLayout(right);

    // Keyboard order, down the left column first and then the right. It is listed by hand because
    // the buttons were created by the base class, before these controls.
    QWidget* order[] = {startStation_,  stationIncrement_, readingsPerSecond_, component_, dipoleMode_,   surveyLine_,
                        lineIncrement_, lineSequence_,     lineDirection_,     okButton(), cancelButton()};
    // Links neighbours pairwise from the front, as Qt requires for a chain: 11 widgets give 10
    // calls, starting with start station to station increment.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    startStation_->setFocus();

    watchCancelKey();
    // Comes after the layouts are filled, since the size hint is computed from their contents; the
    // user cannot resize the dialog afterwards.
    setFixedSize(sizeHint());
}

SurveySetupValues SurveySetupDialog::values() const
{
    SurveySetupValues v;
    v.startStation = toProgramText(startStation_->text());
    v.stationIncrement = toProgramText(stationIncrement_->text());
    v.readingsPerSecond = toProgramText(readingsPerSecond_->text());
    // The opened value is the fallback: a stored index of -1 shows no selection and comes back as
    // -1.
    v.component = listChoice(component_, opened_.component);
    v.dipoleMode = listChoice(dipoleMode_, opened_.dipoleMode);
    v.surveyLine = toProgramText(surveyLine_->text());
    v.lineIncrement = toProgramText(lineIncrement_->text());
    v.lineSequence = listChoice(lineSequence_, opened_.lineSequence);
    v.lineDirection = listChoice(lineDirection_, opened_.lineDirection);
    return v;
}

std::optional<SurveySetupValues> SurveySetupDialog::ask(QWidget* parent, const SurveySetupValues& values)
{
    SurveySetupDialog dialog(parent, values);
    // The values are copied out before the dialog on the stack, and its controls with it, is
    // destroyed.
    return askSetupDialog(dialog);
}

} // namespace z31
