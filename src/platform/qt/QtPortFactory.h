// The run's two serial ports on QtSerialPort, for the window program and
// `z31 log`. Lives beside the Qt ports because the engine may not see Qt.
#pragma once

#include "platform/PortFactory.h"

namespace z31 {

class QtPortFactory final : public PortFactory {
public:
    std::unique_ptr<SerialPort> createInstrumentPort() override;
    std::unique_ptr<SerialPort> createGpsPort() override;
};

} // namespace z31
