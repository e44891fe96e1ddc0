// Shared pieces of the display dialog tests: a scratch settings file, an owner
// window, running a dialog while an action drives it by keys, and reading the
// settings file back.
#pragma once

#include "config/SettingsFile.h"
#include "config/SurveyConfig.h"

#include "GuiTestSupport.h"
#include "TestFolder.h"

#include <QApplication>
#include <QDialog>
#include <QInputDevice>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace z31::test {

class DisplayDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt's list of input devices must outlive the application: keys sent
        // by QTest register a keyboard that the application deletes at exit,
        // and a list created after the application is destroyed before it.
        (void)QInputDevice::devices();
        ensureApplication();
        folder = z31::testing::freshTestFolder("z31-displayui");
        settings = std::make_unique<SettingsFile>(folder / "settings.txt");
        owner = std::make_unique<QWidget>();
        owner->setGeometry(40, 30, 1000, 760);
        owner->show();
    }

    void TearDown() override
    {
        owner.reset();
        std::filesystem::remove_all(folder);
    }

    // exec() of `dialog` while `drive` acts on it; fails the test when the
    // dialog never became the modal widget.
    int run(QDialog& dialog, std::function<void(QDialog*)> drive)
    {
        auto fired = std::make_shared<bool>(false);
        whenModal(
            [drive](QWidget* w) {
                auto* dlg = static_cast<QDialog*>(w);
                // Keys go to the focused control of the active window: wait
                // until the platform has activated the dialog.
                dlg->activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(dlg));
                drive(dlg);
                // The keys should have closed it; never leave exec() waiting.
                if (dlg->isVisible()) {
                    ADD_FAILURE() << "the dialog is still open";
                    dlg->done(-1);
                }
            },
            10000, fired);
        const int result = dialog.exec();
        EXPECT_TRUE(*fired) << "the dialog never opened";
        return result;
    }

    // The record as the settings file holds it now; false when there is no file.
    bool readBack(SurveyConfig& out) const { return settings->read(out); }

    std::filesystem::path folder;
    std::unique_ptr<SettingsFile> settings;
    std::unique_ptr<QWidget> owner;
    SurveyConfig cfg;
};

template <typename T>
T* child(QWidget* dialog, const char* name)
{
    T* w = dialog->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Replaces the text of an edit by typing, as an operator selecting all first.
inline void retype(QWidget* dialog, const char* name, const char* text)
{
    auto* edit = child<QLineEdit>(dialog, name);
    if (!edit)
        return;
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QString::fromLatin1(text));
}

// Sends a key to whatever holds the focus inside the dialog.
inline void key(QWidget* dialog, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    // The dialog's own focus control, even while another window is active.
    QWidget* target = dialog->focusWidget();
    QTest::keyClick(target ? target : dialog, k, m);
}

inline void focus(QWidget* dialog, const char* name)
{
    if (auto* w = child<QWidget>(dialog, name))
        w->setFocus();
}

} // namespace z31::test
