// Reads the file of `z31 sim --log-received`: one line per chunk a simulated
// device was sent, "EM31 <bytes>" or "GPS <bytes>", with \\, \r, \n and \xHH
// escapes.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace z31::testing {

// The bytes of all lines of `device` ("EM31" or "GPS"), unescaped and joined.
inline std::string receivedBy(const std::filesystem::path& log, const std::string& device)
{
    std::ifstream in(log, std::ios::binary);
    std::string line;
    std::string bytes;
    const std::string prefix = device + " ";
    while (std::getline(in, line)) {
        if (line.rfind(prefix, 0) != 0)
            continue;
        for (std::size_t i = prefix.size(); i < line.size(); ++i) {
            if (line[i] != '\\' || i + 1 >= line.size()) {
                bytes += line[i];
                continue;
            }
            const char e = line[++i];
            if (e == 'r')
                bytes += '\r';
            else if (e == 'n')
                bytes += '\n';
            else if (e == 'x' && i + 2 < line.size()) {
                bytes += static_cast<char>(std::stoi(line.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else
                bytes += e;
        }
    }
    return bytes;
}

} // namespace z31::testing
