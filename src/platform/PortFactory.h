// Where the run gets its two serial ports. The window program and `z31 log`
// hand out QtSerialPort objects; tests hand out scripted fakes.
#pragma once

#include "platform/SerialPort.h"

#include <memory>

namespace z31 {

class PortFactory {
public:
    virtual ~PortFactory() = default;
    // Each is asked once; the run keeps the port object for the life of the
    // engine and opens and closes it run by run.
    virtual std::unique_ptr<SerialPort> createInstrumentPort() = 0;
    virtual std::unique_ptr<SerialPort> createGpsPort() = 0;
};

} // namespace z31
