// The run's two serial ports for the window program and `z31 log`: QtSerialPort,
// or on Windows the port on the system's own calls (WinSerialPort says why).
// Lives beside the Qt ports because the engine may not see Qt.
#pragma once

#include "platform/PortFactory.h"

namespace z31 {

// One serial port of this system's kind, closed.
std::unique_ptr<SerialPort> makeSystemSerialPort();

class QtPortFactory final : public PortFactory {
public:
    std::unique_ptr<SerialPort> createInstrumentPort() override;
    std::unique_ptr<SerialPort> createGpsPort() override;
};

} // namespace z31
