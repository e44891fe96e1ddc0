#include "platform/qt/QtAlertPlayer.h"

#include "platform/WaveClip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QUrl>

#ifdef Z31_HAVE_MULTIMEDIA
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#endif
#ifdef Z31_HAVE_WINMM
#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>
#endif

#include <algorithm>
#include <mutex>

// The resources live in a static library; naming their initializer here keeps
// the linker from dropping them. Outside the namespace, as the macro requires.
static void initSoundResources()
{
    static std::once_flag once;
    std::call_once(once, [] { Q_INIT_RESOURCE(sounds); });
}

namespace z31 {

namespace {

const QString SOUND_FOLDER = QStringLiteral(":/sounds");

#ifdef Z31_HAVE_MULTIMEDIA
// The first look at the audio devices starts the sound server client, which on
// Linux complains once when no server runs (a machine without sound). That
// is an ordinary state for this program, so the complaint is dropped; every
// other message goes to the handler that was installed before.
QtMessageHandler previousHandler = nullptr;

void dropSoundServerComplaint(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QStringLiteral("PulseAudioService:")))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

void probeAudioOutputQuietly()
{
    static std::once_flag once;
    std::call_once(once, [] {
        previousHandler = qInstallMessageHandler(dropSoundServerComplaint);
        (void)QMediaDevices::defaultAudioOutput();
        qInstallMessageHandler(previousHandler);
    });
}
#endif

} // namespace

QtAlertPlayer::QtAlertPlayer(const TickSource& ticks, QObject* parent) : QObject(parent), gate_(ticks)
{
    initSoundResources();
#ifdef Z31_HAVE_MULTIMEDIA
    probeAudioOutputQuietly();
#endif
    const QDir folder(SOUND_FOLDER);
    for (const QString& fileName : folder.entryList({QStringLiteral("*.wav")}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(fileName));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        const auto info = readWaveClipInfo(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        if (!info)
            continue;
        const std::string name = QFileInfo(fileName).completeBaseName().toStdString();
        // The clips end in silence that an output may drop (see make_sounds.py);
        // a clip keeps the output busy only while it is heard.
        gate_.setClipDuration(name, info->audibleMs);
        clipNames_.push_back(name);
#ifdef Z31_HAVE_WINMM
        clipBytes_.emplace_back(name, bytes);
#endif
    }
    createEffectsWhenOutputExists();
}

void QtAlertPlayer::createEffectsWhenOutputExists()
{
#ifdef Z31_HAVE_MULTIMEDIA
    // Without an output device a QSoundEffect complains at every turn, so the
    // clips are loaded once there is one: at start, or at the first clip after
    // a headset was plugged in (that clip itself may still be loading).
    if (!loaded_.empty() || QMediaDevices::defaultAudioOutput().isNull())
        return;
    for (const std::string& name : clipNames_) {
        auto* effect = new QSoundEffect(this);
        effect->setSource(QUrl(QStringLiteral("qrc") + SOUND_FOLDER + QLatin1Char('/') + QString::fromStdString(name) +
                               QStringLiteral(".wav")));
        loaded_.emplace_back(name, effect);
    }
#endif
}

QtAlertPlayer::~QtAlertPlayer()
{
#ifdef Z31_HAVE_WINMM
    // The system reads a clip from our memory while it plays: stop it before
    // the bytes go.
    PlaySoundW(nullptr, nullptr, 0);
#endif
}

void QtAlertPlayer::playAlert(std::string_view name)
{
    if (!gate_.tryStart(name))
        return;
    {
        std::lock_guard lock(pendingMutex_);
        pending_.emplace_back(name);
    }
    // Queued even on the own thread, so the caller never waits for the output.
    // A call still queued when the player is destroyed is dropped with it.
    QMetaObject::invokeMethod(this, "startPending", Qt::QueuedConnection);
}

void QtAlertPlayer::startPending()
{
    // One call may find the clips of several playAlert calls, and the later
    // calls none; each clip is started once, in the order it passed the gate.
    std::vector<std::string> clips;
    {
        std::lock_guard lock(pendingMutex_);
        clips.swap(pending_);
    }
    for (const std::string& clip : clips)
        startOnOwnThread(clip);
}

bool QtAlertPlayer::outputPlaying() const
{
#ifdef Z31_HAVE_MULTIMEDIA
    for (const QSoundEffect* voice : voices_)
        if (voice->isPlaying())
            return true;
#endif
    return false;
}

void QtAlertPlayer::startOnOwnThread([[maybe_unused]] const std::string& name)
{
    createEffectsWhenOutputExists();
#ifdef Z31_HAVE_MULTIMEDIA
    // Each start gets a fresh effect on the loaded clip (the sample is shared,
    // so it is ready at once). Replaying one effect is unreliable: an output
    // can report it playing for a while after the sound is over, and an effect
    // asked to play while it still reports playing stays mute.
    for (const auto& [clip, loaded] : loaded_) {
        if (clip != name)
            continue;
        auto* voice = new QSoundEffect(this);
        connect(voice, &QSoundEffect::playingChanged, this, [this, voice] {
            if (!voice->isPlaying())
                retire(voice);
        });
        connect(voice, &QSoundEffect::statusChanged, this, [this, voice] {
            if (voice->status() == QSoundEffect::Error)
                retire(voice);
        });
        voices_.push_back(voice);
        voice->setSource(loaded->source());
        // The gate keeps clips apart, so older voices still open only drain
        // silence; a few are left to end by themselves.
        while (voices_.size() > MAX_VOICES)
            retire(voices_.front());
        voice->play();
        break;
    }
#endif
#ifdef Z31_HAVE_WINMM
    // The system's own player: asynchronous, from the clip in memory, and
    // (no-stop) never cutting off a clip that still sounds, as the gate
    // already decided. Without an audio device the call fails in silence.
    for (const auto& [clip, bytes] : clipBytes_) {
        if (clip != name)
            continue;
        PlaySoundW(reinterpret_cast<LPCWSTR>(bytes.constData()), nullptr,
                   SND_MEMORY | SND_ASYNC | SND_NOSTOP | SND_NODEFAULT);
        break;
    }
#endif
    handedToOutput_.fetch_add(1);
}

void QtAlertPlayer::retire([[maybe_unused]] QSoundEffect* voice)
{
#ifdef Z31_HAVE_MULTIMEDIA
    const auto it = std::find(voices_.begin(), voices_.end(), voice);
    if (it == voices_.end())
        return;
    voices_.erase(it);
    voice->stop();
    voice->deleteLater();
#endif
}

} // namespace z31
