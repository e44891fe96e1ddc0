// The data-file steps of the File command as the run control sees them: one
// interface, so a run can be driven with scripted results, and so the run
// control does not need the pickers, the settings file or the map itself.
// Every step shows its own messages.
#pragma once

namespace z31 {

class DataFile;

class RunFiles {
public:
    virtual ~RunFiles() = default;

    // Create Data File: -1 no file (cancelled, not ours, not creatable), 0 a new
    // file is open at its end with its first records written, 1 an existing
    // file of ours is open for the append check.
    virtual int createDataFile(DataFile& file) = 0;

    // The append check of an existing file: true when it may be continued. On
    // a refusal the message has been shown and the file closed untouched.
    virtual bool checkAppend(DataFile& file) = 0;

    // After a pass: the appended header, a line header and a time mark, on
    // disk, with the file open again at its end. False: reported and closed.
    virtual bool startAppendedPart(DataFile& file) = 0;

    // With GPS input: count the positions already in the file and draw them
    // on the map. False when the file does not fit the map (reported); the run
    // control then closes the file.
    virtual bool replayAppendedFile(DataFile& file) = 0;
};

} // namespace z31
