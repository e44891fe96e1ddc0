// The window's side of every fix and of a replay: the tile store draws and
// the map window shows it.
#pragma once

#include "logging/FixHandler.h"
#include "logging/ui/LoggingWindow.h"
#include "map/MapReplay.h"
#include "map/ui/MapWindowWidget.h"
#include "map/ui/TileStore.h"

namespace z31 {

class LiveMapPainter final : public ReplayCanvas {
public:
    LiveMapPainter(LoggingWindow& window, TileStore& store) : window_(window), store_(store) {}

    // The map's part of a fix: its drawings, in order.
    void paintFix(const FixDisplay& fix)
    {
        for (const FixDrawing& drawing : fix.drawings) {
            window_.session_->drawReplayOwedTo(drawing, *this);
            store_.paintFix(drawing);
            if (drawing.firstPosition)
                window_.mapFrameDrawn_ = true;
            window_.fixPainted_ = true;
            window_.mapWidget_->update();
        }
    }

    void drawMarks(const TrackMarks& marks) override { store_.drawMarks(marks); }
    void advanceBusyMarker() override
    {
        store_.stepBusyMarker();
        // A replay runs on this thread: show the step now.
        window_.mapWidget_->repaint();
    }

private:
    LoggingWindow& window_;
    TileStore& store_;
};

} // namespace z31
