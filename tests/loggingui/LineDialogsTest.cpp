// The New Survey Line, New Station and Enter Comment dialogs: what they show
// from the values handed in, and what they hand back after an edit and OK (or
// nothing after Cancel). Each is photographed while open.
#include "GuiTestSupport.h"

#include "logging/ui/CommentDialog.h"
#include "logging/ui/NewLineDialog.h"
#include "logging/ui/NewStationDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

namespace z31 {
// Opens each dialog on known values, works it through simulated keys and clicks, and compares what
// ask() returns. As ask() blocks while the dialog is open, a test first hands onNextDialog() the
// steps to carry out, then calls ask(), and checks the result once the steps have closed the
// dialog. The PrintTo functions let a failed comparison show the values field by field. Widgets
// are looked up by object name, so those names are part of what the tests rely on.
void PrintTo(const NewLineValues& v, std::ostream* os)
{
    *os << "{" << v.currentLine << ", " << v.lastStation << ", " << v.newLine << ", " << v.lineIncrement << ", "
        << v.lineSequence << ", " << v.lineDirection << ", " << v.startStation << ", " << v.stationIncrement << "}";
}
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NewStationValues.
void PrintTo(const NewStationValues& v, std::ostream* os)
{
    *os << "{" << v.currentLine << ", " << v.startStation << ", " << v.currentStation << ", " << v.newStation << "}";
}
} // namespace z31

using namespace z31;
using namespace z31::test;

