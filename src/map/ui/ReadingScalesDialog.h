// "Conductivity/Inphase Readings Scales": the minimum and maximum of both
// reading scales. A typed value that keeps its scale ordered is taken at once
// and handed to the preview callback, so the colour bar window shows what the
// scale does while it is edited; OK hands back the four texts (the engine
// repairs an inverted scale when it applies them); Cancel hands back nothing.
#pragma once

#include "map/ReadingScales.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>

class QLineEdit;

namespace z31 {

class ReadingScalesDialog : public QDialog {
    Q_OBJECT
public:
    // Called with the limits as they stand whenever a typed limit is taken.
    using Preview = std::function<void(const ReadingScaleLimits&)>;

    ReadingScalesDialog(QWidget* parent, const ReadingScaleLimits& limits, Preview preview = {});

    ReadingScalesValues values() const;
    // The limits taken while typing (the preview's).
    const ReadingScaleLimits& previewLimits() const { return live_; }

    static std::optional<ReadingScalesValues> ask(QWidget* parent, const ReadingScaleLimits& limits,
                                                  Preview preview = {});

private:
    void edited(int field);

    ReadingScaleLimits live_{};
    std::array<QLineEdit*, 4> edits_{};
    Preview preview_;
};

} // namespace z31
