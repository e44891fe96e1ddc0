/*
 * Runs a modal dialog for the map settings on a private copy of the configuration. Construction
 * creates and connects the controls, lays them out for a wide or narrow window, then fills them
 * from the copy. Grid type, angle, mark sizes, colours and view are written into the copy as they
 * change, and the preview, which reads that same copy, is repainted. Units, size, swath, interval
 * and the swath grid tick stay in their controls until the values are collected, so the caller's
 * record is untouched whichever way the dialog ends.
 */
#include "map/ui/MapDisplayOptionsDialog.h"

#include "config/ConfigLists.h"
#include "config/SettingValues.h"
#include "map/ProfileDisplayOptions.h"
#include "map/ui/MapPreviewBox.h"
#include "platform/ui/DialogSupport.h"
#include "platform/ui/MessageDialog.h"
#include "platform/ui/UiFonts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <string>

namespace z31 {

namespace {

// Without a name the label keeps an empty object name; the fixed captions are made that way.
QLabel* makeLabel(QWidget* parent, const QString& s, const char* name = nullptr)
{
    auto* label = new QLabel(s, parent);
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    return label;
}

// The dialog opens a seventh of the owner's height below its top.
constexpr DialogPlace PLACEMENT = DialogPlace::ofOwnerHeight(1.0 / 7.0);

} // namespace

// The constructor uses this as the dialog's object name, so the two arrangements can be told apart
// by it.
const char* MapDisplayOptionsDialog::templateName(bool narrow)
{
    return narrow ? "DISPLAYOPTIONS31NARROW" : "DISPLAYOPTIONS31";
}

// Copies the record into work_ before any control exists, because the preview keeps a reference to
// that copy. The three steps must run in this order: arrange() places widgets that buildControls()
// made, and fillControls() relies on the connections and signal sources already being there.
MapDisplayOptionsDialog::MapDisplayOptionsDialog(QWidget* parent, const SurveyConfig& cfg, ColourPicker& picker,
                                                 bool narrow, bool runOpen)
    : QDialog(parent), work_(cfg), picker_(picker)
{
    setObjectName(QString::fromLatin1(templateName(narrow)));
    setWindowTitle(QStringLiteral("Map Display Options"));
    setFont(programFont(16, 400));
    setModal(true);
    // With an owner 700 pixels high the dialog opens 100 pixels below the owner's top.
    placeOverOwnerOnShow(this, PLACEMENT);

    // Shown only: the change mask compares with the view as stored.
    work_.colourMapView = openingColourMapView(work_);

    buildControls();
    arrange(narrow);
    fillControls(runOpen);
    new CancelOnLetterC(this);
}

// Creates the controls with the dialog as parent and connects them; the layouts in arrange() later
// move many of them into group boxes. The connections are live from here on, which is why
// fillControls() has to block some of them.
void MapDisplayOptionsDialog::buildControls()
{
    mapUnits_ = makeList(this, QStringLiteral("mapUnits"), lists::MAP_UNITS_TEXTS, 0);
    mapSize_ = new QLineEdit(this);
    mapSize_->setObjectName(QStringLiteral("mapSize"));
    mapSizeUnit_ = makeLabel(this, {}, "mapSizeUnit");
    mapSwath_ = makeList(this, QStringLiteral("mapSwath"), lists::MAP_SWATH_TEXTS, 0);
    mapSwathUnit_ = makeLabel(this, {}, "mapSwathUnit");

    basicGrid_ = new QRadioButton(programText(lists::MAP_GRID_TYPE_TEXTS[0]), this);
    basicGrid_->setObjectName(QStringLiteral("basicGrid"));
    parallelLines_ = new QRadioButton(programText(lists::MAP_GRID_TYPE_TEXTS[1]), this);
    parallelLines_->setObjectName(QStringLiteral("parallelLines"));
    intervalLabel_ = makeLabel(this, {}, "intervalLabel");
    gridInterval_ = new QLineEdit(this);
    gridInterval_->setObjectName(QStringLiteral("gridInterval"));
    intervalUnit_ = makeLabel(this, {}, "gridIntervalUnit");
    linesAngle_ = new QLineEdit(this);
    linesAngle_->setObjectName(QStringLiteral("linesAngle"));

    // The button ids 0 to 5 are the mark size values themselves, so the handlers below store the
    // id without a conversion. Separate groups let one cursor size and one position size be
    // checked at the same time.
    cursorGroup_ = new QButtonGroup(this);
    positionGroup_ = new QButtonGroup(this);
    for (int i = 0; i < 6; ++i) {
        cursorSizes_[i] = new QRadioButton(programText(lists::MARK_SIZE_TEXTS[i]), this);
        cursorSizes_[i]->setObjectName(QStringLiteral("cursorSize%1").arg(i));
        cursorGroup_->addButton(cursorSizes_[i], i);
    }
    for (int i = 0; i < 6; ++i) {
        positionSizes_[i] = new QRadioButton(programText(lists::MARK_SIZE_TEXTS[i]), this);
        positionSizes_[i]->setObjectName(QStringLiteral("positionSize%1").arg(i));
        positionGroup_->addButton(positionSizes_[i], i);
    }
    cursorColour_ = new QPushButton(QStringLiteral("C&ursor Color"), this);
    cursorColour_->setObjectName(QStringLiteral("cursorColour"));
    positionColour_ = new QPushButton(QStringLiteral("&Position Color"), this);
    positionColour_->setObjectName(QStringLiteral("positionColour"));

    colourMapView_ = makeList(this, QStringLiteral("colourMapView"), lists::COLOUR_MAP_VIEW_TEXTS, 0);
    viewNote_ = makeLabel(this, programText(COLOUR_MAP_VIEW_NOTE), "viewNote");
    viewNote_->setWordWrap(true);
    gridUnderSwaths_ = new QCheckBox(QStringLiteral("Colour &grid under swaths"), this);
    gridUnderSwaths_->setObjectName(QStringLiteral("gridUnderSwaths"));
    gridUnderSwaths_->setToolTip(
        QStringLiteral("Fill the ground between the swaths with a grid of the readings "
                       "(this session only)"));

    // The preview holds work_ by reference, so a handler has to write its value into work_ before
    // it asks for a repaint; no value is passed along.
    preview_ = new MapPreviewBox(this, work_);

    const OkCancelButtons buttons = makeOkCancelButtons(this, "ok", "cancel");
    ok_ = buttons.ok;
    cancel_ = buttons.cancel;
    // Only OK answers Enter; the colour buttons open the chooser on Space or a click.
    cursorColour_->setAutoDefault(false);
    positionColour_->setAutoDefault(false);

    // Only the unit words follow the list; work_.mapUnits keeps its opening value, which values()
    // uses when nothing is selected.
    connect(mapUnits_, &QComboBox::currentIndexChanged, this, [this] { updateUnitWords(); });
    // A change of grid type toggles both radio buttons, one off and one on. Acting only on the one
    // switched on stores the type once and updates the controls once.
    connect(basicGrid_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            work_.mapGridType = 0;
            updateGridControls();
        }
    });
    connect(parallelLines_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            work_.mapGridType = 1;
            updateGridControls();
        }
    });
    // Sent at each keystroke, so half-typed text is parsed too and the preview turns while the
    // user types. The text itself is what values() hands back.
    connect(linesAngle_, &QLineEdit::textChanged, this, [this](const QString& s) {
        work_.linesAngle = linesAngleFromText(s.toLatin1().toStdString());
        preview_->update();
    });
    // Choosing another size gives two signals, off for the old id and on for the new one; the
    // first is ignored. The cursor size also needs updateCursorSizes() before the repaint, a step
    // the position size does not have.
    connect(cursorGroup_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (!on)
            return;
        work_.cursorSize = id;
        updateCursorSizes(work_);
        pensChanged();
    });
    connect(positionGroup_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (!on)
            return;
        work_.positionSize = id;
        pensChanged();
    });
    // A reference to the field inside work_ is passed, so one method serves both colours and
    // writes the choice straight into the copy that the preview draws.
    connect(cursorColour_, &QPushButton::clicked, this, [this] { chooseColour(work_.cursorColour); });
    connect(positionColour_, &QPushButton::clicked, this, [this] { chooseColour(work_.positionColour); });
    // activated is sent only for a choice by the user, not for setCurrentIndex(). That lets
    // fillControls() set the list freely and lets onViewChosen() correct it without calling itself
    // again.
    connect(colourMapView_, &QComboBox::activated, this, &MapDisplayOptionsDialog::onViewChosen);
}

