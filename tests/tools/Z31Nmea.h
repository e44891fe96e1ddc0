// Runs the built `z31 nmea` and splits what it prints: the CSV rows of the
// position sentences and the "# name: count" summary. Shared by the tool's tests.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace z31::test {

struct NmeaRun {
    int exitCode = -1; // -1: crashed or did not finish
    std::string output;
    std::string errors;
    std::vector<std::string> header; // names of the CSV columns
    // Every row: a position sentence accepted or rejected, by column name.
    std::vector<std::map<std::string, std::string>> rows;
    // The rows of the positions handed on, with their decoded columns.
    std::vector<std::map<std::string, std::string>> positions;
    std::map<std::string, std::uint64_t> counts; // summary lines by name

    std::uint64_t count(const std::string& name) const
    {
        const auto it = counts.find(name);
        return it == counts.end() ? UINT64_MAX : it->second;
    }
};

// Splits one CSV line; fields in double quotes may hold commas and doubled quotes.
inline std::vector<std::string> splitCsv(const std::string& line)
{
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// Fills header, rows, positions and counts from run.output.
inline void parseNmeaOutput(NmeaRun& run)
{
    std::istringstream lines(run.output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("# ", 0) == 0) {
            const std::size_t colon = line.rfind(": ");
            if (colon != std::string::npos && colon > 2 && line.find("z31 nmea") == std::string::npos)
                run.counts[line.substr(2, colon - 2)] = std::stoull(line.substr(colon + 2));
        } else if (run.header.empty()) {
            run.header = splitCsv(line);
        } else {
            const std::vector<std::string> fields = splitCsv(line);
            std::map<std::string, std::string> row;
            for (std::size_t i = 0; i < fields.size() && i < run.header.size(); ++i)
                row[run.header[i]] = fields[i];
            const auto status = row.find("status");
            const auto reason = row.find("reason");
            if (status != row.end() && status->second == "accepted" && reason != row.end() &&
                reason->second == "handed on")
                run.positions.push_back(row);
            run.rows.push_back(std::move(row));
        }
    }
}

// `z31 nmea ARGS`, with `input` on standard input, in a settings-free home so
// the defaults apply. Gives up after `timeoutMs`.
inline NmeaRun runNmea(const QStringList& args, const std::filesystem::path& home, const QByteArray& input = {},
                       int timeoutMs = 60000)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZANDOR31_HOME", QString::fromStdString(home.string()));
    process.setProcessEnvironment(env);
    process.start(Z31_TOOL, QStringList{"nmea"} + args);
    NmeaRun run;
    if (!process.waitForStarted(10000))
        return run;
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
        return run;
    }
    run.output = process.readAllStandardOutput().toStdString();
    run.errors = process.readAllStandardError().toStdString();
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    parseNmeaOutput(run);
    return run;
}

} // namespace z31::test
