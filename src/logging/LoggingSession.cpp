#include "logging/LoggingSession.h"

namespace z31 {

namespace {

RunDependencies runDependencies(SessionServices& s, RunData& data, DataFile& file, DataFileSteps& steps,
                                TrackSink& sink, std::function<void()> resetBarTrack)
{
    RunDependencies deps(s.config, data, s.view, s.ports, file, steps, s.alerts, s.post, s.ticks, s.sleep);
    deps.supervisionView = s.supervisionView;
    deps.trackSink = &sink;
    deps.resetBarTrack = std::move(resetBarTrack);
    deps.tempFolder = s.tempFolder;
    return deps;
}

} // namespace

LoggingSession::LoggingSession(SessionServices services)
    : services_(std::move(services)),
      file_(services_.ticks, services_.today),
      steps_(services_.config, services_.settings, services_.picker, services_.view, data_, services_.today,
             services_.ticks),
      map_(services_.config, data_.track),
      renderer_(map_, services_.config, data_.banks),
      recorder_(renderer_, data_.status, file_, [this] { run_.postWriteFailure(); }),
      run_(runDependencies(services_, data_, file_, steps_, recorder_, [this] { renderer_.resetBarTrack(); }))
{
    renderer_.setPainter(services_.painter);
    DataFileSteps::MapHooks hooks;
    hooks.mapArea = [this] { return map_.area(); };
    hooks.stepBusyMarker = services_.stepBusyMarker;
    hooks.replay = services_.replay;
    steps_.setMapHooks(std::move(hooks));
    setMapWindowSize(NOMINAL_MAP_WINDOW_PIXELS, NOMINAL_MAP_WINDOW_PIXELS);
}

LoggingSession::~LoggingSession() { run_.exitLogging(1); }

void LoggingSession::setMapWindowSize(int width, int height)
{
    map_.setWindowSize(width, height);
    map_.rescale();
}

void LoggingSession::prepareMap()
{
    // A new run starts on an empty map; a start still waiting for the
    // instrument's first frame goes on where it is.
    if (!run_.starting() && !data_.status.open()) {
        map_.resetMap(services_.config.gpsInput != 0);
        renderer_.startRun();
    }
}

StartStatus LoggingSession::start()
{
    prepareMap();
    return run_.start();
}

StartStatus LoggingSession::startAndWait()
{
    prepareMap();
    return run_.startAndWait();
}

RunScreen LoggingSession::screen() const
{
    return runScreenFor({data_.status.runState.load(), data_.status.dataFileFailed, services_.config.gpsInput != 0,
                         data_.track.firstFixDone});
}

} // namespace z31
