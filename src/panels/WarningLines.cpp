#include "panels/WarningLines.h"

#include <optional>

namespace z31 {

namespace {

constexpr std::string_view JOIN = "; ";

// The texts packed in order, a new line when the next would not fit; none
// when one alone is too wide or more lines than allowed are needed.
std::optional<std::vector<std::string>> pack(const std::vector<const std::string*>& texts, int width, int lines,
                                             const PanelTextMeasure& measure, PanelFont font)
{
    std::vector<std::string> out;
    for (const std::string* t : texts) {
        if (measure(*t, font) > width)
            return std::nullopt;
        if (!out.empty()) {
            const std::string joined = out.back() + std::string(JOIN) + *t;
            if (measure(joined, font) <= width) {
                out.back() = joined;
                continue;
            }
        }
        out.push_back(*t);
        if (static_cast<int>(out.size()) > lines)
            return std::nullopt;
    }
    return out;
}

} // namespace

std::vector<std::string> fitWarningLines(const std::vector<WarningTexts>& causes, int width, int lines,
                                         const PanelTextMeasure& measure, PanelFont font)
{
    if (causes.empty() || lines <= 0)
        return {};
    for (std::string WarningTexts::*form : {&WarningTexts::full, &WarningTexts::brief, &WarningTexts::tag}) {
        std::vector<const std::string*> texts;
        for (const WarningTexts& c : causes)
            texts.push_back(&(c.*form));
        if (std::optional<std::vector<std::string>> fitted = pack(texts, width, lines, measure, font))
            return *fitted;
    }
    // Not even the tags fit: one tag a line, the last line holding the rest.
    std::vector<std::string> out;
    for (const WarningTexts& c : causes) {
        if (static_cast<int>(out.size()) < lines)
            out.push_back(c.tag);
        else
            out.back() += std::string(JOIN) + c.tag;
    }
    return out;
}

} // namespace z31
