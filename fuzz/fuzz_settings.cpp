// The settings file as start-up reads it: any bytes, read into the record
// over the defaults, then the values derived from it and what the program
// first makes of them (the settings summary, the setup dialogs' values, the
// instrument drawing). A record read from a file must survive being written
// and read again unchanged.
#include "FuzzSupport.h"

#include "config/InstrumentGeometry.h"
#include "config/SettingsFile.h"
#include "config/SettingsSummary.h"
#include "config/SetupDialogValues.h"

using namespace z31;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::Input in(data, size);
    const SettingsFile file(fuzz::writeScratch("settings", in.rest()));

    SurveyConfig cfg;
    setDefaults(cfg);
    if (!file.read(cfg))
        return 0;
    if (cfg.instrumentEnabled == 0)
        cfg.colourMapView = 0;
    recomputeDerived(cfg);
    initRunValues(cfg);
    (void)settingsSummaryRows(cfg);
    (void)surveySetupValues(cfg);
    (void)systemSetupValues(cfg);
    (void)geometrySetupValues(cfg);
    (void)instrumentGeometryLayout(180, 120, cfg.em31Type, cfg.gpsOffsetX, cfg.gpsOffsetY);

    // What was read is what the next start-up finds after the program saved it.
    const std::string text = settingsFileText(cfg);
    const SettingsFile again(fuzz::writeScratch("settings", text));
    SurveyConfig reread;
    setDefaults(reread);
    if (!again.read(reread))
        fuzz::fail("a saved settings file is not read back");
    if (settingsFileText(reread) != text)
        fuzz::fail("a saved settings file reads back different");
    return 0;
}
