#include "platform/qt/QtPortFactory.h"

#include "platform/qt/QtSerialPort.h"

namespace z31 {

// Both ports are plain QtSerialPorts: the line settings differ, and the run
// passes them when it opens each port.
std::unique_ptr<SerialPort> QtPortFactory::createInstrumentPort() { return std::make_unique<QtSerialPort>(); }

std::unique_ptr<SerialPort> QtPortFactory::createGpsPort() { return std::make_unique<QtSerialPort>(); }

} // namespace z31