namespace {

// A missing widget is recorded as a failure, but null is still returned: the ASSERT macros leave
// with a plain return and cannot be used in a function that gives back a value.
template <class T>
T* child(QWidget* dialog, const char* name)
{
    T* w = dialog->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// The labels of a dialog's rows, top to bottom.
QStringList labelTexts(QWidget* dialog)
{
    QList<QLabel*> labels = dialog->findChildren<QLabel*>();
    // findChildren() follows the object tree, not the layout, so the labels are put in order by
    // their height in the dialog.
    std::sort(labels.begin(), labels.end(), [](QLabel* a, QLabel* b) { return a->y() < b->y(); });
    QStringList texts;
    for (QLabel* l : labels)
        texts << l->text();
    return texts;
}

// Types `text` into the named field over what it held.
void retype(QWidget* dialog, const char* name, const QString& text)
{
    QLineEdit* edit = child<QLineEdit>(dialog, name);
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    // Selecting the old text makes the first key replace it; otherwise the new text would be added
    // to it.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Acts on the next modal dialog; one the action left open is rejected after a
// while, so a failing test cannot hang.
void onNextDialog(std::function<void(QWidget*)> action)
{
    whenModal([action](QWidget* d) {
        // Started before the action, since the action may close the dialog. With d as its context
        // object the timer is dropped when the dialog is destroyed, so one closed in time never
        // reports a failure.
        QTimer::singleShot(20000, d, [d] {
            ADD_FAILURE() << "the dialog was left open";
            static_cast<QDialog*>(d)->reject();
        });
        action(d);
    });
}

void pressOk(QWidget* d) { QTest::mouseClick(child<QPushButton>(d, "id1"), Qt::LeftButton); }

class LineDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner.resize(1024, 768);
        owner.show();
    }
    // Stands above owner because members are initialised in declaration order and a QWidget needs
    // the application to exist. The comma expression serves only to run the call inside an
    // initialiser.
    bool applicationMade = (ensureApplication(), true); // before any widget
    QWidget owner;
};

TEST_F(LineDialogs, NewLineShowsTheProposalAndHandsBackTheEdits)
{
    const NewLineValues offered{"4", "27.500", "4.50", "0.50", 0, 1, "27.500", "-0.500"};
    std::string screenshot;
    // Captures by reference are fine here because ask() below returns only after the dialog has
    // closed, while these locals are still alive.
    onNextDialog([&](QWidget* d) {
        EXPECT_EQ(d->objectName(), "GETNEWLINE");
        EXPECT_EQ(d->windowTitle(), "New Survey Line");
        EXPECT_EQ(labelTexts(d),
                  (QStringList{"Current Line:", "Last Station:", "New Line:", "Line Increment:", "Line Sequence:",
                               "Line Direction:", "Start Station:", "Station Increment:"}));
        EXPECT_TRUE(child<QLineEdit>(d, "currentLine")->isReadOnly());
        EXPECT_TRUE(child<QLineEdit>(d, "lastStation")->isReadOnly());
        EXPECT_EQ(child<QLineEdit>(d, "lastStation")->text(), "27.500");
        EXPECT_EQ(child<QComboBox>(d, "lineSequence")->currentText(), "Alternate");
        EXPECT_EQ(child<QComboBox>(d, "lineDirection")->currentText(), "South");
        EXPECT_EQ(child<QLineEdit>(d, "stationIncrement")->text(), "-0.500");
        // The new line's field has the focus with its text selected: typing replaces it.
        auto* newLine = child<QLineEdit>(d, "newLine");
        // A failed ASSERT leaves only this lambda, not the test. The dialog then stays open until
        // the timer in onNextDialog() rejects it.
        ASSERT_EQ(d->focusWidget(), newLine);
        EXPECT_EQ(newLine->selectedText(), "4.50");
        QTest::keyClicks(newLine, "North edge");
        auto* direction = child<QComboBox>(d, "lineDirection");
        direction->setFocus();
        QTest::keyClick(direction, Qt::Key_Down);
        QTest::keyClick(direction, Qt::Key_Down); // South, North, East
        retype(d, "startStation", "12.5");
        // Taken after the edits and before OK, as the dialog is gone once it is pressed.
        screenshot = saveScreenshot(d, "GETNEWLINE");
        pressOk(d);
    });
    const std::optional<NewLineValues> got = NewLineDialog::ask(&owner, offered);
    ASSERT_TRUE(got.has_value());
    // Starting from a copy of the offer means the five fields not edited must come back exactly as
    // handed in, the negative station increment included.
    NewLineValues expected = offered;
    expected.newLine = "North edge";
    // The offer's 1 shows as South, and two steps down the list lead to East, handed back as 3.
    expected.lineDirection = 3;
    expected.startStation = "12.5";
    EXPECT_EQ(*got, expected);
    EXPECT_TRUE(std::filesystem::exists(screenshot));
}

TEST_F(LineDialogs, NewLineCancelledHandsBackNothing)
{
    onNextDialog([](QWidget* d) {
        // An edit is made before Cancel to show that typed text is dropped too.
        QTest::keyClicks(child<QLineEdit>(d, "newLine"), "99");
        QTest::mouseClick(child<QPushButton>(d, "id2"), Qt::LeftButton);
    });
    EXPECT_FALSE(NewLineDialog::ask(&owner, NewLineValues{"1", "0.000", "2.00", "1.00", 1, 2, "0.000", "1.000"}));
}

TEST_F(LineDialogs, NewStationHandsBackTheTypedStation)
{
    const NewStationValues offered{"4", "10.000", "27.500", ""};
    std::string screenshot;
    onNextDialog([&](QWidget* d) {
        EXPECT_EQ(d->objectName(), "NEWSTATION");
        EXPECT_EQ(d->windowTitle(), "New Station");
        EXPECT_EQ(labelTexts(d), (QStringList{"Current Line:", "Start Station:", "Current Station:", "New Station:"}));
        for (const char* name : {"currentLine", "startStation", "currentStation"})
            EXPECT_TRUE(child<QLineEdit>(d, name)->isReadOnly()) << name;
        EXPECT_EQ(child<QLineEdit>(d, "currentStation")->text(), "27.500");
        EXPECT_EQ(child<QLineEdit>(d, "newStation")->text(), "");
        auto* newStation = child<QLineEdit>(d, "newStation");
        ASSERT_EQ(d->focusWidget(), newStation);
        QTest::keyClicks(newStation, "-12.345");
        screenshot = saveScreenshot(d, "NEWSTATION");
        // Return is sent to the field, not the button, so this also proves that the default button
        // works while typing.
        QTest::keyClick(newStation, Qt::Key_Return); // OK is the default button
    });
    const std::optional<NewStationValues> got = NewStationDialog::ask(&owner, offered);
    ASSERT_TRUE(got.has_value());
    // Only the last field differs from the offer, and the typed text comes back with its sign and
    // three decimals.
    EXPECT_EQ(*got, (NewStationValues{"4", "10.000", "27.500", "-12.345"}));
    EXPECT_TRUE(std::filesystem::exists(screenshot));
}

TEST_F(LineDialogs, CommentHandsBackTheWholeText)
{
    std::string screenshot;
    onNextDialog([&](QWidget* d) {
        EXPECT_EQ(d->objectName(), "COMMENT");
        EXPECT_EQ(d->windowTitle(), "Enter Comment");
        EXPECT_EQ(child<QLabel>(d, "note")->text(), "Maximum 11 characters");
        // A "c" in the text field is typed, not taken as Cancel.
        auto* comment = child<QLineEdit>(d, "comment");
        ASSERT_EQ(d->focusWidget(), comment);
        // These 15 characters exceed the 11 named in the note, and the dialog hands them back
        // uncut. The text also holds a "c" to try the shortcut.
        QTest::keyClicks(comment, "fence corner 12");
        screenshot = saveScreenshot(d, "COMMENT");
        pressOk(d);
    });
    EXPECT_EQ(CommentDialog::ask(&owner), std::optional<std::string>("fence corner 12"));
    EXPECT_TRUE(std::filesystem::exists(screenshot));
}

} // namespace
