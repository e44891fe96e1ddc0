/*
 * Two modal dialogs for background files: one asks how a file is to be loaded, the other which
 * loaded files are to be removed. Callers use the static ask functions, which build the dialog on
 * the stack, run it and return its result, or nothing when it is not accepted. The load dialog
 * starts from the caller's values and writes the choices back to its own values_ in accept, while
 * typeChanged keeps the fields in step with the chosen file type. The remove dialog has no such
 * store; its answer is read from the check boxes after exec returns.
 */
#include "map/ui/BackgroundDialogs.h"

#include "config/ConfigLists.h"
#include "config/ui/SetupDialogBase.h"
#include "config/ui/SetupLayout.h"
#include "platform/ui/DialogSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace z31 {

namespace {

// Under the type list: what can be chosen for each kind of file.
const char* typeNote(int type)
{
    // Types 1 and 2 share the second text, as would a value outside the list.
    return type == 0 ? "(files T31 and GXY, V2.0 & later)" : "(files ASC, TXT, DAT, and XYZ)";
}

} // namespace

BackgroundLoadDialog::BackgroundLoadDialog(QWidget* parent, const BackgroundLoadValues& values, int loaded)
    : QDialog(parent), values_(values)
{
    prepareSmallDialog(this, "BACKGROUNDFILELOADRT", "Load BackGround File", DialogPlace::ofOwnerHeight(1.0 / 10.0));

    // Sixteen characters hold any 32-bit int: the longest, -2147483648, takes 11 and the closing
    // null one more.
    char count[16];
    std::snprintf(count, sizeof count, "%d", loaded);
    // Made without a parent; it gets its owner when addLayout puts it into fields below.
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(QStringLiteral("Number of loaded files:"), this));
    auto* countText = new QLabel(QString::fromLatin1(count), this);
    countText->setObjectName(QStringLiteral("loadedCount"));
    countRow->addWidget(countText);
    countRow->addStretch();

    type_ = makeList(this, QStringLiteral("fileType"), lists::BACKGROUND_FILE_TYPE_TEXTS, values.fileType);
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("typeNote"));
    datum_ = new QLabel(QStringLiteral("Coordinates in ASCII file must be in WGS1984 Datum"), this);
    datum_->setObjectName(QStringLiteral("datumNote"));
    display_ = makeList(this, QStringLiteral("displayStyle"), lists::BACKGROUND_DISPLAY_TEXTS, values.display);
    coordinates_ = makeList(this, QStringLiteral("coordinatesType"), lists::COORDINATES_TEXTS, values.coordinates);
    easting_ = makeList(this, QStringLiteral("eastingColumn"), lists::BACKGROUND_COLUMN_TEXTS, values.eastingColumn);
    northing_ = makeList(this, QStringLiteral("northingColumn"), lists::BACKGROUND_COLUMN_TEXTS, values.northingColumn);
    delimiter_ = makeList(this, QStringLiteral("delimiter"), lists::BACKGROUND_DELIMITER_TEXTS, values.delimiter);
    labels_ = makeList(this, QStringLiteral("labelsColumn"), lists::BACKGROUND_COLUMN_TEXTS, values.labelsColumn);

    auto* fields = new QVBoxLayout;
    fields->addLayout(countRow);
    fields->addWidget(new QLabel(QStringLiteral("Type of Background File"), this));
    fields->addWidget(type_);
    fields->addWidget(note_);
    fields->addWidget(datum_);
    fields->addWidget(new QLabel(QStringLiteral("Type of Positions Display"), this));
    fields->addWidget(display_);
    auto* extra = new QGroupBox(QStringLiteral("Additional Parameters"), this);
    auto* grid = new QGridLayout(extra);
    addRow(grid, 0, "Coordinates Type:", coordinates_);
    addRow(grid, 1, "Longitude/Easting:", easting_);
    addRow(grid, 2, "Latitude/Northing:", northing_);
    addRow(grid, 3, "Column Delimiter:", delimiter_);
    addRow(grid, 4, "Labels Column:", labels_);
    fields->addWidget(extra);

    // Connected only after the lists and notes exist, since typeChanged uses them through their
    // member pointers. The selections made while the lists were built therefore did not reach it,
    // and the direct call below sets the first state. The clamp gives that call a known type: 7
    // counts as 2 and -1 as 0.
    connect(type_, &QComboBox::currentIndexChanged, this, &BackgroundLoadDialog::typeChanged);
    typeChanged(std::clamp(values.fileType, 0, 2));
    finishSmallDialog(this, fields, labels_);
    // Comes after finishSmallDialog so that this is the constructor's last word on the focus: the
    // user starts at the type, on which the other fields depend.
    type_->setFocus();
}

void BackgroundLoadDialog::typeChanged(int type)
{
    // Type 0 hides the datum note and greys out all five additional parameters. Type 1 opens four
    // of them, and only type 2 opens the labels column as well. The display style stays open for
    // each type.
    const bool ascii = type == 1 || type == 2;
    note_->setText(QString::fromLatin1(typeNote(type)));
    datum_->setVisible(ascii);
    for (QComboBox* list : {coordinates_, easting_, northing_, delimiter_})
        list->setEnabled(ascii);
    labels_->setEnabled(type == 2);
}

