// The GPS monitor against `z31 sim`: one list line per sentence (bad
// checksums included), "NO DATA" in a long silence, Pause, Go, a command sent
// to the receiver, and "E&xit" that lets the port go.
#include "GpsUiTestSupport.h"
#include "ReceivedLog.h"

#include "gps/GpsPortOpening.h"
#include "gps/ui/GpsMonitorWindow.h"
#include "platform/qt/QtSerialPort.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>

namespace fs = std::filesystem;
using namespace z31;
using namespace z31::test;
using namespace std::chrono_literals;

namespace {

// What the simulated receiver got, from the --log-received file.
std::string gpsReceived(const fs::path& log) { return z31::testing::receivedBy(log, "GPS"); }

// Copies the texts, so a caller can go through them while new sentences keep arriving in the list.
std::vector<std::string> listLines(const GpsMonitorWindow& monitor)
{
    std::vector<std::string> lines;
    for (int i = 0; i < monitor.lineList()->count(); ++i)
        lines.push_back(monitor.lineList()->item(i)->text().toStdString());
    return lines;
}

// XORs the characters between "$" and "*" and compares the result with the hexadecimal number
// after the star: for "$AB*03", 0x41 ^ 0x42 is 0x03, a match. The text must contain a star
// followed by hex digits, so callers match it against the sentence pattern first.
bool checksumMatches(const std::string& sentence)
{
    const auto star = sentence.find('*');
    unsigned x = 0;
    for (std::size_t i = 1; i < star; ++i)
        x ^= static_cast<unsigned char>(sentence[i]);
    return std::stoul(sentence.substr(star + 1), nullptr, 16) == x;
}

// The buttons are found by object name: 750 is "&Go", 751 "&Pause", 752 "&Send" and 753 "E&xit".
QPushButton* button(GpsMonitorWindow& m, int id) { return m.findChild<QPushButton*>(QStringLiteral("id%1").arg(id)); }

// The home folder is set in this process's environment, which the simulator inherits when it
// starts. SetUp() therefore has to run before SimRunner::start() for both to see the same ports.
class GpsMonitorWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("ZANDOR31_HOME", home.c_str(), 1);
        owner.resize(1280, 762);
        owner.show();
    }
    // The variable belongs to the whole process, so it is removed again before another test can
    // pick up this folder.
    void TearDown() override { ::unsetenv("ZANDOR31_HOME"); }

    // The monitor is a child of owner, which deletes it; tests keep only a plain pointer. It comes
    // back hidden and closed, and the test calls openMonitor() and then show().
    GpsMonitorWindow* makeMonitor()
    {
        auto* m = new GpsMonitorWindow(&owner, cfg, std::make_unique<QtSerialPort>(), true);
        m->setGeometry(0, 0, owner.width(), owner.height());
        m->hide();
        return m;
    }
    // Keys act on the monitor, so it is brought to the front and given the focus as well as shown.
    void show(GpsMonitorWindow* m)
    {
        m->show();
        m->raise();
        m->setFocus();
    }

    bool applicationMade = (ensureApplication(), true); // before any widget
    fs::path home = z31::testing::freshTestFolder("gpsui-monitor");
    QWidget owner;
    SurveyConfig cfg;
};

