/*
 * Lets the user edit the antenna offsets and their unit while a picture shows the result. Each
 * edit rebuilds a preview record from the copy taken at opening, using the same apply function
 * that serves OK, and the picture repaints from that preview. The caller's record is only read;
 * the accepted values are returned for the caller to apply. The rest of the code makes the
 * keyboard treat the four unit buttons as a single group.
 */
#include "config/ui/GeometrySetupDialog.h"

#include "config/ui/GeometryDrawing.h"
#include "config/ui/SetupLayout.h"
#include "platform/ui/DialogSupport.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace z31 {

namespace {

// The "Geometry Description" picture: the geometry the dialog would store.
class GeometryPicture : public QWidget {
public:
    GeometryPicture(QWidget* parent, const SurveyConfig& cfg) : QWidget(parent), cfg_(cfg)
    {
        setObjectName(QStringLiteral("geometryPicture"));
        setMinimumSize(440, 230);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        drawInstrumentGeometry(p, rect(), cfg_);
    }

private:
    // Held by reference, so a repaint shows the record's current content; the record must outlive
    // any painting.
    const SurveyConfig& cfg_;
};

} // namespace

GeometrySetupDialog::GeometrySetupDialog(QWidget* parent, const SurveyConfig& cfg)
    : SetupDialogBase(parent, "ARRAYGEOMETRY31", "Geometry Setup", 0.1, 1), opened_(cfg), preview_(cfg)
{
    const GeometrySetupValues v = geometrySetupValues(cfg);

    auto* description = new QGroupBox(QStringLiteral("Geometry Description"), this);
    auto* descriptionLayout = new QVBoxLayout(description);
    picture_ = new GeometryPicture(description, preview_);
    descriptionLayout->addWidget(picture_);

    offsetX_ = makeEdit(this, 1151, programText(v.offsetX));
    offsetY_ = makeEdit(this, 1152, programText(v.offsetY));
    auto* offsets = new QGridLayout;
    offsets->setHorizontalSpacing(10);
    offsets->setVerticalSpacing(10);
    addRow(offsets, 0, "GPS X Offset", offsetX_);
    addRow(offsets, 1, "GPS Y Offset", offsetY_);
    offsets->setRowStretch(2, 1);

    auto* unitsBox = new QGroupBox(QStringLiteral("Geometry Units"), this);
    auto* unitsGrid = new QGridLayout(unitsBox);
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        const std::string_view text = lists::GEOMETRY_UNITS_TEXTS[i];
        units_[i] = new QRadioButton(programText(text), unitsBox);
        units_[i]->setObjectName(QStringLiteral("id%1").arg(1155 + i));
        // The button's id is its index in the unit list, and the group keeps at most one button
        // checked.
        group->addButton(units_[i], i);
        unitsGrid->addWidget(units_[i], i / 2, i % 2);
    }
    // An index the list cannot show leaves every button clear, and OK keeps it.
    if (v.units >= 0 && v.units < 4)
        units_[v.units]->setChecked(true);

    auto* controls = new QHBoxLayout;
    controls->addLayout(offsets);
    controls->addSpacing(16);
    controls->addWidget(unitsBox);

    QHBoxLayout* buttons = okCancelRow({okButton(), cancelButton()});

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 14);
    column->setSpacing(12);
    column->addWidget(description, 1);
    column->addLayout(controls);
    column->addLayout(buttons);

    // The picture follows the edit boxes and the unit as they change; the
    // numbers themselves are never converted.
    connect(offsetX_, &QLineEdit::textChanged, this, &GeometrySetupDialog::refreshPicture);
    connect(offsetY_, &QLineEdit::textChanged, this, &GeometrySetupDialog::refreshPicture);
    // A change of unit toggles two buttons, one off and one on; reacting only to the one switched
    // on refreshes once. The initial texts and check were set before these connections, so opening
    // the dialog triggers no refresh.
    connect(group, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            refreshPicture();
    });

    // Tab visits the checked unit only; the arrow keys move between units.
    QWidget* order[] = {offsetX_, offsetY_, units_[0], units_[1], units_[2], units_[3], okButton(), cancelButton()};
    // Each call places one widget after another, so the chain has to be linked from first to last.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // Focus is set before the dialog is shown because the base class's showEvent selects the text
    // of the edit that has it.
    offsetX_->setFocus();

    // The filter sees a key press before the button does, which lets the dialog replace the
    // button's own arrow handling.
    for (QRadioButton* unit : units_)
        unit->installEventFilter(this);
    watchCancelKey();
    // Comes last, since the size hint depends on everything the layouts contain.
    setFixedSize(sizeHint());
}

bool GeometrySetupDialog::focusNextPrevChild(bool next)
{
    // Tab treats the unit group as one stop but would enter it at its first
    // button; a dialog box's radio group is entered at its checked button.
    if (!SetupDialogBase::focusNextPrevChild(next))
        return false;
    auto* radio = qobject_cast<QRadioButton*>(focusWidget());
    // Nothing to correct if the focus landed outside the units or already on the checked one.
    if (!radio || radio->isChecked() || std::find(units_.begin(), units_.end(), radio) == units_.end())
        return true;
    // With no unit checked the loop changes nothing, and the focus stays on the button Tab
    // reached.
    for (QRadioButton* unit : units_)
        if (unit->isChecked())
            unit->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool GeometrySetupDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The arrow keys step through the units in list order, wrapping, and check
    // the unit they reach, whatever the buttons' arrangement on screen.
    const auto it = std::find(units_.begin(), units_.end(), watched);
    if (it != units_.end() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int step = (key == Qt::Key_Down || key == Qt::Key_Right) ? 1
                         : (key == Qt::Key_Up || key == Qt::Key_Left)  ? -1
                                                                       : 0;
        if (step != 0) {
            const int n = static_cast<int>(units_.size());
            // Adding n before the remainder keeps the index from going negative: Up from 0 gives
            // (0 - 1 + 4) % 4 = 3, and Down from 3 gives 0.
            QRadioButton* to = units_[(static_cast<int>(it - units_.begin()) + step + n) % n];
            to->setFocus(Qt::OtherFocusReason);
            // Checking this button clears the previous one through the group and refreshes the
            // picture.
            to->setChecked(true);
            // The key is used up here; passed on, the button would act on it as well.
            return true;
        }
    }
    return SetupDialogBase::eventFilter(watched, event);
}

int GeometrySetupDialog::selectedUnits() const
{
    for (int i = 0; i < 4; ++i)
        if (units_[i]->isChecked())
            return i;
    // Reached when the record's unit index is outside the list and no button has been chosen
    // since.
    return opened_.geometryUnits;
}

void GeometrySetupDialog::refreshPicture()
{
    // Starting again from the opened record keeps edits from building up. A half-typed "-" reads
    // as 0, so the picture shows a zero offset until a digit follows.
    preview_ = opened_;
    applyGeometrySetup(preview_, values());
    // Only schedules a repaint; the picture then reads preview_ through its reference.
    picture_->update();
}

GeometrySetupValues GeometrySetupDialog::values() const
{
    // The order must match the struct's members: X text, Y text, unit index.
    return {toProgramText(offsetX_->text()), toProgramText(offsetY_->text()), selectedUnits()};
}

std::optional<GeometrySetupValues> GeometrySetupDialog::ask(QWidget* parent, const SurveyConfig& cfg)
{
    GeometrySetupDialog dialog(parent, cfg);
    return askSetupDialog(dialog);
}

} // namespace z31
