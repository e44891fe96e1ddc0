// A colour chooser with scripted answers: each call takes the next answer
// (a colour, or nothing for a cancelled chooser; nothing once the script has
// run out), records what it was offered and may edit one custom colour, as an
// operator would.
#pragma once

#include "platform/ColourPicker.h"

#include <deque>
#include <optional>
#include <vector>

namespace z31::test {

class ScriptedColourPicker : public ColourPicker {
public:
    struct Call {
        Colour initial = 0;
        CustomColours custom{};
    };

    std::deque<std::optional<Colour>> answers;
    std::optional<Colour> editFirstCustom; // written into custom[0] at every call
    std::vector<Call> calls;

    std::optional<Colour> chooseColour(Colour initial, CustomColours& custom) override
    {
        calls.push_back({initial, custom});
        if (editFirstCustom)
            custom[0] = *editFirstCustom;
        if (answers.empty())
            return std::nullopt;
        const std::optional<Colour> answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

} // namespace z31::test
