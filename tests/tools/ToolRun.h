// One run of the built z31 to its end, its two outputs together.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace z31::test {

struct ToolRun {
    int exitCode = -1;  // -1: ended by a signal or not within the minute
    std::string output; // standard output and standard error together
};

// With ZANDOR31_HOME set to `home` unless it is empty.
inline ToolRun runZ31(const std::filesystem::path& home, const QStringList& args)
{
    QProcess process;
    if (!home.empty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZANDOR31_HOME", QString::fromStdString(home.string()));
        process.setProcessEnvironment(env);
    }
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(Z31_TOOL, args);
    ToolRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(5000);
        return run;
    }
    run.output = process.readAll().toStdString();
    if (process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    return run;
}

// A test with its own program data folder, fresh for each test and removed
// after it; `path` names a file in it as z31 takes it on its command line.
class ToolHomeTest : public ::testing::Test {
protected:
    explicit ToolHomeTest(const char* name) : name_(name) {}
    void SetUp() override
    {
        home_ = std::filesystem::temp_directory_path() / (name_ + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(home_);
        std::filesystem::create_directories(home_);
    }
    void TearDown() override { std::filesystem::remove_all(home_); }

    QString path(const std::string& name) const { return QString::fromStdString((home_ / name).string()); }

    std::filesystem::path home_;

private:
    std::string name_;
};

} // namespace z31::test