TEST_F(GpsMonitorWindowTest, ShowsTheStreamPausesSendsAndLetsThePortGo)
{
    const fs::path received = home / "received.log";
    SimRunner sim;
    // Half the sentences with a wrong checksum; a 10 s silence from 6 s on.
    sim.start({"--gps-kind", "0", "--bad-checksum", "50", "--seed", "11", "--gps-silence", "6:10", "--duration", "180",
               "--log-received", QString::fromStdString(received.string())});
    // The port has to be there before the monitor opens it, so the test waits for the simulator's
    // start report and prints its output if none comes.
    ASSERT_TRUE(sim.waitReady()) << sim.output();

    GpsMonitorWindow* monitor = makeMonitor();
    QSignalSpy exited(monitor, &GpsMonitorWindow::exited);
    ASSERT_TRUE(monitor->openMonitor());
    EXPECT_TRUE(monitor->isActive());
    show(monitor);

    // regex_match() must cover the whole line, so a CR or LF left at the end, or two sentences run
    // together, would fail.
    const std::regex sentence(R"(\$[A-Z]{5},[^$\r\n]*\*[0-9A-F]{2})");
    ASSERT_TRUE(waitWithEvents([&] { return monitor->lineList()->count() >= 6; }, 20s));
    // One line per sentence, without its CR LF, a bad checksum shown as well.
    ASSERT_TRUE(waitWithEvents(
        [&] {
            // The pattern is tested first because checksumMatches() needs the star and the digits
            // it guarantees.
            for (const std::string& l : listLines(*monitor))
                if (std::regex_match(l, sentence) && !checksumMatches(l))
                    return true;
            return false;
        },
        20s));
    // "NO DATA" does not fit the pattern, so this check has to come before the wait for the
    // silence.
    for (const std::string& l : listLines(*monitor))
        EXPECT_TRUE(std::regex_match(l, sentence)) << '"' << l << '"';
    saveScreenshot(&owner, "MonitorGPS");

    // More than 7 s without a line.
    ASSERT_TRUE(waitWithEvents(
        [&] {
            // The count is checked first because an empty list has no last item to read. The
            // silence lasts 10 s and the line is due after 7 s, so it appears before the receiver
            // resumes.
            return monitor->lineList()->count() > 0 &&
                   monitor->lineList()->item(monitor->lineList()->count() - 1)->text() == "NO DATA";
        },
        30s));
    // The receiver talks again.
    ASSERT_TRUE(waitWithEvents(
        [&] { return monitor->lineList()->item(monitor->lineList()->count() - 1)->text() != "NO DATA"; }, 30s));

    // Tab while reading cycles "&Pause", "&Send", "E&xit".
    for (int id : {752, 753, 751, 752, 753, 751}) {
        QTest::keyClick(monitor, Qt::Key_Tab);
        EXPECT_TRUE(button(*monitor, id)->isDefault()) << id;
    }

    // Pausing swaps the buttons: "&Go" appears and "&Pause" is hidden.
    QTest::keyClick(monitor, Qt::Key_P);
    EXPECT_FALSE(monitor->buttonState().running());
    EXPECT_TRUE(button(*monitor, 750)->isVisible());
    EXPECT_FALSE(button(*monitor, 751)->isVisible());
    spinEvents(300ms); // lines already on their way
    // Counted only after the lines in transit have arrived; otherwise they would look like reading
    // that went on during the pause.
    const int paused = monitor->lineList()->count();
    spinEvents(3000ms); // three epochs at 1 Hz
    EXPECT_EQ(monitor->lineList()->count(), paused);

    QTest::keyClick(monitor, Qt::Key_G);
    EXPECT_TRUE(monitor->buttonState().running());
    EXPECT_TRUE(waitWithEvents([&] { return monitor->lineList()->count() > paused; }));

    // The checks inside the callback run only if a dialog appears. This flag makes a dialog that
    // never came a failure too.
    auto dialogSeen = std::make_shared<bool>(false);
    // Must be registered before the S key is sent, because that call returns only once the dialog
    // has closed.
    whenModal([dialogSeen](QWidget* d) {
        *dialogSeen = true;
        EXPECT_EQ(d->objectName(), "GetGPSMessage");
        EXPECT_EQ(d->windowTitle(), "Send Message to GPS Receiver");
        EXPECT_EQ(d->findChild<QLabel*>("hint")->text(), "Accept or edit GPS message and click on OK to send");
        EXPECT_EQ(d->findChild<QLineEdit*>("message")->text(), "$PASHS,NME,SAT,A,ON");
        saveScreenshot(d, "GetGPSMessage");
        QTest::keyClick(d, Qt::Key_Return);
    });
    QTest::keyClick(monitor, Qt::Key_S);
    EXPECT_TRUE(*dialogSeen);
    EXPECT_TRUE(monitor->buttonState().running());
    EXPECT_EQ(monitor->buttonState().focusIndex(), 1);
    // The field holds the message without a line end, so the CR LF expected here is added on
    // sending. After the wait, the exact comparison shows that the command went out once and that
    // nothing else was sent.
    EXPECT_TRUE(
        waitWithEvents([&] { return gpsReceived(received).find("$PASHS,NME,SAT,A,ON\r\n") != std::string::npos; }, 15s))
        << gpsReceived(received);
    EXPECT_EQ(gpsReceived(received), "$PASHS,NME,SAT,A,ON\r\n");

    QTest::keyClick(monitor, Qt::Key_X);
    EXPECT_EQ(exited.count(), 1);
    EXPECT_FALSE(monitor->isActive());
    EXPECT_FALSE(monitor->isVisible());

    // The port is free again at once.
    QtSerialPort again;
    std::string report;
    // A result of 1 means the port opened. On failure the callback keeps the title and text of the
    // message for the test output.
    EXPECT_EQ(OpenGpsPort(again, cfg, [&](const std::string& t, const std::string& x) { report = t + ": " + x; }), 1)
        << report;
    again.close();
}

// The port setting counts from zero, which is why 98 is reported as COM99. The callback has to be
// waiting before openMonitor(), which blocks in the message box until Return closes it.
TEST_F(GpsMonitorWindowTest, APortThatCannotBeOpenedKeepsTheMonitorClosed)
{
    cfg.gpsPort = 98; // COM99: no such device
    GpsMonitorWindow* monitor = makeMonitor();
    auto seen = std::make_shared<QString>();
    whenModal([seen](QWidget* m) {
        *seen = m->windowTitle() + "|" + m->findChild<QLabel*>()->text();
        QTest::keyClick(m, Qt::Key_Return);
    });
    EXPECT_FALSE(monitor->openMonitor());
    EXPECT_EQ(*seen, "Serial Port|Port COM99 does not exists");
    EXPECT_FALSE(monitor->isActive());
}

// With GPS off, openMonitor() succeeds without a simulator running, and the keys still switch
// between reading and paused.
TEST_F(GpsMonitorWindowTest, WithGpsDisabledTheMonitorOpensWithoutAPort)
{
    cfg.gpsInput = 0;
    GpsMonitorWindow* monitor = makeMonitor();
    QSignalSpy exited(monitor, &GpsMonitorWindow::exited);
    ASSERT_TRUE(monitor->openMonitor());
    show(monitor);
    QTest::keyClick(monitor, Qt::Key_P);
    // Go makes the monitor read again with "&Pause" focused, which the Return below relies on.
    QTest::keyClick(monitor, Qt::Key_G);
    // Enter on the focused button: "&Pause" while reading.
    QTest::keyClick(monitor, Qt::Key_Return);
    EXPECT_FALSE(monitor->buttonState().running());
    // "&Go" is the first button while paused, so Left wraps round to the last one.
    QTest::keyClick(monitor, Qt::Key_Left); // from "&Go" back to "E&xit"
    QTest::keyClick(monitor, Qt::Key_Return);
    EXPECT_EQ(exited.count(), 1);
    // Without a port there are no sentences, and no "NO DATA" line either.
    EXPECT_EQ(monitor->lineList()->count(), 0);
}

} // namespace
