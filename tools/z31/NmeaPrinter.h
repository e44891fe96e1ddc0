// What z31 nmea prints: a header, one CSV row per position sentence (handed
// on and decoded, held back by the 910 ms rule, or rejected and why) and the
// reader's counts. Fed through the reader's hooks, on the reader's thread.
#pragma once

#include "config/SurveyConfig.h"
#include "gps/NmeaReader.h"
#include "gps/PositionDecoder.h"

#include <cstdint>
#include <optional>
#include <string>

namespace z31::tool {

class NmeaPrinter {
public:
    // flushEachRow: a live receiver's rows are shown as they come.
    NmeaPrinter(const SurveyConfig& cfg, bool flushEachRow);

    // The position and DOP handlers and the line observer. The printer must
    // outlive the reader that calls them.
    NmeaReaderHooks hooks();

    // `how` says where the bytes come from and which routing rule applies.
    void printHeader(const std::string& how) const;
    void printSummary(const NmeaReaderStats& stats, std::uint64_t bytes) const;

private:
    void onPosition(std::string sentence);
    void onLine(const NmeaLineReport& report);
    std::string decodedFields(const PositionResult& r) const;

    SurveyConfig cfg_;
    bool flushEachRow_;
    bool slamColumns_;
    PositionDecoder decoder_;
    // The decoded columns of the sentence just handed on; the line observer,
    // called after the handler returns, prints them in its row.
    std::optional<std::string> decoded_;
    std::uint64_t validFixes_ = 0;
    std::uint64_t maskMet_ = 0;
};

} // namespace z31::tool
