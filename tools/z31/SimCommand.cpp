// z31 sim: plays the EM31-MK2 and the GPS receiver on two pseudo-terminals,
// linked as COM<n> in the ports folder so the program opens them by number.
#include "Commands.h"

#include "SimNmea.h"
#include "SimOptions.h"
#include "SimPty.h"
#include "SimSession.h"
#include "StopSignals.h"

#include "config/SettingsFile.h"
#include "config/SurveyConfig.h"
#include "platform/Paths.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace z31::tool {

namespace {

volatile std::sig_atomic_t stopRequested = 0;

extern "C" void onStopSignal(int) { stopRequested = 1; }

// The current settings, read without ever writing the file (the program may
// be running beside us); the defaults when there is no usable file.
SurveyConfig currentSettings()
{
    SurveyConfig cfg;
    SettingsFile().read(cfg);
    return cfg;
}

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

} // namespace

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

    const SurveyConfig settings = currentSettings();
    // Settings hold port indices, COM numbers less one.
    const int instrumentCom = options.instrumentCom.value_or(settings.instrumentPort + 1);
    const int gpsCom = options.gpsCom.value_or(settings.gpsPort + 1);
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
    sigset_t waitMask;
    sigprocmask(SIG_BLOCK, &stopSignals, &waitMask);
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        if (sigismember(&stopSignals, s))
            sigdelset(&waitMask, s);

    const fs::path folder = Paths::portsFolder();
    PortLink instrumentLink{folder / ("COM" + std::to_string(instrumentCom)), instrument.slavePath()};
    PortLink gpsLink{folder / ("COM" + std::to_string(gpsCom)), gps.slavePath()};
    for (PortLink* l : {&instrumentLink, &gpsLink}) {
        if (!sim::linkPort(l->link, l->target, error)) {
            std::fprintf(stderr, "z31 sim: %s\n", error.c_str());
            return 1;
        }
        l->made = true;
    }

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
    const bool bothGga = settings.nmeaData <= 1 && settings.nmeaData >= 0 && options.gpsKind <= 1;
    if (settings.nmeaData != options.gpsKind && !bothGga)
        std::printf("z31 sim: note: the settings select NMEA data kind %d; --gps-kind %d is sent\n", settings.nmeaData,
                    options.gpsKind);
    // The SLAM pseudo-GGA puts other values in the satellites and HDOP places.
    if (options.gpsKind == 7 && settings.nmeaData == 7 && (settings.pseudoGgaSlam != 0) != options.slam)
        std::printf("z31 sim: note: the settings %s the SLAM fields of the pseudo-GGA; this run sends %s\n",
                    settings.pseudoGgaSlam ? "expect" : "do not expect", options.slam ? "them" : "none");
    if (options.duration)
        std::printf("z31 sim: running for %g s\n", *options.duration);
    else
        std::printf("z31 sim: running until interrupted (Ctrl+C)\n");
    std::fflush(stdout);

    sim::PlugHooks plugHooks;
    plugHooks.unplugged = [&] {
        instrumentLink.made = false;
        sim::unlinkPort(instrumentLink.link, instrumentLink.target);
        std::printf("z31 sim: instrument COM%d unplugged: %s closed, %s removed\n", instrumentCom,
                    instrumentLink.target.c_str(), instrumentLink.link.c_str());
        std::fflush(stdout);
    };
    plugHooks.pluggedIn = [&](const std::string& device) {
        std::string linkError;
        if (!sim::linkPort(instrumentLink.link, device, linkError)) {
            std::fprintf(stderr, "z31 sim: %s\n", linkError.c_str());
            return false;
        }
        instrumentLink.target = device;
        instrumentLink.made = true;
        std::printf("z31 sim: instrument COM%d plugged in again: %s -> %s\n", instrumentCom,
                    instrumentLink.link.c_str(), device.c_str());
        std::fflush(stdout);
        return true;
    };
    sim::SimSession session(options, seed, instrument, gps, std::move(plugHooks));
    if (!session.frameLogOpen()) {
        std::fprintf(stderr, "z31 sim: cannot write %s\n", options.frameLog.c_str());
        return 1;
    }
    if (!session.receivedLogOpen()) {
        std::fprintf(stderr, "z31 sim: cannot write %s\n", options.receivedLog.c_str());
        return 1;
    }
    const sim::SimTotals totals = session.run(stopRequested, &waitMask);

    if (instrumentLink.made)
        sim::unlinkPort(instrumentLink.link, instrumentLink.target);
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
