// The alert clips played through Qt Multimedia (Linux) or the system's own
// PlaySound (Windows).
//
// The clips are the program's resources under ":/sounds/", named after the
// clip ("SOUND_RING.wav"). Whether a clip may start is decided at once on the
// calling thread by an AlertGate (a clip plays for its audible length from its
// start); the sound is then started on the player's own thread through a
// queued call, so playAlert() never waits for the audio output.
//
// Threads: construct and destroy on a thread with an event loop (the UI
// thread); playAlert() and the counters may be called from any thread.
// Without an audio device nothing is loaded and the clips pass the gate in
// silence; built without Qt Multimedia the player is always silent.
#pragma once

#include "platform/AlertGate.h"
#include "platform/Alerts.h"
#include "platform/Ticks.h"

#include <QByteArray>
#include <QObject>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QSoundEffect;

namespace z31 {

class QtAlertPlayer final : public QObject, public AlertPlayer {
    Q_OBJECT
public:
    explicit QtAlertPlayer(const TickSource& ticks = systemTicks(), QObject* parent = nullptr);
    ~QtAlertPlayer() override;

    void playAlert(std::string_view name) override;

    // The clips found in the resources, with their lengths in ms.
    std::vector<std::string> clipNames() const { return clipNames_; }
    std::optional<Tick> clipDuration(std::string_view name) const { return gate_.clipDuration(name); }

    // Clips started and refused by the no-stop rule.
    AlertGateCounters counters() const { return gate_.counters(); }
    // Clips whose start reached the player's thread.
    std::uint64_t handedToOutput() const { return handedToOutput_.load(); }
    // Own thread only: an output device was found and the clips are loaded on it,
    // and whether one of them is sounding now.
    bool hasAudioOutput() const { return !loaded_.empty(); }
    bool outputPlaying() const;

private:
    // Own thread: starts the clips that passed the gate since the last call.
    Q_INVOKABLE void startPending();
    void createEffectsWhenOutputExists();
    void startOnOwnThread(const std::string& name);
    void retire(QSoundEffect* voice);

    static constexpr std::size_t MAX_VOICES = 4;

    AlertGate gate_;
    std::vector<std::string> clipNames_;
    // Children, own thread only: one loaded effect per clip that keeps its
    // sample ready and is never played, and the effects started from them.
    std::vector<std::pair<std::string, QSoundEffect*>> loaded_;
    std::vector<QSoundEffect*> voices_;
    // Windows: each clip's WAVE bytes, which PlaySound reads while it plays.
    std::vector<std::pair<std::string, QByteArray>> clipBytes_;
    std::atomic<std::uint64_t> handedToOutput_{0};
    // Clips that passed the gate, on their way to the own thread. They cross
    // under this mutex and the queued call carries nothing: the order a queued
    // call gives lies inside Qt, where the thread checker cannot see it.
    std::mutex pendingMutex_;
    std::vector<std::string> pending_;
};

} // namespace z31
