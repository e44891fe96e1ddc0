/*
 * Drives the message dialog both as a blocking call and as a widget built directly. With
 * showMessage, the action that closes the dialog is arranged beforehand, by whenModal or by the
 * callback's timer, because the call returns only after the dialog has closed. The layout test
 * instead shows a MessageDialog without running it and looks up its controls by object name.
 */
#include "AppTestSupport.h"

#include "platform/ui/MessageDialog.h"

#include <QPushButton>
#include <QTimer>

#include <vector>

namespace z31::test {
namespace {

// One template, the key pressed in it and the result expected: 1 for Return and 0 for Escape, even
// for Ok, which has no second button.
struct AnswerCase {
    MessageButtons buttons;
    Qt::Key key;
    int expected;
};

TEST(MessageDialog, ResultsByKeyForTheThreeTemplates)
{
    ensureApplication();
    const AnswerCase cases[] = {
        {MessageButtons::Ok, Qt::Key_Return, 1},       {MessageButtons::Ok, Qt::Key_Escape, 0},
        {MessageButtons::OkCancel, Qt::Key_Return, 1}, {MessageButtons::OkCancel, Qt::Key_Escape, 0},
        {MessageButtons::YesNo, Qt::Key_Return, 1},    {MessageButtons::YesNo, Qt::Key_Escape, 0},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(MessageDialog::templateName(c.buttons));
        std::string name;
        // Must be set up before showMessage blocks. The name is copied while the dialog is open,
        // so the comparison afterwards needs no dialog pointer.
        whenModal([&](QWidget* dialog) {
            name = dialog->objectName().toStdString();
            QTest::keyClick(dialog, c.key);
        });
        EXPECT_EQ(showMessage(nullptr, c.buttons, "WARNING", "text"), c.expected);
        EXPECT_EQ(name, MessageDialog::templateName(c.buttons));
    }
}

// A message whose condition is over is taken down by its owner: the dialog
// the callback was given closes, answering like Escape, and the callback hears
// of the close.
TEST(MessageDialog, TheOwnerTakesAnOpenMessageDown)
{
    ensureApplication();
    std::vector<QDialog*> told;
    const int answer =
        showMessage(nullptr, MessageButtons::YesNo, "Serial Port", "Port COM6 does not exists", [&](QDialog* dialog) {
            told.push_back(dialog);
            // The second call passes null, so only the first starts a timer. Rejecting through the
            // event loop lets the callback return first, and with the dialog as context object Qt
            // drops the timer if the dialog is destroyed earlier.
            if (dialog)
                QTimer::singleShot(50, dialog, &QDialog::reject);
        });
    EXPECT_EQ(answer, 0);
    // Stops the test here on a wrong count, since the next lines index both entries.
    ASSERT_EQ(told.size(), 2u);
    EXPECT_NE(told[0], nullptr);
    EXPECT_EQ(told[1], nullptr);
}

TEST(MessageDialog, ButtonsTitleAndThreeCentredLines)
{
    ensureApplication();
    struct Layout {
        MessageButtons buttons;
        // Null when the template has no left button; the loop then expects no id2 at all.
        const char* left;
        const char* right;
        const char* shot;
    };
    for (const Layout l : {Layout{MessageButtons::Ok, nullptr, "OK", "MESSAGEOK"},
                           Layout{MessageButtons::OkCancel, "Cancel", "OK", "MESSAGEOKCANCEL"},
                           Layout{MessageButtons::YesNo, "No", "Yes", "MESSAGEYESNO"}}) {
        SCOPED_TRACE(l.shot);
        MessageDialog dialog(nullptr, l.buttons, QStringLiteral("Reset to Default Setting"),
                             QStringLiteral("First line\nSecond, the longest line of the three\nThird"));
        dialog.show();
        // Lets the pending show and layout events run, so that the x positions compared below are
        // the laid-out ones.
        QApplication::processEvents();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Reset to Default Setting"));
        auto* label = dialog.findChild<QLabel*>(QStringLiteral("id550"));
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->alignment() & Qt::AlignHCenter);
        // Two line breaks make three lines, all held by one label.
        EXPECT_EQ(label->text().count(QLatin1Char('\n')), 2);

        auto* right = dialog.findChild<QPushButton*>(QStringLiteral("id1"));
        ASSERT_NE(right, nullptr);
        EXPECT_EQ(right->text(), QString::fromLatin1(l.right));
        EXPECT_TRUE(right->isDefault());
        auto* left = dialog.findChild<QPushButton*>(QStringLiteral("id2"));
        if (l.left) {
            ASSERT_NE(left, nullptr);
            EXPECT_EQ(left->text(), QString::fromLatin1(l.left));
            EXPECT_LT(left->x(), right->x());
        } else {
            EXPECT_EQ(left, nullptr);
        }
        saveScreenshot(&dialog, l.shot);
    }
}

TEST(MessageDialog, CarriageReturnLineFeedSeparatesLinesAndAnEmptyTitleReadsMessage)
{
    ensureApplication();
    std::string text, title;
    whenModal([&](QWidget* dialog) {
        text = dialog->findChild<QLabel*>(QStringLiteral("id550"))->text().toStdString();
        title = dialog->windowTitle().toStdString();
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    // Each CR LF pair must become a single line feed: five visible and break characters remain of
    // the seven passed in.
    showMessage(nullptr, MessageButtons::Ok, "", "a\r\nb\r\nc");
    EXPECT_EQ(text, "a\nb\nc");
    EXPECT_EQ(title, "Message");
}

} // namespace
} // namespace z31::test
