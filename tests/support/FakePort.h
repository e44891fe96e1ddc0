// The port and the message sink of the port-opening tests of the instrument
// and of the GPS: a port found only under the COM names it is given (or failing
// with a set code), and the messages shown, in order.
#pragma once

#include "platform/PortNames.h"
#include "platform/SerialPort.h"
#include "platform/ShowMessage.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace z31::testing {

// A port that exists only under the names it is given, or fails with a set code.
class FakePort final : public SerialPort {
public:
    std::set<std::string> existing; // described names, e.g. "COM9:"
    int failWith = PORT_OK;         // forced failure code when not PORT_OK

    int openedIndex = -1;
    SerialLineSettings opened;
    int purges = 0;
    int purgesWhileOpen = 0;

    int open(int comIndex, const SerialLineSettings& settings) override
    {
        if (failWith != PORT_OK)
            return failWith;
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
        return [this](const std::string& title, const std::string& text) { shown.emplace_back(title, text); };
    }
};

} // namespace z31::testing
