/*
 * Checks that opening the instrument port turns a zero-based index into a COM name, applies a line
 * setup that ignores the GPS settings, and returns 1 on success or 0 on failure. The fake port is
 * given either the names that exist or a forced error code, and a report list collects the
 * messages. A failure reaches that list only when the caller's flag asks for it.
 */
#include "instrument/InstrumentPortOpening.h"

#include "FakePort.h"

#include "config/SurveyConfig.h"

#include <gtest/gtest.h>

#include <string>

using namespace z31;
using z31::testing::FakePort;
using z31::testing::Reports;

TEST(InstrumentPortOpening, InstrumentOpensItsComNameFromTheIndex)
{
    struct Case {
        int index;
        const char* name;
    };
    for (const Case c : {Case{8, "COM9:"}, Case{9, "\\\\.\\COM10"}}) {
        FakePort port;
        port.existing = {c.name};
        SurveyConfig config;
        config.instrumentPort = c.index;
        Reports reports;
        EXPECT_EQ(OpenInstrumentPort(port, config, true, reports.reporter()), 1) << c.name;
        EXPECT_EQ(port.openedIndex, c.index);
        EXPECT_TRUE(port.isOpen());
        EXPECT_TRUE(reports.shown.empty());
    }
}

TEST(InstrumentPortOpening, InstrumentLineIsFixed)
{
    FakePort port;
    port.existing = {"COM4:"};
    SurveyConfig config;     // instrumentPort 3
    config.gpsBaudIndex = 5; // GPS settings never leak into the instrument line
    config.gpsParityIndex = 2;
    ASSERT_EQ(OpenInstrumentPort(port, config, false, nullptr), 1);
    const SerialLineSettings& s = port.opened;
    EXPECT_EQ(s.baudRate, 9600);
    EXPECT_EQ(s.dataBits, 8);
    EXPECT_EQ(s.parity, Parity::None);
    EXPECT_EQ(s.stopBits, 1);
    EXPECT_TRUE(s.dtr);
    EXPECT_TRUE(s.rts);
    EXPECT_EQ(s.readTimeoutMs, 250);
    // Opening leaves pending input alone; a caller that needs an empty buffer has to purge it.
    EXPECT_EQ(port.purges, 0);
}

TEST(InstrumentPortOpening, InstrumentReportsOnlyWhenAsked)
{
    SurveyConfig config;
    config.instrumentPort = 3;

    FakePort busy;
    busy.failWith = PORT_ERROR_TIMEOUT;
    Reports quiet;
    // The same failing port serves both calls, so the flag alone decides whether a message
    // appears.
    EXPECT_EQ(OpenInstrumentPort(busy, config, false, quiet.reporter()), 0);
    EXPECT_TRUE(quiet.shown.empty());

    Reports loud;
    EXPECT_EQ(OpenInstrumentPort(busy, config, true, loud.reporter()), 0);
    ASSERT_EQ(loud.shown.size(), 1u);
    EXPECT_EQ(loud.shown[0].first, "Serial Port");
    EXPECT_EQ(loud.shown[0].second,
              "COM4 - A timeout occurred while waiting for a response from the instrument (disconnected or "
              "powered off, port open but the device not streaming, or faulty cabling).");
    EXPECT_FALSE(busy.isOpen());
}
