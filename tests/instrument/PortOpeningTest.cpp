/*
 * Checks how the instrument and GPS ports are opened from the survey configuration. Each opener
 * turns a zero-based index into a COM name, fills in the line settings, opens the port and returns
 * 1, or returns 0 on failure. The instrument line is fixed, reports failures on request and is not
 * purged; the GPS line comes from list indexes, reports without being asked and is purged once
 * after opening. The fake port records what it was opened with, and the report list keeps each
 * title and text.
 */
#include "instrument/PortOpening.h"

#include "config/SurveyConfig.h"
#include "platform/PortNames.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace z31;

namespace {

// A port that exists only under the names it is given, or fails with a set code.
class FakePort final : public SerialPort {
public:
    std::set<std::string> existing;   // described names, e.g. "COM9:"
    int failWith = PORT_OK;           // forced failure code when not PORT_OK

    int openedIndex = -1;
    SerialLineSettings opened;
    int purges = 0;
    int purgesWhileOpen = 0;

    int open(int comIndex, const SerialLineSettings& settings) override
    {
        // The forced code wins even when the name exists. Both failure paths return before
        // anything is recorded, so on a new port openedIndex stays -1 and the port stays closed.
        if (failWith != PORT_OK)
            return failWith;
        // Names must match portName exactly, with the colon or prefix: index 8 is found under
        // "COM9:" but not under "COM9".
        if (!existing.count(portName(comIndex)))
            return PORT_ERROR_NOT_FOUND;
        openedIndex = comIndex;
        opened = settings;
        open_ = true;
        return PORT_OK;
    }
    bool isOpen() const override { return open_; }
    ReadResult readByte(std::uint8_t&) override { return open_ ? ReadResult::Timeout : ReadResult::Closed; }
    bool write(const void*, std::size_t) override { return open_; }
    void purge() override
    {
        ++purges;
        // Counted apart from purges to show the order: a purge before opening raises purges but
        // not this count.
        purgesWhileOpen += open_ ? 1 : 0;
    }
    void close() override { open_ = false; }

private:
    bool open_ = false;
};

struct Reports {
    std::vector<std::pair<std::string, std::string>> shown;
    ShowMessage reporter()
    {
        // The callback holds a pointer to this object, so the Reports must outlive it and must not
        // be moved meanwhile.
        return [this](const std::string& title, const std::string& text) { shown.emplace_back(title, text); };
    }
};

} // namespace

TEST(PortOpening, InstrumentOpensItsComNameFromTheIndex)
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

TEST(PortOpening, InstrumentLineIsFixed)
{
    FakePort port;
    port.existing = {"COM4:"};
    SurveyConfig config; // instrumentPort 3
    config.gpsBaudIndex = 5; // GPS settings never leak into the instrument line
    config.gpsParityIndex = 2;
    // An empty reporter is accepted here, with reporting switched off and the open succeeding.
    ASSERT_EQ(OpenInstrumentPort(port, config, false, nullptr), 1);
    const SerialLineSettings& s = port.opened;
    EXPECT_EQ(s.baudRate, 9600);
    EXPECT_EQ(s.dataBits, 8);
    EXPECT_EQ(s.parity, Parity::None);
    EXPECT_EQ(s.stopBits, 1);
    EXPECT_TRUE(s.dtr);
    EXPECT_TRUE(s.rts);
    EXPECT_EQ(s.readTimeoutMs, 10);
    // Unlike the GPS port, the instrument port is not purged by its opener.
    EXPECT_EQ(port.purges, 0);
}

TEST(PortOpening, InstrumentReportsOnlyWhenAsked)
{
    SurveyConfig config;
    config.instrumentPort = 3;

    FakePort busy;
    busy.failWith = PORT_ERROR_TIMEOUT;
    Reports quiet;
    // The first call must fail silently and the second, on the same port, with one message; only
    // the flag differs.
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

TEST(PortOpening, MissingGpsPortIsReportedAndStaysClosed)
{
    FakePort port; // no port exists
    SurveyConfig config;
    config.gpsPort = 11;
    Reports reports;
    // Index 11 is COM12, and with no names registered the fake answers PORT_ERROR_NOT_FOUND. There
    // is no flag to silence the GPS opener.
    EXPECT_EQ(OpenGpsPort(port, config, reports.reporter()), 0);
    ASSERT_EQ(reports.shown.size(), 1u);
    EXPECT_EQ(reports.shown[0].first, "Serial Port");
    EXPECT_EQ(reports.shown[0].second, "Port COM12 does not exists");
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(port.purges, 0);
}

TEST(PortOpening, GpsFailuresAlwaysReportWithTheGnssText)
{
    FakePort port;
    port.failWith = PORT_ERROR_TIMEOUT;
    SurveyConfig config; // gpsPort 5
    Reports reports;
    EXPECT_EQ(OpenGpsPort(port, config, reports.reporter()), 0);
    ASSERT_EQ(reports.shown.size(), 1u);
    // The same error code as in the instrument test must name the GNSS/RTS device here. Only the
    // start of the text is compared, up to the words that tell the two apart.
    EXPECT_NE(reports.shown[0].second.find("COM6 - A timeout occurred while waiting for a response from the GNSS/RTS"),
              std::string::npos);
}

TEST(PortOpening, GpsOpenPurgesOnceAfterOpening)
{
    FakePort port;
    port.existing = {"COM6:"};
    SurveyConfig config;
    Reports reports;
    ASSERT_EQ(OpenGpsPort(port, config, reports.reporter()), 1);
    // Together the two counts prove that one purge happened, and that it came after the open.
    EXPECT_EQ(port.purgesWhileOpen, 1);
    EXPECT_EQ(port.purges, 1);
    EXPECT_TRUE(reports.shown.empty());
}

TEST(PortOpening, GpsLineFromTheSettings)
{
    struct Case {
        // The first four columns are the list indexes put into the configuration; the next four
        // are the line values expected from them.
        int baudIndex, dataBitsIndex, parityIndex, stopBitsIndex;
        int baud, dataBits;
        Parity parity;
        int stopBits;
    };
    // The row 1, 1, 1, 1 picks the second entry of each list: 9600 baud, 8 data bits, even parity,
    // 2 stop bits. The last three rows try indexes just past the end, far past it and negative.
    // Data bits then become 8, although index 0 means 7.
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
        SCOPED_TRACE(testing::Message() << "baud index " << c.baudIndex);
        SurveyConfig config;
        config.gpsBaudIndex = c.baudIndex;
        config.gpsDataBitsIndex = c.dataBitsIndex;
        config.gpsParityIndex = c.parityIndex;
        config.gpsStopBitsIndex = c.stopBitsIndex;
        FakePort port;
        port.existing = {"COM6:"};
        ASSERT_EQ(OpenGpsPort(port, config, nullptr), 1);
        const SerialLineSettings& s = port.opened;
        EXPECT_EQ(s.baudRate, c.baud);
        EXPECT_EQ(s.dataBits, c.dataBits);
        EXPECT_EQ(s.parity, c.parity);
        EXPECT_EQ(s.stopBits, c.stopBits);
        // From here on the values are the same for every row, so no index may change them. RTS
        // stays off, whereas the instrument line raises both signals.
        EXPECT_TRUE(s.dtr);
        EXPECT_FALSE(s.rts);
        EXPECT_EQ(s.readTimeoutMs, 50);
        EXPECT_EQ(s.bufferSize, 4096);
    }
}