// Goes through all seven lists whatever the type, so the fields greyed out for type 0 are handled
// like the rest. values_ must be filled before QDialog::accept ends the exec loop in ask, which
// then returns it.
void BackgroundLoadDialog::accept()
{
    values_.fileType = listChoice(type_, values_.fileType);
    values_.display = listChoice(display_, values_.display);
    values_.coordinates = listChoice(coordinates_, values_.coordinates);
    values_.eastingColumn = listChoice(easting_, values_.eastingColumn);
    values_.northingColumn = listChoice(northing_, values_.northingColumn);
    values_.delimiter = listChoice(delimiter_, values_.delimiter);
    values_.labelsColumn = listChoice(labels_, values_.labelsColumn);
    QDialog::accept();
}

// On cancel the caller gets nothing and its own values are untouched, as the dialog only writes to
// values_.
std::optional<BackgroundLoadValues> BackgroundLoadDialog::ask(QWidget* parent, const BackgroundLoadValues& values,
                                                              int loaded)
{
    BackgroundLoadDialog dialog(parent, values, loaded);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.values_;
}

// A returned vector has one entry per used slot, in slot order, and at least one of them is true,
// because accept turns an empty choice into a cancel. With three files and the second ticked it is
// {false, true, false}.
std::optional<std::vector<bool>> BackgroundRemoveDialog::ask(QWidget* parent, const BackgroundList& list)
{
    BackgroundRemoveDialog dialog(parent, list);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.ticked();
}

// The file count is taken once, here, and sets the length of the answer, so the list must not
// change while the dialog is open or the entries would no longer match its slots.
BackgroundRemoveDialog::BackgroundRemoveDialog(QWidget* parent, const BackgroundList& list)
    : QDialog(parent), count_(list.count())
{
    prepareSmallDialog(this, "BACKGROUNDFILEREMOVE", "Remove BackGround Files", DialogPlace::ofOwnerHeight(1.0 / 10.0));

    auto* fields = new QVBoxLayout;
    fields->addWidget(new QLabel(QStringLiteral("List of loaded background files:"), this));
    auto* grid = new QGridLayout;
    // A row is built for every possible slot, so boxes_ is filled throughout and loops up to
    // count_ find a box at each index.
    for (int i = 0; i < MAX_BACKGROUND_FILES; ++i) {
        char number[8];
        // The label counts from 1 and is padded to three places, while the object name counts from
        // 0: the first row reads "  1." and is called slot0.
        std::snprintf(number, sizeof number, "%3d.", i + 1);
        auto* box = new QCheckBox(QString::fromLatin1(number), this);
        box->setObjectName(QStringLiteral("slot%1").arg(i));
        auto* name = new QLabel(QString::fromStdString(list.slot(i).displayName), this);
        grid->addWidget(box, i, 0);
        grid->addWidget(name, i, 1);
        // Only the used slots are offered.
        box->setVisible(i < count_);
        name->setVisible(i < count_);
        boxes_[static_cast<std::size_t>(i)] = box;
    }
    grid->setColumnStretch(1, 1);
    fields->addLayout(grid);
    auto* hint = new QLabel(QStringLiteral("Select each file that is to be removed or click on the Select All button "
                                           "to remove all files "),
                            this);
    hint->setWordWrap(true);
    fields->addWidget(hint);
    auto* all = new QPushButton(QStringLiteral("Select All"), this);
    all->setObjectName(QStringLiteral("selectAll"));
    // Push buttons in a QDialog are auto-default unless told otherwise; without this, Enter could
    // tick every file instead of confirming the choice.
    all->setAutoDefault(false);
    // Ticks the used slots only. The hidden boxes stay clear, and nothing is removed until the
    // dialog is accepted.
    connect(all, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < count_; ++i)
            boxes_[static_cast<std::size_t>(i)]->setChecked(true);
    });
    auto* allRow = new QHBoxLayout;
    allRow->addWidget(all);
    allRow->addStretch();
    fields->addLayout(allRow);
    finishSmallDialog(this, fields, all);
}

// Reads the live state of the boxes, so it serves both accept and, once exec has returned, ask.
// With no files loaded the result is empty.
std::vector<bool> BackgroundRemoveDialog::ticked() const
{
    std::vector<bool> out;
    for (int i = 0; i < count_; ++i)
        out.push_back(boxes_[static_cast<std::size_t>(i)]->isChecked());
    return out;
}

void BackgroundRemoveDialog::accept()
{
    const std::vector<bool> t = ticked();
    // Confirming with no box ticked, or with no files at all, ends as a cancel, so the caller
    // never has to deal with an all-false answer.
    if (std::find(t.begin(), t.end(), true) == t.end()) {
        reject();
        return;
    }
    QDialog::accept();
}

} // namespace z31
