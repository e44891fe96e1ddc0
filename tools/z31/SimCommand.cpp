// z31 sim: plays the EM31-MK2 and the GPS receiver on two pseudo-terminals,
// linked as COM<n> in the ports folder so the program opens them by number.
#include "Commands.h"

#include "ScratchFile.h"
#include "SimNmea.h"
#include "SimOptions.h"
#include "SimPty.h"
#include "SimReplay.h"
#include "SimReplayScript.h"
#include "SimSession.h"
#include "SimWrite.h"
#include "StopSignals.h"

#include "config/SettingValues.h"
#include "config/SettingsFile.h"
#include "config/SurveyConfig.h"
#include "datafile/FileNaming.h"
#include "logging/RunStatus.h"
#include "platform/LocalTime.h"
#include "platform/Paths.h"

#include <unistd.h>

#include <chrono>
#include <ctime>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace z31::tool {

namespace {

// volatile sig_atomic_t is the type a signal handler may portably write. The playing loops get it
// as an argument and end when it is set.
volatile std::sig_atomic_t stopRequested = 0;

// Only sets the flag. Removing links and printing are left to normal code, since little may be
// called from within a handler.
extern "C" void onStopSignal(int) { stopRequested = 1; }

// The current settings, read without ever writing the file (the program may
// be running beside us); the defaults when there is no usable file.
SurveyConfig currentSettings()
{
    SurveyConfig cfg;
    SettingsFile().read(cfg);
    return cfg;
}

// The program places readings by the settings' GPS offsets; an antenna put
// elsewhere on purpose is worth a line, so a shifted map is no surprise.
void noteAntennaOffset(const sim::SimOptions& options, const SurveyConfig& cfg)
{
    // Speaks up only when the offset was given on the command line and differs from the settings.
    // Differences under 1e-9 m count as equal, so rounding in the decimals raises no note.
    const sim::AntennaOffset& a = options.antennaOffset;
    if (!options.antennaOffsetGiven ||
        (std::fabs(a.right - cfg.gpsOffsetX) < 1e-9 && std::fabs(a.ahead - cfg.gpsOffsetY) < 1e-9))
        return;
    std::printf("z31 sim: note: the settings' GPS offsets are %g:%g m; this run's antenna is at %g:%g m\n",
                cfg.gpsOffsetX, cfg.gpsOffsetY, a.right, a.ahead);
}

// Owns one COM link and removes it on any return. made is set only after linkPort succeeds, so a
// link this run did not make is left alone; code that removes the link itself clears made first or
// right after, which keeps the destructor from doing it again. Both links are declared after the
// pseudo-terminals in simCommand, so on an early return they go before the devices close.
struct PortLink {
    fs::path link;
    std::string target;
    bool made = false;
    ~PortLink()
    {
        if (made)
            sim::unlinkPort(link, target);
    }
};

// The settings as `z31 log` starts with them, made into the run the simulator
// plays: both devices on, Auto mode, the kind it sends. Each change is noted.
SurveyConfig writeSettings(const sim::SimOptions& options)
{
    // Each note is printed before its value is overwritten, because the text names what the
    // settings held.
    SurveyConfig cfg;
    setDefaults(cfg);
    SettingsFile().read(cfg);
    auto note = [](const std::string& text) { std::printf("z31 sim: note: %s\n", text.c_str()); };
    if (cfg.instrumentEnabled == 0 || cfg.gpsInput == GPS_INPUT_DISABLED)
        note("the settings leave the instrument or the GPS off; this run has both");
    cfg.instrumentEnabled = 1;
    cfg.gpsInput = GPS_INPUT_ENABLED;
    if (cfg.surveyMode != SURVEY_MODE_AUTO)
        note("the settings select " + std::string(runModeName(runModeOf(cfg.surveyMode))) +
             " mode; this run is in Auto mode");
    cfg.surveyMode = SURVEY_MODE_AUTO;
    // Without --gps-kind the kind of the settings stays, and simWrite copies it into the options
    // instead.
    if (options.gpsKindGiven) {
        if (cfg.nmeaData != options.gpsKind)
            note("the settings select NMEA data kind " + std::to_string(cfg.nmeaData) + "; this run has kind " +
                 std::to_string(options.gpsKind));
        cfg.nmeaData = options.gpsKind;
    }
    // The SLAM and unit choices replace those of the settings only when the kind was also chosen
    // on the command line. Otherwise the settings' SLAM field rules, and simWrite hands it to the
    // options.
    if (cfg.nmeaData == NMEA_RTS_PSEUDO_GGA && options.gpsKindGiven) {
        cfg.pseudoGgaSlam = options.slam ? 1 : 0;
        cfg.rtsUnits = options.rtsFeet ? RTS_UNITS_US_SURVEY_FEET : RTS_UNITS_METRES_OR_FEET;
    }
    if (options.dipoleGiven)
        cfg.dipoleMode = options.vertical ? DIPOLE_VERTICAL : DIPOLE_HORIZONTAL;
    noteAntennaOffset(options, cfg);
    // Comes after the last change above, so that the derived values and the run values match the
    // settings the run will use.
    recomputeDerived(cfg);
    initRunValues(cfg);
    return cfg;
}

// Writes a survey data file straight away, with no ports, links or signal handling. options is a
// copy because the kind and the SLAM flag are adjusted to the settings.
int simWrite(sim::SimOptions options)
{
    SurveyConfig cfg = writeSettings(options);
    // From here on the options and the settings name the same kind, whichever of the two it came
    // from.
    options.gpsKind = cfg.nmeaData;
    // The kind may have come from the settings, which can hold one the simulator cannot send.
    if (!sim::findNmeaKind(cfg.nmeaData)) {
        std::fprintf(stderr, "z31 sim: the simulator does not send NMEA data kind %d; choose one with --gps-kind\n",
                     cfg.nmeaData);
        return 2;
    }
    // Kind 7 of the settings: the SLAM fields as the settings expect them.
    if (cfg.nmeaData == NMEA_RTS_PSEUDO_GGA && !options.gpsKindGiven)
        options.slam = cfg.pseudoGgaSlam != 0;

    fs::path path(options.writeFile);
    // "day1" gets the extension the settings call for, while "day1.dat" stays as it is. A name
    // such as "run.2" already counts as having one.
    if (!path.has_extension())
        path += "." + dialogExtension(cfg);
    // symlink_status looks at the name itself, so a link leading nowhere also counts as existing
    // and is not written through.
    std::error_code statError;
    if (fs::exists(fs::symlink_status(path, statError))) {
        std::fprintf(stderr, "z31 sim: %s exists; it is left untouched\n", path.string().c_str());
        return 1;
    }

    sim::SimWriteRun run;
    run.file = path;
    // A seed drawn at random is printed in the closing line, so it can be given again.
    run.seed = options.seed.value_or(std::random_device{}());
    run.today = localTimeNow();
    // The UTC time of day and the UTC date come from this one reading of the clock, so they cannot
    // fall on different sides of midnight.
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const double nowSeconds = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() / 1000.0;
    // The remainder by 86400 is the time of day: 1000000000.25 s leaves 6400.25 s, which is
    // 01:46:40.25 UTC.
    run.utcStartSeconds = std::fmod(nowSeconds, 86400.0);
    const std::time_t now = static_cast<std::time_t>(nowSeconds);
    std::tm utc{};
    // tm counts years from 1900 and months from 0, hence the additions. If the conversion fails,
    // the date fields of run keep their initial values.
    if (gmtime_r(&now, &utc)) {
        run.utcYear = utc.tm_year + 1900;
        run.utcMonth = utc.tm_mon + 1;
        run.utcDay = utc.tm_mday;
    }

    // Create Data File saves the settings; the operator's file is left as it is.
    const ScratchFile scratch(Paths::tempFolder() / ("z31-sim-write-" + std::to_string(::getpid()) + ".INI"));
    // Settings saved during the run go to this scratch name, which holds the process id so that
    // runs side by side do not share it. The file is removed when scratch goes out of scope, on
    // failure as well.
    SettingsFile settings(scratch.path());

    const sim::SimWriteResult r = sim::writeSimulatedRun(options, run, cfg, settings);
    if (!r.written) {
        std::fprintf(stderr, "z31 sim: %s not written: %s\n", path.string().c_str(), r.error.c_str());
        return 1;
    }
    // The data file is already written, so a size that cannot be read is printed as 0 bytes and
    // does not turn the run into a failure.
    std::error_code sizeError;
    const auto size = fs::file_size(path, sizeError);
    const sim::NmeaKind* kind = sim::findNmeaKind(cfg.nmeaData);
    std::printf(
        "z31 sim: wrote %s: %llu bytes, %d readings, %ld GPS epochs (%s at %g Hz, %d positions counted), "
        "%.0f s of survey from %.6f,%.6f; seed %llu\n",
        path.string().c_str(), static_cast<unsigned long long>(sizeError ? 0 : size), r.readings, r.epochs,
        kind ? kind->name : "?", options.gpsRate, r.positions, r.seconds, options.origin.latitude,
        options.origin.longitude, static_cast<unsigned long long>(run.seed));
    // Shown only when the command line shaped the walk. The figures come from the result, so they
    // are those the run really used.
    if (options.area || options.lineSpacing || options.walkSpeed)
        std::printf("z31 sim: the walk: %d lines of %g m, %.2f m apart, at %.2f m/s\n", r.lineCount, r.lineLength,
                    r.lineSpacing, r.speed);
    if (r.positionLimit)
        std::printf(
            "z31 sim: note: the run reached the position limit (%d positions): recording stopped there "
            "without PAUSED, as in the program\n",
            r.positions);
    std::fflush(stdout);
    return 0;
}

// Plays a recorded survey on the linked ports; 1 when a damaged record
// stopped it.
int replay(const sim::SimOptions& options, const sim::ReplayScript& script, sim::SimPty& instrument, sim::SimPty& gps,
           int instrumentCom, int gpsCom, PortLink& instrumentLink, PortLink& gpsLink, const sigset_t& waitMask)
{
    // Without a replay speed the recording plays in its own time. The last item's time is taken as
    // the length, so 600 s recorded at speed 4 is announced as 150 s; an empty script has length
    // 0.
    const double speed = options.replaySpeed.value_or(1.0);
    const double recordedS = script.items.empty() ? 0.0 : script.items.back().ms / 1000.0;
    std::printf("z31 sim: instrument COM%d: %s -> %s\n", instrumentCom, instrumentLink.link.c_str(),
                instrument.slavePath().c_str());
    std::printf("z31 sim: GPS COM%d: %s -> %s\n", gpsCom, gpsLink.link.c_str(), gps.slavePath().c_str());
    std::printf(
        "z31 sim: replaying %s: %ld readings (each frame sent %d times, %ld frames), %ld GPS sentences, "
        "%.1f s recorded, played at speed %g in %.1f s\n",
        options.replayFile.c_str(), script.readingRecords, script.framesPerReading, script.frames, script.sentences,
        recordedS, speed, recordedS / speed);
    if (script.sentences == 0)
        std::printf(
            "z31 sim: note: the file holds no GPS sentences; the instrument is replayed alone and the GPS "
            "port stays silent\n");
    if (script.trailingBytes > 0)
        std::printf("z31 sim: note: the file ends in a partial record (%zu bytes), left out\n", script.trailingBytes);
    // A duration is announced ahead of a hold when both are given, as it limits the run either
    // way.
    if (options.duration)
        std::printf("z31 sim: running for %g s at most\n", *options.duration);
    else if (options.replayHold)
        std::printf("z31 sim: running until Ctrl+C, the ports kept silent after the recording ends\n");
    else
        std::printf("z31 sim: running until the recording ends (Ctrl+C stops it sooner)\n");
    // The playing may last for hours; without the flush, output sent to a pipe or a file would not
    // show the port names until much later.
    std::fflush(stdout);

    // Blocks until the recording ends, the duration is over or a stop is requested.
    const sim::ReplayTotals totals =
        sim::playReplay(script, speed, options.duration, instrument, gps, stopRequested, &waitMask, options.replayHold);
    if (totals.finished && options.replayHold)
        std::printf("z31 sim: the ports were held silent for %.1f s after the recording\n", totals.heldSeconds);

    // Removed here and not left to the destructors, because the next line already reports the
    // links as gone.
    sim::unlinkPort(instrumentLink.link, instrumentLink.target);
    sim::unlinkPort(gpsLink.link, gpsLink.target);
    instrumentLink.made = gpsLink.made = false;
    std::printf(
        "z31 sim: %s after %.1f s: %llu frames, %llu GPS sentences, %llu commands answered, %llu unread "
        "bytes dropped; links removed\n",
        totals.finished ? "replay ended" : "stopped", totals.seconds, static_cast<unsigned long long>(totals.frames),
        static_cast<unsigned long long>(totals.sentences), static_cast<unsigned long long>(totals.commands),
        static_cast<unsigned long long>(totals.droppedBytes));
    std::fflush(stdout);
    // The damage counts only when the playing got as far as the point where the script ends. A run
    // stopped sooner returns 0.
    if (totals.finished && script.damagedRecord) {
        std::fprintf(stderr, "z31 sim: record %ld damaged (%s), replay stopped\n", *script.damagedRecord,
                     script.damage.c_str());
        return 1;
    }
    return 0;
}

} // namespace

