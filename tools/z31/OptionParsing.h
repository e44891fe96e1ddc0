// Pieces shared by the option parsers of the z31 commands: whole-text number
// parsing and the "--name value" / "--name=value" forms.
#pragma once

#include <string>

namespace z31::options {

// The whole text as a finite number; false for empty text, trailing
// characters, overflow, NaN or infinity.
bool parseDouble(const std::string& text, double& value);

// The whole text as a decimal integer; false for empty text, trailing
// characters or overflow.
bool parseInt(const std::string& text, long long& value);

// One command-line word. "--name=value" is split at the first '='; every
// other word is all name.
struct OptionWord {
    std::string name;
    std::string value;
    bool hasValue = false;
};
OptionWord splitOption(const char* word);

// The value of the option at argv[i]: its "=value", else the next word (and
// `i` moves past it). False with "<name> needs a value" in `error` when there
// is none.
bool optionValue(const OptionWord& word, int argc, char** argv, int& i, std::string& out, std::string& error);

// A word that matched no option of a command taking one survey file: the
// file, the first time. False with the reason in `error` for an unknown
// option ("unknown option <name>") or a second file.
bool surveyFileWord(const std::string& name, std::string& file, std::string& error);

// "<name>: <expected> is expected, not '<text>'".
std::string expectedError(const std::string& name, const std::string& expected, const std::string& text);

// A COM number 1..99, as "--instrument-port" and "--gps-port" take it.
bool parseComNumber(const std::string& text, int& com);

} // namespace z31::options
