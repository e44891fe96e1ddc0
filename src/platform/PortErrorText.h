// Texts of the report shown when a serial port cannot be opened, and the
// report itself, shared by the instrument and the GPS port opening.
#pragma once

#include "platform/ShowMessage.h"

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

// Shows the report for a failure to open COM<portIndex + 1> under
// PORT_ERROR_TITLE; device is a PortDevice. Nothing is shown without a reporter.
void ReportPortError(const ShowMessage& reporter, int systemErrorCode, int portIndex, int device);

} // namespace z31
