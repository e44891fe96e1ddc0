// The button sets of the program's message dialogs, shared by the engine's
// view interfaces and the dialogs that show them.
#pragma once

namespace z31 {

enum class MessageButtons {
    Ok,       // "OK" -> 1
    OkCancel, // "Cancel", "OK" -> 1 OK, 0 Cancel
    YesNo,    // "No", "Yes" -> 1 Yes, 0 No
};

} // namespace z31
