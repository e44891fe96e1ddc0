// "Map Display Options" driven by keys: entries corrected and stored on OK with
// the change mask (by the settings change the program applies the values
// with), live changes shown in the dialog only and dropped on Cancel (Escape
// or C), colours from the chooser, the view list's refusals, and the controls
// a run locks.
#include "map/ui/MapDisplayOptionsDialog.h"

#include "logging/SettingsChanges.h"
#include "map/DisplayOptions.h"
#include "map/ui/MapPreviewBox.h"
#include "platform/DialogPlacement.h"

#include "DisplayDialogSupport.h"
#include "ScriptedColourPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <fstream>
#include <iterator>

namespace z31::test {
namespace {

class DisplayMapOptions : public DisplayDialogTest {
protected:
    std::unique_ptr<MapDisplayOptionsDialog> open(bool narrow = false, bool runOpen = false)
    {
        auto d = std::make_unique<MapDisplayOptionsDialog>(owner.get(), cfg, picker, narrow, runOpen);
        d->setPensChangedHook([this] { ++pensMade; });
        return d;
    }

    // run(), then the program's road for the answer: OK's values applied and
    // saved by the settings change, whose change mask is kept in `mask`.
    int runAndApply(MapDisplayOptionsDialog& d, std::function<void(QDialog*)> drive)
    {
        const int result = run(d, std::move(drive));
        mask = result == QDialog::Accepted ? SettingsChanges(cfg, *settings).apply(d.values()) : 0;
        return result;
    }

    // The record as the open dialog shows it, with its live choices.
    static const SurveyConfig& shownBy(QDialog* dlg) { return static_cast<MapDisplayOptionsDialog*>(dlg)->shown(); }

    QString labelText(QWidget* d, const char* name)
    {
        auto* l = child<QLabel>(d, name);
        return l ? l->text() : QString();
    }

