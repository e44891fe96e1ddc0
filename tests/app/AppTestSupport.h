// A main window of its own for each test: a fresh program data folder
// (ZANDOR31_HOME), the application on the offscreen platform, and helpers to
// answer the message dialogs the window opens.
#pragma once

#include "app/MainWindow.h"
#include "config/SettingsFile.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "GuiTestSupport.h"
#include "TestFolder.h"

namespace z31::test {

class AppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApplication();
        home_ = z31::testing::freshTestFolder("z31app");
        ::setenv("ZANDOR31_HOME", home_.string().c_str(), 1);
    }
    void TearDown() override
    {
        window_.reset();
        std::error_code ec;
        std::filesystem::remove_all(home_, ec);
    }

    MainWindow& start(QSize screen = QSize(1920, 1080), MainWindowOptions options = {})
    {
        options.screenSize = screen;
        window_ = std::make_unique<MainWindow>(options);
        window_->show();
        QApplication::processEvents();
        return *window_;
    }

    static std::string settingsText()
    {
        std::ifstream in(Paths::settingsFile(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // The text of a message dialog (the template's text control).
    static std::string messageText(QWidget* dialog)
    {
        auto* label = dialog->findChild<QLabel*>(QStringLiteral("id550"));
        return label ? label->text().toStdString() : std::string();
    }

    // What the next message dialog showed; it is answered with `key`.
    struct SeenMessage {
        bool shown = false;
        std::string kind; // template name
        std::string title;
        std::string text;
    };
    static std::shared_ptr<SeenMessage> answerNextMessage(Qt::Key key)
    {
        auto seen = std::make_shared<SeenMessage>();
        whenModal([seen, key](QWidget* dialog) {
            seen->shown = true;
            seen->kind = dialog->objectName().toStdString();
            seen->title = dialog->windowTitle().toStdString();
            seen->text = messageText(dialog);
            QTest::keyClick(dialog, key);
        });
        return seen;
    }

    std::filesystem::path home_;
    std::unique_ptr<MainWindow> window_;
};

} // namespace z31::test