// Builds the layouts for one of the two arrangements from the same controls. It is meant to run
// once, as it creates the group boxes and installs the dialog's main layout.
void MapDisplayOptionsDialog::arrange(bool narrow)
{
    // Map units, size and swath.
    auto* mapBox = new QGroupBox(this);
    mapBox->setObjectName(QStringLiteral("mapGroup"));
    auto* mapGrid = new QGridLayout(mapBox);
    mapGrid->addWidget(makeLabel(mapBox, QStringLiteral("Map Units:")), 0, 0);
    mapGrid->addWidget(mapUnits_, 0, 1, 1, 2);
    mapGrid->addWidget(makeLabel(mapBox, QStringLiteral("Map Size:")), 1, 0);
    mapGrid->addWidget(mapSize_, 1, 1);
    mapGrid->addWidget(mapSizeUnit_, 1, 2);
    mapGrid->addWidget(makeLabel(mapBox, QStringLiteral("Map Swath:")), 2, 0);
    mapGrid->addWidget(mapSwath_, 2, 1);
    mapGrid->addWidget(mapSwathUnit_, 2, 2);
    mapSize_->setFixedWidth(80);
    mapSwath_->setFixedWidth(80);
    // Room for "US feet" plus 4 pixels is reserved here, and likewise for the interval label and
    // its unit below. The dialog follows its size hint, so without this a shorter word could
    // narrow the column and resize the dialog.
    mapSizeUnit_->setMinimumWidth(mapSizeUnit_->fontMetrics().horizontalAdvance(QStringLiteral("US feet")) + 4);

    // Grid or guide lines.
    auto* gridBox = new QGroupBox(this);
    gridBox->setObjectName(QStringLiteral("gridGroup"));
    auto* gridGrid = new QGridLayout(gridBox);
    gridGrid->addWidget(basicGrid_, 0, 0, 1, 3);
    gridGrid->addWidget(parallelLines_, 1, 0, 1, 3);
    gridGrid->addWidget(intervalLabel_, 2, 0);
    gridGrid->addWidget(gridInterval_, 2, 1);
    gridGrid->addWidget(intervalUnit_, 2, 2);
    gridGrid->addWidget(makeLabel(gridBox, QStringLiteral("Lines Angle:")), 3, 0);
    gridGrid->addWidget(linesAngle_, 3, 1);
    gridGrid->addWidget(makeLabel(gridBox, QStringLiteral("deg")), 3, 2);
    gridInterval_->setFixedWidth(80);
    linesAngle_->setFixedWidth(80);
    intervalLabel_->setMinimumWidth(intervalLabel_->fontMetrics().horizontalAdvance(QStringLiteral("Lines Interval:")) +
                                    4);
    intervalUnit_->setMinimumWidth(intervalUnit_->fontMetrics().horizontalAdvance(QStringLiteral("feet")) + 4);

    // Cursor and position marks: two rows of three sizes each.
    auto sizeBox = [this](const QString& title, const char* name, std::array<QRadioButton*, 6>& radios) {
        auto* box = new QGroupBox(title, this);
        box->setObjectName(QString::fromLatin1(name));
        auto* g = new QGridLayout(box);
        // Index 4, for example, goes to row 1, column 1.
        for (int i = 0; i < 6; ++i)
            g->addWidget(radios[i], i / 3, i % 3);
        return box;
    };
    QGroupBox* cursorBox = sizeBox(QStringLiteral("Cursor Size"), "cursorSizeGroup", cursorSizes_);
    QGroupBox* positionBox = sizeBox(QStringLiteral("Position Size"), "positionSizeGroup", positionSizes_);
    // Side by side in the narrow arrangement, where the column is as wide as both.
    auto* colourButtons = narrow ? static_cast<QBoxLayout*>(new QHBoxLayout) : new QVBoxLayout;
    colourButtons->addWidget(cursorColour_);
    colourButtons->addWidget(positionColour_);

    auto* leftColumn = new QVBoxLayout;
    leftColumn->addWidget(mapBox);
    leftColumn->addWidget(gridBox);
    leftColumn->addStretch(1);

    auto* marksColumn = new QVBoxLayout;
    marksColumn->addWidget(cursorBox);
    marksColumn->addWidget(positionBox);
    marksColumn->addLayout(colourButtons);
    marksColumn->addStretch(1);

    auto* previewColumn = new QVBoxLayout;
    previewColumn->addWidget(makeLabel(this, QStringLiteral("Map Preview"), "mapPreviewLabel"));
    previewColumn->addWidget(preview_);
    previewColumn->addStretch(1);

    QHBoxLayout* buttons = okCancelRow({ok_, cancel_}, 24);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(12, 10, 12, 12);
    if (narrow) {
        auto* top = new QHBoxLayout;
        top->addLayout(leftColumn);
        top->addLayout(marksColumn);
        // The preview beside the view list and its note.
        auto* viewColumn = new QVBoxLayout;
        viewColumn->addWidget(colourMapView_);
        viewColumn->addWidget(gridUnderSwaths_);
        viewColumn->addWidget(viewNote_);
        viewColumn->addStretch(1);
        auto* middle = new QHBoxLayout;
        middle->addLayout(previewColumn);
        middle->addSpacing(8);
        middle->addLayout(viewColumn, 1);
        main->addLayout(top);
        main->addLayout(middle);
        // The note wraps, so its height depends on its width; a fixed width settles both here. In
        // the wide arrangement the note takes the rest of its row instead.
        viewNote_->setFixedWidth(220);
    } else {
        auto* top = new QHBoxLayout;
        top->addLayout(leftColumn);
        top->addLayout(marksColumn);
        top->addSpacing(4);
        top->addLayout(previewColumn);
        // The view list and its note side by side under the three columns.
        auto* viewRow = new QHBoxLayout;
        auto* viewList = new QVBoxLayout;
        viewList->addWidget(colourMapView_);
        viewList->addWidget(gridUnderSwaths_);
        viewList->addStretch(1);
        viewRow->addLayout(viewList);
        viewRow->addSpacing(8);
        viewRow->addWidget(viewNote_, 1);
        main->addLayout(top);
        main->addSpacing(4);
        main->addLayout(viewRow);
    }
    main->addSpacing(6);
    main->addLayout(buttons);
    // The dialog cannot be resized by the user and keeps to the size its layout asks for.
    main->setSizeConstraint(QLayout::SetFixedSize);

    // Tab order follows the reading order of the arrangement.
    QWidget* order[] = {mapUnits_,
                        mapSize_,
                        mapSwath_,
                        basicGrid_,
                        parallelLines_,
                        gridInterval_,
                        linesAngle_,
                        cursorSizes_[0],
                        positionSizes_[0],
                        cursorColour_,
                        positionColour_,
                        narrow ? static_cast<QWidget*>(preview_) : colourMapView_,
                        narrow ? static_cast<QWidget*>(colourMapView_) : preview_,
                        gridUnderSwaths_,
                        ok_,
                        cancel_};
    // Each call links one neighbouring pair, so the loop starts at 1 and 16 entries take 15 calls.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Shows the values of work_ in the controls. A list index out of range becomes -1, an empty
// selection, rather than some other entry that OK would then store. With a run open, units and
// swath are shown but cannot be changed.
void MapDisplayOptionsDialog::fillControls(bool runOpen)
{
    mapUnits_->setCurrentIndex(work_.mapUnits >= 0 && work_.mapUnits < mapUnits_->count() ? work_.mapUnits : -1);
    mapUnits_->setEnabled(!runOpen);
    mapSize_->setText(programText(mapSizeText(work_.mapSize)));
    mapSwath_->setCurrentIndex(work_.mapSwathIndex >= 0 && work_.mapSwathIndex < mapSwath_->count()
                                   ? work_.mapSwathIndex
                                   : -1);
    mapSwath_->setEnabled(!runOpen);

    // The radios, lists and edits are filled before their live handling can
    // store anything: the record already holds these values.
    const QSignalBlocker b1(basicGrid_), b2(parallelLines_), b3(linesAngle_), b4(cursorGroup_), b5(positionGroup_);
    (work_.mapGridType == GRID_TYPE_PARALLEL_LINES ? parallelLines_ : basicGrid_)->setChecked(true);
    // Setting the angle text would otherwise send textChanged and replace the angle in work_ by
    // whatever the formatted text parses to, losing digits that the text does not show.
    gridInterval_->setText(programText(twoDecimalsText(work_.gridInterval)));
    linesAngle_->setText(programText(twoDecimalsText(work_.linesAngle)));
    // A stored size outside 0 to 5 leaves all six buttons unchecked. work_ keeps the number, so
    // values() returns it unchanged unless the user picks a size.
    if (work_.cursorSize >= 0 && work_.cursorSize < 6)
        cursorSizes_[work_.cursorSize]->setChecked(true);
    if (work_.positionSize >= 0 && work_.positionSize < 6)
        positionSizes_[work_.positionSize]->setChecked(true);
    colourMapView_->setCurrentIndex(work_.colourMapView >= 0 && work_.colourMapView < colourMapView_->count()
                                        ? work_.colourMapView
                                        : -1);
    gridUnderSwaths_->setChecked(work_.gridUnderSwaths != 0);
    // The blocked handlers did not run, and a list set to the index it already had sends no
    // signal, so the words, the interval label and the angle's enabled state are brought into line
    // here.
    updateUnitWords();
    updateGridControls();
}

// Changes the words only: a size or interval already typed is not converted to the new units. With
// nothing selected the stored units decide the words.
void MapDisplayOptionsDialog::updateUnitWords()
{
    const int units = mapUnits_->currentIndex() >= 0 ? mapUnits_->currentIndex() : work_.mapUnits;
    mapSizeUnit_->setText(programText(mapUnitWord(units)));
    mapSwathUnit_->setText(programText(mapUnitWord(units)));
    intervalUnit_->setText(programText(intervalUnitWord(units)));
}

// Follows work_.mapGridType, so the type must be stored before the call. For the basic grid the
// angle field is disabled but keeps its text, which values() still returns.
void MapDisplayOptionsDialog::updateGridControls()
{
    intervalLabel_->setText(programText(intervalLabel(work_.mapGridType)));
    linesAngle_->setEnabled(work_.mapGridType == GRID_TYPE_PARALLEL_LINES);
    preview_->update();
}

// The chosen entry is a request: the view that results depends on the instrument and component in
// the record and may differ from `index`. The list is set to the result, so it agrees with work_
// and the preview afterwards.
void MapDisplayOptionsDialog::onViewChosen(int index)
{
    const ViewChoice choice = chooseColourMapView(work_.instrumentEnabled, work_.component, index);
    if (!choice.warning.empty())
        showMessage(this, MessageButtons::Ok, std::string(WARNING_TITLE), std::string(choice.warning));
    colourMapView_->setCurrentIndex(choice.view);
    work_.colourMapView = choice.view;
    preview_->update();
}

// `field` must belong to work_ for the preview to show the result. An empty answer from the picker
// leaves the colour as it was; the pens are announced as changed either way.
void MapDisplayOptionsDialog::chooseColour(Colour& field)
{
    // No custom colours are carried from one choice to the next here.
    CustomColours custom = emptyCustomColours();
    if (const std::optional<Colour> chosen = picker_.chooseColour(field, custom))
        field = *chosen;
    pensChanged();
}

// Repaints the preview and tells the owner through the hook. The hook is optional and set after
// construction; calling an empty std::function would throw, hence the test.
void MapDisplayOptionsDialog::pensChanged()
{
    preview_->update();
    if (pensChanged_)
        pensChanged_();
}

// Collects from two places: what the handlers keep current comes from work_, the rest from the
// controls. shown() therefore still has the opening units, size, swath, interval and swath grid
// setting, while this gives the current ones.
MapDisplayValues MapDisplayOptionsDialog::values() const
{
    MapDisplayValues v;
    v.mapGridType = work_.mapGridType;
    v.cursorSize = work_.cursorSize;
    v.positionSize = work_.positionSize;
    v.cursorColour = work_.cursorColour;
    v.positionColour = work_.positionColour;
    // No selection means the stored value was out of range and the user left it alone, so it is
    // handed back as it was; the swath below does the same.
    v.mapUnits = mapUnits_->currentIndex() >= 0 ? mapUnits_->currentIndex() : work_.mapUnits;
    v.colourMapView = colourMapView_->currentIndex();
    // The entries go out as typed, with no parsing or range check here; "abc" is returned as
    // "abc".
    v.mapSizeText = mapSize_->text().toLatin1().toStdString();
    v.mapSwathIndex = mapSwath_->currentIndex() >= 0 ? mapSwath_->currentIndex() : work_.mapSwathIndex;
    v.gridIntervalText = gridInterval_->text().toLatin1().toStdString();
    v.linesAngleText = linesAngle_->text().toLatin1().toStdString();
    v.gridUnderSwaths = gridUnderSwaths_->isChecked() ? 1 : 0;
    return v;
}

// Escape and closing the window arrive here too, as QDialog turns both into reject(). work_ is not
// rolled back, so during the hook shown() still gives the abandoned choices; the hook has to take
// the pens from the owner's own record.
void MapDisplayOptionsDialog::reject()
{
    // The pens go back to the record's, which the dialog never changed.
    if (pensChanged_)
        pensChanged_();
    QDialog::reject();
}

// Runs the dialog from start to end and reads the values while its controls still exist. No pens
// hook is set here, so a caller that wants live pen changes has to create the dialog itself and
// set the hook before exec().
std::optional<MapDisplayValues> MapDisplayOptionsDialog::ask(QWidget* parent, const SurveyConfig& cfg,
                                                             ColourPicker& picker, bool narrow, bool runOpen)
{
    MapDisplayOptionsDialog dialog(parent, cfg, picker, narrow, runOpen);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.values();
}

} // namespace z31
