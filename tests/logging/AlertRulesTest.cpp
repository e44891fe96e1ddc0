// Which clip each event of a run sounds under each combination of audio options.
#include "logging/AlertRules.h"

#include "RecordingAlertPlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace z31;

namespace {

// The case table fills this by position: {1, 0, 1} means ticks and GPS warning on, disconnect
// alarm off. Reordering the fields would silently change what every row tests.
struct Options {
    int audioTicks;
    int disconnectAlarm;
    int gpsAudioWarning;
};

SurveyConfig withOptions(Options o)
{
    // Only the three audio options are set; the rest of the configuration stays as default
    // construction leaves it.
    SurveyConfig c;
    c.audioTicks = o.audioTicks;
    c.disconnectAlarm = o.disconnectAlarm;
    c.gpsAudioWarning = o.gpsAudioWarning;
    return c;
}

struct RuleCase {
    const char* name;
    AlertEvent event;
    Options options;
    const char* clip; // nullptr: silent
};

} // namespace

TEST(AlertRules, EventToClipUnderTheAudioOptions)
{
    // Unrelated options are often set against the deciding one, so a rule that read the wrong
    // field would fail. GPS silence rings with {0, 1, 0} and stays silent with {1, 0, 1}, so it
    // follows the disconnect alarm and not the GPS warning.
    const RuleCase cases[] = {
        {"instrument silent, alarm on", AlertEvent::InstrumentSilent, {1, 1, 1}, "SOUND_RING"},
        {"instrument silent, alarm off", AlertEvent::InstrumentSilent, {1, 0, 1}, nullptr},
        {"GPS silent, alarm on", AlertEvent::GpsSilent, {0, 1, 0}, "SOUND_RING"},
        {"GPS silent, alarm off", AlertEvent::GpsSilent, {1, 0, 1}, nullptr},
        {"Go refused, all off", AlertEvent::GoRefusedMapTooSmall, {0, 0, 0}, "SOUND_RING"},
        {"Go refused, all on", AlertEvent::GoRefusedMapTooSmall, {1, 1, 1}, "SOUND_RING"},
        {"map size, all off", AlertEvent::MapSizeTrackDoesNotFit, {0, 0, 0}, "SOUND_RING"},
        {"map border at Pause, all off", AlertEvent::PauseAfterMapBorder, {0, 0, 0}, "SOUND_RING_2S"},
        {"map border at Pause, all on", AlertEvent::PauseAfterMapBorder, {1, 1, 1}, "SOUND_RING_2S"},
        {"mask failed, warning on", AlertEvent::GpsMaskFailed, {0, 0, 1}, "SOUND_GPSWARNING"},
        {"mask failed, warning off", AlertEvent::GpsMaskFailed, {1, 1, 0}, nullptr},
    };
    for (const auto& c : cases) {
        const SurveyConfig config = withOptions(c.options);
        const auto clip = alertClip(c.event, config);
        // A new player for each row keeps clips of earlier rows out of played().
        test::RecordingAlertPlayer player;
        const bool asked = playAlertFor(player, c.event, config);
        // The null case has to branch off first, because building a std::string from a null
        // pointer is undefined.
        if (c.clip == nullptr) {
            EXPECT_FALSE(clip.has_value()) << c.name;
            EXPECT_FALSE(asked) << c.name;
            EXPECT_TRUE(player.played().empty()) << c.name;
        } else {
            // ASSERT rather than EXPECT, since the next line dereferences the optional. A failure
            // here also ends the test, leaving later rows unchecked.
            ASSERT_TRUE(clip.has_value()) << c.name;
            EXPECT_EQ(*clip, c.clip) << c.name;
            EXPECT_TRUE(asked) << c.name;
            // Comparing the whole list also catches a clip played twice or an extra one.
            EXPECT_EQ(player.played(), std::vector<std::string>{c.clip}) << c.name;
        }
    }
}

TEST(AlertRules, ReadingTicksOnlyWhileLoggingOutsideManual)
{
    struct TickCase {
        int audioTicks, runState, runMode;
        bool active;
    };
    // Run states: -2 Closed, 0 Monitoring, -1 Stand By, 1 Logging; modes 0 Auto, 1 Wheel, 2 Manual.
    const TickCase cases[] = {
        {1, 1, 0, true},  {1, 1, 1, true},   {1, 1, 2, false},  {0, 1, 0, false},  {0, 1, 1, false},
        {1, 0, 0, false}, {1, -1, 0, false}, {1, -1, 1, false}, {1, -2, 0, false},
    };
    // Ticks need all three conditions at once: {1, 1, 1} is active, while changing only the mode
    // to 2, the state to 0 or the option to 0 turns them off.
    for (const auto& c : cases)
        EXPECT_EQ(audioTicksActive(c.audioTicks, static_cast<RunState>(c.runState), static_cast<RunMode>(c.runMode)),
                  c.active)
            << "audioTicks " << c.audioTicks << " runState " << c.runState << " runMode " << c.runMode;
}
