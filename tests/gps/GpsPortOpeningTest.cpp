/*
 * Runs OpenGpsPort against a fake serial port and checks the port name it derives from the
 * settings, the text it reports when opening fails and the line settings it hands to the port. A
 * test prepares a FakePort and a SurveyConfig, makes one call per port, then reads back what the
 * fake and the reporter recorded. A result of 1 goes with an opened port, 0 with a failure that
 * produced exactly one report.
 */
#include "gps/GpsPortOpening.h"

#include "FakePort.h"

#include "config/SurveyConfig.h"

#include <gtest/gtest.h>

#include <string>

using namespace z31;
using z31::testing::FakePort;
using z31::testing::Reports;

TEST(GpsPortOpening, MissingGpsPortIsReportedAndStaysClosed)
{
    FakePort port; // no port exists
    SurveyConfig config;
    // The stored port number counts from zero, so 11 must appear as COM12 in the report.
    config.gpsPort = 11;
    Reports reports;
    EXPECT_EQ(OpenGpsPort(port, config, reports.reporter()), 0);
    ASSERT_EQ(reports.shown.size(), 1u);
    EXPECT_EQ(reports.shown[0].first, "Serial Port");
    EXPECT_EQ(reports.shown[0].second, "Port COM12 does not exists");
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(port.purges, 0);
}

TEST(GpsPortOpening, GpsFailuresAlwaysReportWithTheGnssText)
{
    FakePort port;
    // The fake lists no ports here, yet the injected timeout decides the text. The default index 5
    // gives the COM6 that starts it.
    port.failWith = PORT_ERROR_TIMEOUT;
    SurveyConfig config; // gpsPort 5
    Reports reports;
    EXPECT_EQ(OpenGpsPort(port, config, reports.reporter()), 0);
    ASSERT_EQ(reports.shown.size(), 1u);
    EXPECT_NE(reports.shown[0].second.find("COM6 - A timeout occurred while waiting for a response from the GNSS/RTS"),
              std::string::npos);
}

TEST(GpsPortOpening, GpsOpenPurgesOnceAfterOpening)
{
    FakePort port;
    port.existing = {"COM6:"};
    SurveyConfig config;
    Reports reports;
    ASSERT_EQ(OpenGpsPort(port, config, reports.reporter()), 1);
    // Both counters are needed: a purge made before opening would raise purges but not
    // purgesWhileOpen.
    EXPECT_EQ(port.purgesWhileOpen, 1);
    EXPECT_EQ(port.purges, 1);
    EXPECT_TRUE(reports.shown.empty());
}

TEST(GpsPortOpening, GpsLineFromTheSettings)
{
    struct Case {
        int baudIndex, dataBitsIndex, parityIndex, stopBitsIndex;
        int baud, dataBits;
        Parity parity;
        int stopBits;
    };
    // The last three rows hold indexes outside the lists. Data bits then become 8, although index
    // 0 means 7, so the fallback is not simply entry 0.
    const Case cases[] = {
        {0, 0, 0, 0, 4800, 7, Parity::None, 1},
        {1, 1, 1, 1, 9600, 8, Parity::Even, 2},
        {2, 1, 2, 0, 19200, 8, Parity::Odd, 1},
        {3, 1, 0, 0, 38400, 8, Parity::None, 1},
        {4, 1, 0, 0, 57600, 8, Parity::None, 1},
        {5, 1, 0, 0, 115200, 8, Parity::None, 1},
        // Values outside each list fall back to the first entry's default.
        {7, 2, 3, 2, 4800, 8, Parity::None, 1},
        {6, -1, -1, -1, 4800, 8, Parity::None, 1},
        {-1, 9, 9, 9, 4800, 8, Parity::None, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "baud index " << c.baudIndex);
        SurveyConfig config;
        config.gpsBaudIndex = c.baudIndex;
        config.gpsDataBitsIndex = c.dataBitsIndex;
        config.gpsParityIndex = c.parityIndex;
        config.gpsStopBitsIndex = c.stopBitsIndex;
        FakePort port;
        port.existing = {"COM6:"};
        // A null reporter is accepted on the success path.
        ASSERT_EQ(OpenGpsPort(port, config, nullptr), 1);
        const SerialLineSettings& s = port.opened;
        EXPECT_EQ(s.baudRate, c.baud);
        EXPECT_EQ(s.dataBits, c.dataBits);
        EXPECT_EQ(s.parity, c.parity);
        EXPECT_EQ(s.stopBits, c.stopBits);
        // DTR, RTS, the timeout and the buffer size must come out the same for each row, whatever
        // the four indexes are.
        EXPECT_TRUE(s.dtr);
        EXPECT_FALSE(s.rts);
        EXPECT_EQ(s.readTimeoutMs, 250);
        EXPECT_EQ(s.bufferSize, 4096);
    }
}
