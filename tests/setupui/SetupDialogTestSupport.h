// Shared pieces of the setup dialog tests: a settings file in a folder of the
// test's own, a record loaded from it as at start-up, an owner window, and
// keyboard helpers that act on whatever control has the focus.
#pragma once

#include "config/SettingsFile.h"
#include "config/SurveyConfig.h"
#include "config/ui/SetupDialogBase.h"
#include "logging/SettingsChanges.h"

#include "GuiTestSupport.h"
#include "TestFolder.h"

#include <QApplication>
#include <QDialog>
#include <QInputDevice>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace z31::test {

class SetupDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt's list of input devices must outlive the application: the keyboard
        // that QTest's keys register is deleted with the application at exit,
        // and a list created after the application would be gone by then.
        (void)QInputDevice::devices();
        ensureApplication();
        folder = z31::testing::freshTestFolder("z31-setupui");
        settings = std::make_unique<SettingsFile>(folder / "Zandor31.ini");
        owner = std::make_unique<QWidget>();
        // Inside the offscreen screen (800 x 600), which would otherwise push
        // the dialogs back onto it.
        owner->setGeometry(20, 20, 760, 560);
        owner->show();
    }

    void TearDown() override
    {
        owner.reset();
        std::filesystem::remove_all(folder);
    }

    // Writes `stored` as the settings file and loads it the way the program
    // starts, so `cfg` holds what a fresh start would hold.
    void startWith(const SurveyConfig& stored)
    {
        ASSERT_TRUE(settings->save(stored));
        loadAtStartup(cfg, *settings);
    }

    // The record as the settings file holds it now.
    SurveyConfig fromFile() const
    {
        SurveyConfig read;
        EXPECT_TRUE(settings->read(read));
        return read;
    }

    std::string fileBytes() const
    {
        std::ifstream in(settings->path(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Runs the dialog's exec() while `drive` acts on it; fails the test if the
    // dialog never opened. Returns exec()'s result.
    int run(QDialog& dialog, std::function<void(QDialog*)> drive)
    {
        auto fired = std::make_shared<bool>(false);
        whenModal(
            [&dialog, drive](QWidget* modal) {
                EXPECT_EQ(modal, &dialog);
                drive(&dialog);
                // A dialog the keys did not close is closed here, so the test ends.
                if (dialog.isVisible()) {
                    ADD_FAILURE() << "the keys left the dialog open";
                    dialog.done(-1);
                }
            },
            10000, fired);
        const int result = dialog.exec();
        EXPECT_TRUE(*fired) << "the dialog never opened";
        return result;
    }

    // run(), then what the program does with the answer: OK's values go to
    // the settings change, which stores and saves them; Cancel leaves all alone.
    template <class Dialog>
    int runAndApply(Dialog& dialog, std::function<void(QDialog*)> drive)
    {
        const int result = run(dialog, std::move(drive));
        if (dialog.okPressed())
            SettingsChanges(cfg, *settings).apply(dialog.values());
        return result;
    }

    std::filesystem::path folder;
    std::unique_ptr<SettingsFile> settings;
    std::unique_ptr<QWidget> owner;
    SurveyConfig cfg;
};

// The control of `dialog` named "id<N>".
template <typename T>
T* control(QDialog* dialog, int id)
{
    T* c = dialog->findChild<T*>(QStringLiteral("id%1").arg(id));
    EXPECT_NE(c, nullptr) << "no control id" << id;
    return c;
}

inline QWidget* focused(QDialog* dialog)
{
    QWidget* w = dialog->focusWidget();
    return w ? w : dialog;
}

inline void press(QDialog* dialog, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(focused(dialog), key, mods);
}

inline void type(QDialog* dialog, const char* text) { QTest::keyClicks(focused(dialog), QString::fromLatin1(text)); }

inline QString focusName(QDialog* dialog) { return focused(dialog)->objectName(); }

} // namespace z31::test
