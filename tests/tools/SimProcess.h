// Shared pieces of the tests that run the built z31 as a child process: the
// one Qt application object of the test program, and `z31 sim` started with
// ZANDOR31_HOME pointing at a test's temporary folder.
#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <regex>
#include <string>
#include <sys/types.h>
#include <unistd.h>

namespace z31::test {

// Serial ports and processes need an application object; one for the whole
// test program, made before the first test and deleted after the last.
class QtApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "test_tools";
            static char* argv[] = {name, nullptr};
            app_ = new QCoreApplication(argc, argv);
        }
    }
    void TearDown() override
    {
        delete app_;
        app_ = nullptr;
    }

private:
    QCoreApplication* app_ = nullptr;
};
// Inline: registered once however many test files include this header.
inline const auto* const qtApplicationEnvironment = ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

// One run of the built z31 sim with ZANDOR31_HOME pointing at the test's folder.
class SimProcess {
public:
    SimProcess() = default;
    explicit SimProcess(const std::filesystem::path& home) : home_(home) {}
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;
    ~SimProcess() { kill(); }

    void start(const QStringList& args)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZANDOR31_HOME", QString::fromStdString(home_.string()));
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.start(Z31_TOOL, QStringList{"sim"} + args);
    }
    void start(const std::filesystem::path& home, const QStringList& args)
    {
        home_ = home;
        start(args);
    }

    // Waits for the start report; false when the simulator ended or never spoke.
    bool waitReady(std::chrono::milliseconds limit = std::chrono::seconds(15))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            while (process_.canReadLine()) {
                const std::string line = process_.readLine().toStdString();
                output_ += line;
                std::smatch m;
                static const std::regex port(R"(z31 sim: (instrument|GPS) COM(\d+): (\S+) -> (\S+))");
                if (std::regex_search(line, m, port)) {
                    Port& p = m[1] == "GPS" ? gps : instrument;
                    p.com = std::stoi(m[2]);
                    p.link = m[3].str();
                    p.device = m[4].str();
                }
                if (line.find("z31 sim: running") != std::string::npos)
                    return true;
            }
            if (process_.state() == QProcess::NotRunning)
                return false;
            process_.waitForReadyRead(100);
        }
        return false;
    }

    // Waits for the end; the exit code, or -1 when it did not end in time.
    int waitFinished(std::chrono::milliseconds limit = std::chrono::seconds(15))
    {
        if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(static_cast<int>(limit.count())))
            return -1;
        output_ += process_.readAllStandardOutput().toStdString();
        errors_ += process_.readAllStandardError().toStdString();
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }

    // Ends a simulator that is still running (SIGKILL) and waits for it.
    void kill()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    bool running() const { return process_.state() != QProcess::NotRunning; }
    void terminate() { process_.terminate(); } // SIGTERM
    void interrupt() { ::kill(static_cast<pid_t>(process_.processId()), SIGINT); }
    const std::string& output() const { return output_; }
    const std::string& errors() const { return errors_; }

    struct Port {
        int com = 0;
        std::string link;
        std::string device;
    };
    Port instrument;
    Port gps;

private:
    std::filesystem::path home_;
    QProcess process_;
    std::string output_;
    std::string errors_;
};

} // namespace z31::test
