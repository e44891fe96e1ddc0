// GPS Monitoring from the main menu against the simulated receiver: the monitor
// takes the screen, Exit gives the menu back and frees the port, and closing
// the program while monitoring frees it without asking.
#include "AppTestSupport.h"

#include "../gpsui/GpsUiTestSupport.h"
#include "gps/GpsPortOpening.h"
#include "gps/ui/GpsMonitorWindow.h"
#include "platform/qt/QtSerialPort.h"

#include <QListWidget>
#include <QPushButton>

namespace z31::test {
namespace {

using MainWindowMonitorTest = AppTest;

// True when the GPS port of the settings opens at once (nobody holds it).
bool gpsPortIsFree()
{
    QtSerialPort port;
    std::string error;
    const int rc = OpenGpsPort(port, config(), [&](const std::string&, const std::string& text) { error = text; });
    port.close();
    return rc == 1 && error.empty();
}

TEST_F(MainWindowMonitorTest, MonitorShowsTheStreamAndExitOrClosingFreesThePort)
{
    SimRunner sim;
    sim.start({QStringLiteral("--duration"), QStringLiteral("60")});
    ASSERT_TRUE(sim.waitReady()) << sim.output();

    MainWindow& w = start();
    QTest::keyClick(&w, Qt::Key_O);
    ASSERT_EQ(w.activeWindow(), 2);
    EXPECT_TRUE(w.gpsMonitor()->isVisible());
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(w.button(i)->isVisible());
    QListWidget* list = w.gpsMonitor()->lineList();
    ASSERT_TRUE(waitWithEvents([&] { return list->count() >= 3; })) << list->count();
    EXPECT_TRUE(list->item(0)->text().startsWith(QStringLiteral("$GP")));
    EXPECT_FALSE(gpsPortIsFree()); // the monitor holds it

    QTest::keyClick(w.gpsMonitor(), Qt::Key_X);
    EXPECT_EQ(w.activeWindow(), 0);
    EXPECT_FALSE(w.gpsMonitor()->isVisible());
    EXPECT_TRUE(w.button(5)->isVisible());
    EXPECT_TRUE(gpsPortIsFree());

    // Again, and this time the program is closed while the monitor reads.
    QTest::keyClick(&w, Qt::Key_O);
    ASSERT_EQ(w.activeWindow(), 2);
    ASSERT_TRUE(waitWithEvents([&] { return list->count() >= 5; }));
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(gpsPortIsFree());
}

} // namespace
} // namespace z31::test
