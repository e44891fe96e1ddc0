// z31 ports: which serial devices this machine has and which COM names lead to
// them, and the linking of a COM name to a device.
#include "Commands.h"
#include "PortLinks.h"

#include "platform/Paths.h"

#include <QSerialPortInfo>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace fs = std::filesystem;

namespace z31::tool {

namespace {

// The stream also decides the exit code: help that was asked for goes to stdout and gives 0, a
// wrong command line goes to stderr and gives 2.
int usage(FILE* out)
{
    std::fprintf(out,
                 "usage: z31 ports\n"
                 "       z31 ports link COMn DEVICE\n"
                 "       z31 ports unlink COMn\n\n"
                 "Lists the serial ports of this machine (name, device, description,\n"
                 "manufacturer, USB ids, serial number) with the COM names linked to each,\n"
                 "then the COM links of the ports folder that lead to no listed port.\n\n"
                 "  link COMn DEVICE   make COMn (COM1 to COM99) name DEVICE, such as\n"
                 "                     /dev/ttyUSB0 or ttyUSB0. A USB adapter is linked by its\n"
                 "                     /dev/serial/by-id/ name, which stays the same when it\n"
                 "                     comes back as another ttyUSBn. An existing COMn link is\n"
                 "                     replaced.\n"
                 "  unlink COMn        remove the link COMn\n"
                 "  --help             show this help\n\n"
                 "The ports folder is 'ports' in the program data folder (ZANDOR31_HOME\n"
                 "replaces the data folder). A COM name without a link opens /dev/ttyS<n-1>.\n");
    return out == stdout ? 0 : 2;
}

// The COM number of a command-line word, or 0 after saying why it is none.
int comArgument(const char* text)
{
    // 0 can stand for failure because COM numbers start at 1. The message is printed here, so
    // callers just return 2.
    const int com = ports::comNumber(text);
    if (!com)
        std::fprintf(stderr, "z31 ports: '%s' is not a port name; COM1 to COM99 are (in capitals)\n", text);
    return com;
}

// Copies the Qt data into the plain struct that formatDeviceRow takes. The ids are set only when
// Qt has them; otherwise a missing id would be listed as 0000.
ports::SerialDevice fromInfo(const QSerialPortInfo& info)
{
    ports::SerialDevice d;
    d.portName = info.portName().toStdString();
    d.systemLocation = info.systemLocation().toStdString();
    d.description = info.description().toStdString();
    d.manufacturer = info.manufacturer().toStdString();
    d.serialNumber = info.serialNumber().toStdString();
    if (info.hasVendorIdentifier())
        d.vendorId = info.vendorIdentifier();
    if (info.hasProductIdentifier())
        d.productId = info.productIdentifier();
    return d;
}

int list()
{
    const fs::path folder = Paths::portsFolder();
    // Read once and used twice: for the COM names in each device row, and for the links left over
    // at the end.
    const std::vector<ports::PortLink> links = ports::readPortLinks(folder);
    std::vector<fs::path> listed;

    std::printf("Ports folder: %s\n", folder.string().c_str());
    const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
    std::printf("Serial ports:\n");
    if (infos.isEmpty())
        std::printf("  none found\n");
    for (const QSerialPortInfo& info : infos) {
        const ports::SerialDevice device = fromInfo(info);
        std::error_code ec;
        // The links are compared by resolved device, so the location is resolved as well: if COM4
        // leads through a by-id name to /dev/ttyUSB0, both sides become /dev/ttyUSB0. When
        // resolving fails, the location is kept as given and the port still gets its row.
        fs::path real = fs::canonical(device.systemLocation, ec);
        if (ec)
            real = device.systemLocation;
        listed.push_back(real);
        std::printf("  %s\n", ports::formatDeviceRow(device, ports::linksTo(real, links)).c_str());
    }

    std::vector<std::string> stray;
    // Catches dangling links and those that reach something other than a listed port. They are
    // gathered first so that the heading appears only when there is one to show.
    for (const ports::PortLink& l : links)
        if (l.device.empty() || std::find(listed.begin(), listed.end(), l.device) == listed.end())
            stray.push_back(ports::formatStrayLink(l));
    if (!stray.empty()) {
        std::printf("COM links to no listed port:\n");
        for (const std::string& line : stray)
            std::printf("  %s\n", line.c_str());
    }
    return 0;
}

int link(const char* comText, const char* deviceText)
{
    // Returns 2 for a word that is no COM name and 1 when the name is good but the link could not
    // be made.
    const int com = comArgument(comText);
    if (!com)
        return 2;
    const fs::path device = ports::deviceArgument(deviceText);
    ports::LinkMade made;
    std::string error;
    // The by-id folder is read afresh for each call, so the adapters plugged in now decide the
    // stable name.
    if (!ports::linkComPort(Paths::portsFolder(), com, device, ports::readByIdEntries(), made, error)) {
        std::fprintf(stderr, "z31 ports: %s\n", error.c_str());
        return 1;
    }
    std::printf("COM%d: %s -> %s\n", com, made.link.string().c_str(), made.target.string().c_str());
    // Without a by-id name the link holds the device path itself, and this promise would not be
    // true.
    if (made.byId)
        std::printf(
            "Linked by the stable name of %s, so COM%d stays with the adapter when it comes back as "
            "another device.\n",
            made.device.string().c_str(), com);
    return 0;
}

// portsCommand finds this function before the POSIX one with the same name and parameter, because
// name lookup stops in the inner namespace. Moving either one out could change which is called.
int unlink(const char* comText)
{
    const int com = comArgument(comText);
    if (!com)
        return 2;
    bool removed = false;
    std::string error;
    if (!ports::unlinkComPort(Paths::portsFolder(), com, removed, error)) {
        std::fprintf(stderr, "z31 ports: %s\n", error.c_str());
        return 1;
    }
    // The fallback device counts from zero, so COM4 without a link opens /dev/ttyS3.
    if (removed)
        std::printf("COM%d: link removed; it now opens /dev/ttyS%d\n", com, com - 1);
    else
        std::printf("COM%d has no link; nothing to remove.\n", com);
    return 0;
}

} // namespace

int portsCommand(int argc, char** argv)
{
    // Looked for in every word before anything is done, so "link COM4 ttyUSB0 --help" shows the
    // help and makes no link.
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h"))
            return usage(stdout);
    if (argc == 1)
        return list();
    // argc includes argv[0], so "link COMn DEVICE" makes 4 and "unlink COMn" makes 3. A wrong
    // count prints its own message and falls through to the shared usage text, which returns 2.
    if (!std::strcmp(argv[1], "link")) {
        if (argc == 4)
            return link(argv[2], argv[3]);
        std::fprintf(stderr, "z31 ports link: a COM name and a device are expected\n\n");
    } else if (!std::strcmp(argv[1], "unlink")) {
        if (argc == 3)
            return unlink(argv[2]);
        std::fprintf(stderr, "z31 ports unlink: one COM name is expected\n\n");
    } else {
        std::fprintf(stderr, "z31 ports: unknown command '%s'\n\n", argv[1]);
    }
    return usage(stderr);
}

} // namespace z31::tool
