// Texts of the report shown when a serial port cannot be opened.
#pragma once

#include <string>

namespace z31 {

// Which device was behind the port; selects the timeout text.
enum PortDevice : int {
    PORT_DEVICE_GNSS = 0,
    PORT_DEVICE_INSTRUMENT = 1,
    PORT_DEVICE_TILTMETER = 2,
};

inline constexpr const char* PORT_ERROR_TITLE = "Serial Port";

// The report text for a system error code on COM<portIndex + 1>.
std::string portErrorText(int systemErrorCode, int portIndex, int device);

// The timeout text of the same family for a device without a text of its
// own. The three known devices have their own, so only a device code outside
// 0..2 gets this one.
std::string serialDeviceTimeoutText(int portIndex);

} // namespace z31
