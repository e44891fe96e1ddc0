#include "platform/qt/QtPortFactory.h"

#include "platform/WinSerialPort.h"
#include "platform/qt/QtSerialPort.h"

namespace z31 {

std::unique_ptr<SerialPort> makeSystemSerialPort()
{
#ifdef _WIN32
    return std::make_unique<WinSerialPort>();
#else
    return std::make_unique<QtSerialPort>();
#endif
}

// Both ports are of one kind: the line settings differ, and the run passes
// them when it opens each port.
std::unique_ptr<SerialPort> QtPortFactory::createInstrumentPort() { return makeSystemSerialPort(); }

std::unique_ptr<SerialPort> QtPortFactory::createGpsPort() { return makeSystemSerialPort(); }

} // namespace z31
