/*
 * Turns option words and number texts into values for the command parsers and reports bad input by
 * returning false. splitOption's result goes to optionValue, which takes the attached value or
 * moves the caller's index onto the next word. The number parsers write their output on success
 * alone, so a caller's default survives bad text.
 */
#include "OptionParsing.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace z31::options {

bool parseDouble(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    // strtod sets errno on overflow but does not clear it, so a stale error from an earlier call
    // would reject good text.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || end == text.c_str() || *end != '\0' || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool parseInt(const std::string& text, long long& value)
{
    if (text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != '\0')
        return false;
    value = v;
    return true;
}

OptionWord splitOption(const char* word)
{
    OptionWord w;
    w.name = word ? word : "";
    // "--a=b=c" gives the name "--a" and the value "b=c"; "--a=" gives an empty value with
    // hasValue still set.
    if (const auto eq = w.name.find('='); w.name.rfind("--", 0) == 0 && eq != std::string::npos) {
        w.value = w.name.substr(eq + 1);
        w.name = w.name.substr(0, eq);
        w.hasValue = true;
    }
    return w;
}

bool surveyFileWord(const std::string& name, std::string& file, std::string& error)
{
    if (name.size() > 1 && name[0] == '-')
        return error = "unknown option " + name, false;
    if (!file.empty())
        return error = "one survey file only (" + name + ")", false;
    file = name;
    return true;
}

bool optionValue(const OptionWord& word, int argc, char** argv, int& i, std::string& out, std::string& error)
{
    if (word.hasValue) {
        out = word.value;
        return true;
    }
    if (i + 1 >= argc || !argv[i + 1]) {
        error = word.name + " needs a value";
        return false;
    }
    out = argv[++i];
    return true;
}

std::string expectedError(const std::string& name, const std::string& expected, const std::string& text)
{
    return name + ": " + expected + " is expected, not '" + text + "'";
}

bool parseComNumber(const std::string& text, int& com)
{
    long long n = 0;
    if (!parseInt(text, n) || n < 1 || n > 99)
        return false;
    com = static_cast<int>(n);
    return true;
}

} // namespace z31::options