// Chooses one of three runs: writing a file, replaying a recording, or live simulation. Writing
// branches off before any port exists; the other two share the port numbers, the pseudo-terminals,
// the signal setup and the links, and part after that.
int simCommand(int argc, char** argv)
{
    sim::SimOptions options;
    std::string error;
    if (!sim::parseSimOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "z31 sim: %s\n(z31 sim --help lists the options)\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(sim::simUsage().c_str(), stdout);
        return 0;
    }
    if (!options.writeFile.empty())
        return simWrite(options);

    // Loaded before any port is made, so a recording that cannot be read fails without a link ever
    // appearing.
    std::optional<sim::ReplayScript> script;
    if (!options.replayFile.empty()) {
        script = sim::loadReplayScript(options.replayFile, error);
        if (!script) {
            std::fprintf(stderr, "z31 sim: %s %s\n", options.replayFile.c_str(), error.c_str());
            return 1;
        }
    }

    const SurveyConfig settings = currentSettings();
    // Settings hold port indices, COM numbers less one.
    const int instrumentCom = options.instrumentCom.value_or(settings.instrumentPort + 1);
    // A stored index of 3 means COM4. A number given on the command line is already a COM number
    // and is used unchanged.
    const int gpsCom = options.gpsCom.value_or(settings.gpsPort + 1);
    // The COM number is the link's name, so equal numbers would need one link to lead to two
    // devices.
    if (instrumentCom == gpsCom) {
        std::fprintf(stderr,
                     "z31 sim: the instrument and the GPS are both on COM%d; choose another with "
                     "--instrument-port or --gps-port\n",
                     gpsCom);
        return 2;
    }

    sim::SimPty instrument;
    sim::SimPty gps;
    if (!instrument.open(error) || !gps.open(error)) {
        std::fprintf(stderr, "z31 sim: cannot make a virtual port: %s\n", error.c_str());
        return 1;
    }

    // Signals are blocked except while the loop waits, so a stop request can
    // never slip in between the flag test and the wait. A hang-up that our
    // starter chose to ignore (nohup) stays ignored.
    const sigset_t stopSignals = installStopSignalHandlers(onStopSignal);
    // Receives the mask that was in force before the block, and is the one the loops wait with.
    sigset_t waitMask;
    sigprocmask(SIG_BLOCK, &stopSignals, &waitMask);
    // The process may have been started with these signals blocked, and the old mask would then
    // keep them out during the wait as well. Only those that got a handler are let in.
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        if (sigismember(&stopSignals, s))
            sigdelset(&waitMask, s);

    const fs::path folder = Paths::portsFolder();
    PortLink instrumentLink{folder / ("COM" + std::to_string(instrumentCom)), instrument.slavePath()};
    PortLink gpsLink{folder / ("COM" + std::to_string(gpsCom)), gps.slavePath()};
    // When the second link fails, the return runs the destructors, and the first link, already
    // marked as made, is removed.
    for (PortLink* l : {&instrumentLink, &gpsLink}) {
        if (!sim::linkPort(l->link, l->target, error)) {
            std::fprintf(stderr, "z31 sim: %s\n", error.c_str());
            return 1;
        }
        l->made = true;
    }

    if (script)
        return replay(options, *script, instrument, gps, instrumentCom, gpsCom, instrumentLink, gpsLink, waitMask);

    // A drawn seed is printed in the line on the devices, so that the same random choices can be
    // asked for again.
    const std::uint64_t seed = options.seed.value_or(std::random_device{}());
    const sim::NmeaKind* kind = sim::findNmeaKind(options.gpsKind);
    std::printf("z31 sim: instrument COM%d: %s -> %s\n", instrumentCom, instrumentLink.link.c_str(),
                instrument.slavePath().c_str());
    std::printf("z31 sim: GPS COM%d: %s -> %s\n", gpsCom, gpsLink.link.c_str(), gps.slavePath().c_str());
    std::string kindName = kind ? kind->name : "?";
    if (options.slam || options.rtsFeet)
        kindName += options.slam && options.rtsFeet ? " (SLAM, feet)" : options.slam ? " (SLAM)" : " (feet)";
    std::printf("z31 sim: EM31-MK2 %s dipole, 10.5 frames/s; GPS %s at %g Hz from %.6f,%.6f; seed %llu\n",
                options.vertical ? "vertical" : "horizontal", kindName.c_str(), options.gpsRate,
                options.origin.latitude, options.origin.longitude, static_cast<unsigned long long>(seed));
    // Kinds 0 and 1 both decode GGA; any other pairing leaves the program deaf.
    const bool bothGga =
        settings.nmeaData <= NMEA_GGA && settings.nmeaData >= NMEA_GGA_GSA && options.gpsKind <= NMEA_GGA;
    // Settings of kind 0 with kind 1 sent raise no note, as both decode GGA; settings of kind 1
    // with a kind above 1 sent do.
    if (settings.nmeaData != options.gpsKind && !bothGga)
        std::printf("z31 sim: note: the settings select NMEA data kind %d; --gps-kind %d is sent\n", settings.nmeaData,
                    options.gpsKind);
    // The SLAM pseudo-GGA puts other values in the satellites and HDOP places.
    if (options.gpsKind == NMEA_RTS_PSEUDO_GGA && settings.nmeaData == NMEA_RTS_PSEUDO_GGA &&
        (settings.pseudoGgaSlam != 0) != options.slam)
        std::printf("z31 sim: note: the settings %s the SLAM fields of the pseudo-GGA; this run sends %s\n",
                    settings.pseudoGgaSlam ? "expect" : "do not expect", options.slam ? "them" : "none");
    noteAntennaOffset(options, settings);
    if (options.lineSpacing || options.walkSpeed) {
        const sim::SimWalker::Pattern walk = sim::chosenPattern({}, options);
        std::printf("z31 sim: the walk: %d lines of %g m, %.2f m apart, at %.2f m/s\n", walk.lineCount, walk.lineLength,
                    walk.lineSpacing, walk.speed);
    }
    if (options.duration)
        std::printf("z31 sim: running for %g s\n", *options.duration);
    else
        std::printf("z31 sim: running until interrupted (Ctrl+C)\n");
    // Puts the port names out before the long wait in run, for a reader behind a pipe.
    std::fflush(stdout);

    // The hooks keep the link in step with the simulated cable. They capture the links and COM
    // number by reference, which holds because those are declared before the session and so
    // outlive it.
    sim::PlugHooks plugHooks;
    plugHooks.unplugged = [&] {
        // From here until pluggedIn succeeds the link is not ours, so neither the end of the run
        // nor the destructor tries to remove it.
        instrumentLink.made = false;
        sim::unlinkPort(instrumentLink.link, instrumentLink.target);
        std::printf("z31 sim: instrument COM%d unplugged: %s closed, %s removed\n", instrumentCom,
                    instrumentLink.target.c_str(), instrumentLink.link.c_str());
        std::fflush(stdout);
    };
    plugHooks.pluggedIn = [&](const std::string& device) {
        std::string linkError;
        // On failure made stays false and the session is told by the return value.
        if (!sim::linkPort(instrumentLink.link, device, linkError)) {
            std::fprintf(stderr, "z31 sim: %s\n", linkError.c_str());
            return false;
        }
        // The device may have another path than before. The target has to follow it, since
        // unlinkPort is given both the link and what it should lead to.
        instrumentLink.target = device;
        instrumentLink.made = true;
        std::printf("z31 sim: instrument COM%d plugged in again: %s -> %s\n", instrumentCom,
                    instrumentLink.link.c_str(), device.c_str());
        std::fflush(stdout);
        return true;
    };
    sim::SimSession session(options, seed, instrument, gps, std::move(plugHooks));
    // The session opens its logs as it is built, and both are checked before the run starts, so a
    // log that cannot be written ends the command before anything is played. The links are already
    // there and are removed by their destructors.
    if (!session.frameLogOpen()) {
        std::fprintf(stderr, "z31 sim: cannot write %s\n", options.frameLog.c_str());
        return 1;
    }
    if (!session.receivedLogOpen()) {
        std::fprintf(stderr, "z31 sim: cannot write %s\n", options.receivedLog.c_str());
        return 1;
    }
    // Signals are let in only through waitMask inside this call, so a stop that arrived during the
    // setup takes effect at the first wait.
    const sim::SimTotals totals = session.run(stopRequested, &waitMask);

    // The run may end while the instrument is unplugged; its link is then already gone and must
    // not be removed again.
    if (instrumentLink.made)
        sim::unlinkPort(instrumentLink.link, instrumentLink.target);
    // Cleared for both, so the destructors do nothing more after the links are removed here, ahead
    // of the line that says so.
    instrumentLink.made = gpsLink.made = false;
    sim::unlinkPort(gpsLink.link, gpsLink.target);
    std::printf(
        "z31 sim: stopped after %.1f s: %llu frames, %llu GPS epochs (%llu sentences, %llu with a bad "
        "checksum), %llu garbage bursts, %llu commands answered, %llu unread bytes dropped; links removed\n",
        totals.seconds, static_cast<unsigned long long>(totals.frames), static_cast<unsigned long long>(totals.epochs),
        static_cast<unsigned long long>(totals.sentences), static_cast<unsigned long long>(totals.badChecksums),
        static_cast<unsigned long long>(totals.garbageBursts), static_cast<unsigned long long>(totals.commands),
        static_cast<unsigned long long>(totals.droppedBytes));
    std::fflush(stdout);
    return 0;
}

} // namespace z31::tool
