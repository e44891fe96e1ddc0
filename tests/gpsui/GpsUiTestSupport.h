// Shared pieces of the GPS window tests: a modal dialog run with a watchdog,
// event-loop waits, a settings file in a fresh folder, and `z31 sim` as a
// child process (ZANDOR31_HOME of this process, so both sides share the
// ports folder).
#pragma once

#include "GuiTestSupport.h"
#include "TestFolder.h"
#include "WaitFor.h"

#include "config/SettingsFile.h"
#include "config/SurveyConfig.h"

#include <QApplication>
#include <QDialog>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace z31::test {

// Runs dialog.exec() with `action` acting on it once it is up. A dialog the
// action failed to close is rejected after `watchdogMs`, so a failing test
// never hangs; `closedByAction` tells whether that was needed.
inline int runModal(QDialog& dialog, std::function<void(QWidget*)> action, bool* closedByAction = nullptr,
                    int watchdogMs = 30000)
{
    auto watchdogFired = std::make_shared<bool>(false);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, &dialog, [&dialog, watchdogFired] {
        *watchdogFired = true;
        dialog.reject();
    });
    watchdog.start(watchdogMs);
    whenModal(std::move(action));
    const int result = dialog.exec();
    if (closedByAction)
        *closedByAction = !*watchdogFired;
    EXPECT_FALSE(*watchdogFired) << "the dialog was left open";
    return result;
}

// Waits while the event loop runs.
template <class Predicate>
bool waitWithEvents(Predicate done, std::chrono::milliseconds deadline = std::chrono::seconds(15))
{
    return z31::testing::waitFor(std::move(done), deadline, [] {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    });
}

// Runs the event loop for a while (for checks that something does NOT happen).
inline void spinEvents(std::chrono::milliseconds span)
{
    waitWithEvents([] { return false; }, span);
}

// A settings file in the test's own folder.
struct SettingsFixture {
    explicit SettingsFixture(const std::string& prefix)
        : folder(z31::testing::freshTestFolder(prefix)), file(folder / "settings.ini")
    {
    }
    SurveyConfig readBack() const
    {
        SurveyConfig cfg;
        EXPECT_TRUE(file.read(cfg)) << "no settings file at " << file.path();
        return cfg;
    }
    bool written() const { return std::filesystem::exists(file.path()); }

    std::filesystem::path folder;
    SettingsFile file;
};

// One run of the built z31 sim.
class SimRunner {
public:
    ~SimRunner() { stop(); }

    void start(const QStringList& args)
    {
        process_.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.start(QStringLiteral(Z31_TOOL), QStringList{QStringLiteral("sim")} + args);
    }
    // Waits for the start report; false when the simulator ended or never spoke.
    bool waitReady(std::chrono::milliseconds limit = std::chrono::seconds(15))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            while (process_.canReadLine()) {
                const std::string line = process_.readLine().toStdString();
                output_ += line;
                if (line.find("z31 sim: running") != std::string::npos)
                    return true;
            }
            if (process_.state() == QProcess::NotRunning)
                return false;
            process_.waitForReadyRead(100);
        }
        return false;
    }
    void stop()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    std::string output() { return output_ + process_.readAllStandardError().toStdString(); }

private:
    QProcess process_;
    std::string output_;
};

} // namespace z31::test
