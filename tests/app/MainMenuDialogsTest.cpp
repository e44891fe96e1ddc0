// Every setup command of the main menu, reached by its key, edited by keys and
// confirmed with Enter or cancelled with Escape; the settings file afterwards
// holds exactly the edited values (or is untouched).
#include "AppTestSupport.h"

#include <QComboBox>
#include <QLineEdit>

#include <functional>

namespace z31::test {
namespace {

using MainMenuDialogsTest = AppTest;

// Replaces a field's text through real key events: everything is selected and deleted first, since
// otherwise the new digits would mix with the value already shown. A missing field ends only this
// helper, because ASSERT returns from the current function; the caller still sends its closing
// key, so the dialog does not stay open.
void typeInto(QWidget* dialog, const char* name, const char* text)
{
    auto* edit = dialog->findChild<QLineEdit*>(QString::fromLatin1(name));
    ASSERT_NE(edit, nullptr) << name;
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QString::fromLatin1(text));
}

// Sends one key to a combo box, so the result depends on the entry selected when the dialog
// opened.
void stepList(QWidget* dialog, const char* name, Qt::Key key)
{
    auto* list = dialog->findChild<QComboBox*>(QString::fromLatin1(name));
    ASSERT_NE(list, nullptr) << name;
    QTest::keyClick(list, key);
}

// One menu command with the same change written twice: edit makes it in the open dialog, expected
// makes it in a plain SurveyConfig. Both must name the same setting and value.
struct CommandCase {
    const char* name;
    Qt::Key key;
    const char* dialogName;
    std::function<void(QWidget*)> edit;
    std::function<void(SurveyConfig&)> expected;
};

// Each edit must end on a value other than the default, or storing it could not be told from
// ignoring it. The list cases take one step down from the default entry, so gpsBaudIndex 2 holds
// only while setDefaults and the list order stay as they are.
const CommandCase CASES[] = {
    {"Survey Setup", Qt::Key_S, "SURVEYSETUP31", [](QWidget* d) { typeInto(d, "id1117", "12.5"); },
     [](SurveyConfig& c) { c.startStation = 12.5; }},
    {"System Setup", Qt::Key_T, "SYSTEM", [](QWidget* d) { stepList(d, "id1138", Qt::Key_Down); },
     [](SurveyConfig& c) { c.speedUnits = 1; }},
    {"Geometry Setup", Qt::Key_E, "ARRAYGEOMETRY31", [](QWidget* d) { typeInto(d, "id1151", "-0.45"); },
     [](SurveyConfig& c) { c.gpsOffsetX = -0.45; }},
    {"GPS Port Setup", Qt::Key_G, "GPSINPUT", [](QWidget* d) { stepList(d, "baudRate", Qt::Key_Down); },
     [](SurveyConfig& c) { c.gpsBaudIndex = 2; }},
    {"Map Options", Qt::Key_M, "DISPLAYOPTIONS31", [](QWidget* d) { typeInto(d, "mapSize", "55"); },
     [](SurveyConfig& c) { c.mapSize = 55; }},
    {"Profiles Options", Qt::Key_P, "DISPLAYSETUP31", [](QWidget* d) { stepList(d, "thickness0", Qt::Key_Down); },
     [](SurveyConfig& c) { c.profileThickness[0] = 4; }},
};

TEST_F(MainMenuDialogsTest, EnterStoresExactlyTheEditedValueAndEscapeChangesNothing)
{
    for (const CommandCase& c : CASES) {
        for (const bool confirm : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (confirm ? " OK" : " Cancel"));
            // Each round gets a new window and no settings file, so an edit from the previous case
            // cannot leak in. The assertion below confirms that starting wrote the defaults.
            window_.reset();
            std::filesystem::remove(Paths::settingsFile());
            MainWindow& w = start();
            const std::string before = settingsText();
            SurveyConfig expected;
            setDefaults(expected);
            ASSERT_EQ(before, settingsFileText(expected));

            std::string opened;
            auto fired = std::make_shared<bool>(false);
            // The handler must be set before the key is sent, as the dialog opens and closes
            // within that key click.
            whenModal(
                [&](QWidget* dialog) {
                    opened = dialog->objectName().toStdString();
                    c.edit(dialog);
                    QTest::keyClick(dialog, confirm ? Qt::Key_Return : Qt::Key_Escape);
                },
                10000, fired);
            QTest::keyClick(&w, c.key);
            // Without this check a command that opens nothing would pass the later comparison in
            // the Cancel round.
            ASSERT_TRUE(*fired);
            EXPECT_EQ(opened, c.dialogName);
            if (confirm) {
                // Only one field changes, but the whole file text is compared, so a dialog that
                // alters another stored setting fails too.
                c.expected(expected);
                EXPECT_EQ(settingsText(), settingsFileText(expected));
            } else {
                EXPECT_EQ(settingsText(), before);
            }
            // The main menu has the keyboard again.
            EXPECT_EQ(w.activeWindow(), 0);
            EXPECT_TRUE(w.isVisible());
        }
    }
}

TEST_F(MainMenuDialogsTest, NarrowWindowsOpenTheNarrowTemplates)
{
    // A 600-pixel wide portrait screen gives a 640-wide window: the System Setup
    // template is the normal one (narrow below 640), Map Options the narrow one.
    MainWindow& w = start(QSize(600, 1024));
    ASSERT_EQ(w.width(), 640);
    for (const auto& [key, name] : {std::pair{Qt::Key_T, "SYSTEM"}, std::pair{Qt::Key_G, "GPSINPUT"},
                                    std::pair{Qt::Key_M, "DISPLAYOPTIONS31NARROW"}}) {
        // Stays empty if no dialog opens, which then fails the name comparison.
        std::string opened;
        whenModal([&](QWidget* dialog) {
            opened = dialog->objectName().toStdString();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        QTest::keyClick(&w, key);
        EXPECT_EQ(opened, name);
    }
}

TEST_F(MainMenuDialogsTest, TheStartScreenShowsTheValuesJustStored)
{
    MainWindow& w = start();
    const QImage beforeImage = w.grab().toImage();
    whenModal([](QWidget* dialog) {
        typeInto(dialog, "id1117", "1885");
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    QTest::keyClick(&w, Qt::Key_S);
    EXPECT_DOUBLE_EQ(config().startStation, 1885.0);
    QApplication::processEvents();
    // Proves only that the picture changed, not which text did.
    EXPECT_NE(w.grab().toImage(), beforeImage);
}

} // namespace
} // namespace z31::test