    ScriptedColourPicker picker;
    int pensMade = 0;
    int mask = 0;
};

TEST_F(DisplayMapOptions, TypedEntriesAreCorrectedStoredAndReportedOnEnter)
{
    auto d = open();
    EXPECT_EQ(d->objectName(), QStringLiteral("DISPLAYOPTIONS31"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Map Display Options"));
    const int result = runAndApply(*d, [this](QDialog* dlg) {
        saveScreenshot(dlg, "DISPLAYOPTIONS31");
        EXPECT_EQ(child<QLineEdit>(dlg, "mapSize")->text(), QStringLiteral("40"));
        EXPECT_EQ(child<QLineEdit>(dlg, "gridInterval")->text(), QStringLiteral("2.00"));
        EXPECT_EQ(child<QLineEdit>(dlg, "linesAngle")->text(), QStringLiteral("-20.00"));
        EXPECT_EQ(labelText(dlg, "intervalLabel"), QStringLiteral("Grid Interval:"));
        EXPECT_FALSE(child<QLineEdit>(dlg, "linesAngle")->isEnabled());

        // Basic grid -> Parallel Lines by the arrow key: the label and the angle edit follow at once.
        focus(dlg, "basicGrid");
        key(dlg, Qt::Key_Down);
        EXPECT_TRUE(child<QRadioButton>(dlg, "parallelLines")->isChecked());
        EXPECT_EQ(labelText(dlg, "intervalLabel"), QStringLiteral("Lines Interval:"));
        EXPECT_TRUE(child<QLineEdit>(dlg, "linesAngle")->isEnabled());
        EXPECT_EQ(shownBy(dlg).mapGridType, 1);

        retype(dlg, "linesAngle", "135");
        EXPECT_DOUBLE_EQ(shownBy(dlg).linesAngle, 135.0); // live, folded only on OK
        retype(dlg, "mapSize", "12.7");
        retype(dlg, "gridInterval", "0.2");

        // Units follow the list in all three unit words.
        focus(dlg, "mapUnits");
        key(dlg, Qt::Key_Down);
        key(dlg, Qt::Key_Down);
        EXPECT_EQ(labelText(dlg, "mapSizeUnit"), QStringLiteral("US feet"));
        EXPECT_EQ(labelText(dlg, "mapSwathUnit"), QStringLiteral("US feet"));
        EXPECT_EQ(labelText(dlg, "gridIntervalUnit"), QStringLiteral("USft"));
        key(dlg, Qt::Key_Up);
        EXPECT_EQ(labelText(dlg, "mapSizeUnit"), QStringLiteral("feet"));
        EXPECT_EQ(labelText(dlg, "gridIntervalUnit"), QStringLiteral("feet"));
        EXPECT_EQ(cfg.mapUnits, 0); // taken on OK only

        focus(dlg, "mapSwath");
        key(dlg, Qt::Key_End);
        retype(dlg, "mapSize", "12.7"); // the focus back in an edit: Enter still means OK
        key(dlg, Qt::Key_Return);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(mask, CHANGED_MAP_GRID_TYPE | CHANGED_LINES_ANGLE | CHANGED_MAP_SIZE | CHANGED_GRID_INTERVAL |
                        CHANGED_MAP_UNITS);
    EXPECT_EQ(cfg.mapSize, 12);
    EXPECT_DOUBLE_EQ(cfg.linesAngle, -45.0);
    EXPECT_DOUBLE_EQ(cfg.gridInterval, 0.5);
    EXPECT_EQ(cfg.mapUnits, 1);
    EXPECT_EQ(cfg.mapSwathIndex, 7);
    EXPECT_DOUBLE_EQ(cfg.swathLeft, 4.7); // 0.5 * 10 - 0.3
    EXPECT_DOUBLE_EQ(cfg.swathRight, 5.3);

    SurveyConfig stored;
    ASSERT_TRUE(readBack(stored));
    EXPECT_EQ(stored.mapSize, 12);
    EXPECT_DOUBLE_EQ(stored.linesAngle, -45.0);
    EXPECT_DOUBLE_EQ(stored.gridInterval, 0.5);
    EXPECT_EQ(stored.mapGridType, 1);
    EXPECT_EQ(stored.mapUnits, 1);
    EXPECT_EQ(stored.mapSwathIndex, 7);
}

// The grid under the swaths is the session's choice: off at first, ticked
// with Space, reported by its own bit, and never in the settings file, whose
// layout other readers depend on.
TEST_F(DisplayMapOptions, GridUnderSwathsIsKeptForTheSessionOnly)
{
    ASSERT_TRUE(writeSettingsFile(*settings, cfg));
    const auto fileBytes = [this] {
        std::ifstream in(settings->path(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = fileBytes();
    auto d = open();
    const int result = runAndApply(*d, [](QDialog* dlg) {
        auto* box = child<QCheckBox>(dlg, "gridUnderSwaths");
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->isChecked());
        focus(dlg, "gridUnderSwaths");
        key(dlg, Qt::Key_Space);
        EXPECT_TRUE(box->isChecked());
        key(dlg, Qt::Key_Return);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(mask, CHANGED_GRID_UNDER_SWATHS);
    EXPECT_EQ(cfg.gridUnderSwaths, 1);
    EXPECT_EQ(fileBytes(), before);

    // Opened again it shows the choice; unticked, the bit again.
    auto again = open();
    runAndApply(*again, [](QDialog* dlg) {
        EXPECT_TRUE(child<QCheckBox>(dlg, "gridUnderSwaths")->isChecked());
        focus(dlg, "gridUnderSwaths");
        key(dlg, Qt::Key_Space);
        key(dlg, Qt::Key_Return);
    });
    EXPECT_EQ(mask, CHANGED_GRID_UNDER_SWATHS);
    EXPECT_EQ(cfg.gridUnderSwaths, 0);
}

TEST_F(DisplayMapOptions, CursorColourAndSizeAloneSetNoMaskBit)
{
    picker.answers = {rgb(255, 0, 0)};
    auto d = open();
    const int result = runAndApply(*d, [this](QDialog* dlg) {
        focus(dlg, "cursorColour");
        key(dlg, Qt::Key_Space);
        focus(dlg, "cursorSize3");
        key(dlg, Qt::Key_Right);
        EXPECT_TRUE(child<QRadioButton>(dlg, "cursorSize4")->isChecked());
        key(dlg, Qt::Key_Return);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(mask, 0);
    ASSERT_EQ(picker.calls.size(), 1u);
    EXPECT_EQ(picker.calls[0].initial, rgb(0, 0, 0));
    for (Colour c : picker.calls[0].custom)
        EXPECT_EQ(c, rgb(255, 255, 255)); // an empty set of custom colours
    EXPECT_EQ(cfg.cursorColour, rgb(255, 0, 0));
    EXPECT_EQ(cfg.cursorSize, 4);
    EXPECT_EQ(cfg.cursorOuterPixels, 15);
    EXPECT_EQ(cfg.cursorInnerPixels, 7);
    EXPECT_GE(pensMade, 2); // after the colour and after the size
    SurveyConfig stored;
    ASSERT_TRUE(readBack(stored));
    EXPECT_EQ(stored.cursorColour, rgb(255, 0, 0));
    EXPECT_EQ(stored.cursorSize, 4);
}

TEST_F(DisplayMapOptions, PositionMarksChangedOrChooserCancelled)
{
    // First chooser cancelled: the old colour stays. The second gives green.
    picker.answers = {std::nullopt, rgb(0, 255, 0)};
    auto d = open();
    runAndApply(*d, [this](QDialog* dlg) {
        focus(dlg, "positionColour");
        key(dlg, Qt::Key_Space);
        EXPECT_EQ(shownBy(dlg).positionColour, rgb(0, 0, 255));
        key(dlg, Qt::Key_Space);
        EXPECT_EQ(shownBy(dlg).positionColour, rgb(0, 255, 0));
        focus(dlg, "positionSize4");
        key(dlg, Qt::Key_Left);
        EXPECT_EQ(shownBy(dlg).positionSize, 3);
        key(dlg, Qt::Key_Enter);
    });
    EXPECT_EQ(mask, CHANGED_POSITION_COLOUR | CHANGED_POSITION_SIZE);
    ASSERT_EQ(picker.calls.size(), 2u);
    EXPECT_EQ(picker.calls[1].initial, rgb(0, 0, 255));

    // Cancelled chooser alone, then OK: nothing changed.
    picker.answers = {std::nullopt};
    auto again = open();
    runAndApply(*again, [](QDialog* dlg) {
        focus(dlg, "positionColour");
        key(dlg, Qt::Key_Space);
        key(dlg, Qt::Key_Return);
    });
    EXPECT_EQ(mask, 0);
    EXPECT_EQ(cfg.positionColour, rgb(0, 255, 0));
}

TEST_F(DisplayMapOptions, EscapeAndTheLetterCPutTheLiveChangesBack)
{
    const SurveyConfig before = cfg;
    for (const bool byLetter : {false, true}) {
        picker.answers = {rgb(1, 2, 3), rgb(4, 5, 6)};
        pensMade = 0;
        auto d = open();
        const int result = runAndApply(*d, [this, byLetter](QDialog* dlg) {
            focus(dlg, "basicGrid");
            key(dlg, Qt::Key_Down);
            retype(dlg, "linesAngle", "30c"); // a "c" typed into an edit is text
            EXPECT_TRUE(dlg->isVisible());
            EXPECT_DOUBLE_EQ(shownBy(dlg).linesAngle, 30.0);
            retype(dlg, "mapSize", "7");
            focus(dlg, "cursorColour");
            key(dlg, Qt::Key_Space);
            focus(dlg, "positionColour");
            key(dlg, Qt::Key_Space);
            focus(dlg, "positionSize4");
            key(dlg, Qt::Key_Right);
            focus(dlg, "cursorSize3"); // the checked one: arrows move the check
            key(dlg, Qt::Key_Up);
            focus(dlg, "colourMapView");
            key(dlg, Qt::Key_Down);
            EXPECT_EQ(shownBy(dlg).colourMapView, 2);
            EXPECT_EQ(shownBy(dlg).positionSize, 5);
            EXPECT_EQ(shownBy(dlg).cursorSize, 0);
            EXPECT_EQ(shownBy(dlg).cursorColour, rgb(1, 2, 3));
            EXPECT_EQ(shownBy(dlg).positionColour, rgb(4, 5, 6));
            if (byLetter) {
                focus(dlg, "colourMapView"); // a list would take the letter for a search
                key(dlg, Qt::Key_C);
            } else {
                key(dlg, Qt::Key_Escape);
            }
        });
        EXPECT_EQ(result, 0) << byLetter;
        EXPECT_EQ(mask, 0);
        EXPECT_DOUBLE_EQ(cfg.linesAngle, before.linesAngle);
        EXPECT_EQ(cfg.mapGridType, before.mapGridType);
        EXPECT_EQ(cfg.cursorColour, before.cursorColour);
        EXPECT_EQ(cfg.positionColour, before.positionColour);
        EXPECT_EQ(cfg.cursorSize, before.cursorSize);
        EXPECT_EQ(cfg.cursorOuterPixels, before.cursorOuterPixels);
        EXPECT_EQ(cfg.positionSize, before.positionSize);
        EXPECT_EQ(cfg.colourMapView, before.colourMapView);
        EXPECT_EQ(cfg.mapSize, before.mapSize);
        EXPECT_GE(pensMade, 5); // two colours, two sizes, and Cancel
        SurveyConfig stored;
        EXPECT_FALSE(readBack(stored)) << "Cancel wrote the settings file";
    }
}

// The view list's refusals, each with its message closed by Enter.
TEST_F(DisplayMapOptions, ViewListRefusesMapsTheSurveyCannotHave)
{
    struct Case {
        int instrument, component, opening, expectedView;
        const char* warning;
    } cases[] = {
        {0, 0, 0, 0, "Only sensor position avaiable for GXY format"},
        {1, 1, 0, 2, "Inphase mode is fixed in the Survey Setup dialog"},
    };
    for (const Case& c : cases) {
        cfg = SurveyConfig{};
        cfg.instrumentEnabled = c.instrument;
        cfg.component = c.component;
        cfg.colourMapView = c.opening;
        auto d = open();
        QString title, text;
        runAndApply(*d, [&](QDialog* dlg) {
            auto shown = std::make_shared<bool>(false);
            whenModal(
                [&title, &text](QWidget* message) {
                    title = message->windowTitle();
                    if (auto* l = message->findChild<QLabel*>(QStringLiteral("id550")))
                        text = l->text();
                    QTest::keyClick(message, Qt::Key_Return);
                },
                10000, shown);
            focus(dlg, "colourMapView");
            key(dlg, Qt::Key_Down); // "Conductivity Color Map"
            EXPECT_TRUE(*shown);
            EXPECT_EQ(child<QComboBox>(dlg, "colourMapView")->currentIndex(), c.expectedView);
            EXPECT_EQ(shownBy(dlg).colourMapView, c.expectedView);
            key(dlg, Qt::Key_Return);
        });
        EXPECT_EQ(title, QStringLiteral("WARNING"));
        EXPECT_EQ(text, QString::fromLatin1(c.warning));
        EXPECT_EQ(cfg.colourMapView, c.expectedView);
        EXPECT_EQ(mask, c.expectedView != c.opening ? CHANGED_COLOUR_MAP_VIEW : 0);
    }
}

TEST_F(DisplayMapOptions, InphaseSurveyOpensOnTheInphaseMap)
{
    cfg.component = COMPONENT_INPHASE;
    auto d = open();
    runAndApply(*d, [](QDialog* dlg) {
        EXPECT_EQ(child<QComboBox>(dlg, "colourMapView")->currentIndex(), 2);
        key(dlg, Qt::Key_Escape);
    });
    EXPECT_EQ(cfg.colourMapView, 1); // Cancel gives back the stored view

    auto accepted = open();
    runAndApply(*accepted, [](QDialog* dlg) { key(dlg, Qt::Key_Return); });
    EXPECT_EQ(cfg.colourMapView, 2);
    EXPECT_EQ(mask, CHANGED_COLOUR_MAP_VIEW);
}

TEST_F(DisplayMapOptions, NarrowArrangementWithARunOpenLocksUnitsAndSwath)
{
    cfg.mapUnits = 1;
    auto d = open(true, true);
    EXPECT_EQ(d->objectName(), QStringLiteral("DISPLAYOPTIONS31NARROW"));
    int narrowWidth = 0;
    runAndApply(*d, [&narrowWidth](QDialog* dlg) {
        narrowWidth = dlg->width();
        saveScreenshot(dlg, "DISPLAYOPTIONS31NARROW");
        EXPECT_FALSE(child<QComboBox>(dlg, "mapUnits")->isEnabled());
        EXPECT_FALSE(child<QComboBox>(dlg, "mapSwath")->isEnabled());
        EXPECT_TRUE(child<QLineEdit>(dlg, "mapSize")->isEnabled());
        EXPECT_EQ(child<QLabel>(dlg, "mapSizeUnit")->text(), QStringLiteral("feet"));
        focus(dlg, "mapUnits"); // a disabled list cannot take the focus
        EXPECT_NE(dlg->focusWidget(), child<QComboBox>(dlg, "mapUnits"));
        retype(dlg, "mapSize", "0");
        key(dlg, Qt::Key_Return);
    });
    EXPECT_EQ(cfg.mapUnits, 1);
    EXPECT_EQ(cfg.mapSwathIndex, 2);
    EXPECT_EQ(cfg.mapSize, 1);
    EXPECT_EQ(mask, CHANGED_MAP_SIZE);

    auto wide = open(false, false);
    int wideWidth = 0;
    runAndApply(*wide, [&wideWidth](QDialog* dlg) {
        wideWidth = dlg->width();
        EXPECT_TRUE(child<QComboBox>(dlg, "mapUnits")->isEnabled());
        EXPECT_TRUE(child<QComboBox>(dlg, "mapSwath")->isEnabled());
        key(dlg, Qt::Key_Escape);
    });
    EXPECT_LT(narrowWidth, 784 - 100);
    EXPECT_LT(narrowWidth, wideWidth);
}

TEST_F(DisplayMapOptions, OpensASeventhDownOverItsOwner)
{
    // An owner wholly on the screen: exactly the placement rule, a seventh of
    // the owner's height (not of the height the dialog leaves free).
    owner->setGeometry(20, 20, 760, 560);
    auto d = open();
    QPoint at, expected;
    runAndApply(*d, [&](QDialog* dlg) {
        const QRect o = owner->frameGeometry();
        const QRect self = dlg->frameGeometry();
        const LayoutPoint p = placeDialog({o.x(), o.y(), o.width(), o.height()}, self.width(), self.height(),
                                          DialogPlace::ofOwnerHeight(1.0 / 7));
        expected = {p.x, p.y};
        at = self.topLeft();
        key(dlg, Qt::Key_Escape);
    });
    EXPECT_EQ(at, expected);
}

TEST_F(DisplayMapOptions, StaysOnTheScreenOverAnOwnerRunningOffIt)
{
    // The rule alone would put the right edge past the screen's.
    owner->setGeometry(40, 30, 1000, 760);
    auto d = open();
    QRect self, screen;
    runAndApply(*d, [&](QDialog* dlg) {
        self = dlg->frameGeometry();
        screen = owner->screen()->availableGeometry();
        key(dlg, Qt::Key_Escape);
    });
    ASSERT_FALSE(screen.isEmpty());
    EXPECT_TRUE(screen.contains(self)) << self.x() << "," << self.y() << " " << self.width() << "x" << self.height();
}

TEST_F(DisplayMapOptions, PreviewShowsTheLiveGridAndMarks)
{
    picker.answers = {rgb(255, 0, 0)};
    auto d = open();
    runAndApply(*d, [](QDialog* dlg) {
        auto* preview = dlg->findChild<MapPreviewBox*>();
        ASSERT_NE(preview, nullptr);
        const QRgb grey = qRgb(192, 192, 192);
        QImage image = preview->render();
        EXPECT_EQ(image.pixel(100, 30), grey);          // basic grid row
        EXPECT_EQ(image.pixel(40, 100), grey);          // basic grid column
        EXPECT_EQ(image.pixel(140, 90), qRgb(0, 0, 0)); // the black cursor's arm

        focus(dlg, "basicGrid");
        key(dlg, Qt::Key_Down);
        retype(dlg, "linesAngle", "30");
        saveScreenshot(dlg, "DISPLAYOPTIONS31-lines30");
        retype(dlg, "linesAngle", "90");
        image = preview->render();
        EXPECT_NE(image.pixel(40, 100), grey); // no column any more
        EXPECT_EQ(image.pixel(60, 70), grey);  // east-west lines from 30, 40 apart

        // Position size 5 draws each mark as a 2-pixel bar in the new colour.
        focus(dlg, "positionColour");
        key(dlg, Qt::Key_Space);
        focus(dlg, "positionSize4");
        key(dlg, Qt::Key_Right);
        image = preview->render();
        EXPECT_EQ(image.pixel(12, 5), qRgb(255, 0, 0)); // first mark of the first track at (10, 5)
        key(dlg, Qt::Key_Escape);
    });
}

} // namespace
} // namespace z31::test
