/*
 * Turns a survey or point file into marks on the map and keeps what is needed to draw it again.
 * readBackgroundSource picks the file type and converts the stream. load writes the converted
 * records to a temporary file, reads them back and draws what came back; only then does the slot
 * join list_. redraw works from the slots and their temporary files, without the source. Removing
 * slots or destroying the object also removes the files they name.
 */
#include "map/BackgroundFiles.h"

#include "map/BackgroundLoad.h"
#include "map/BackgroundPoints.h"
#include "platform/Paths.h"

#include <fstream>
#include <sstream>

namespace z31 {

namespace {

std::optional<std::string> readWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream bytes;
    // For an empty file this sets the fail state on `bytes` alone and the result is an empty
    // string; nullopt means the file could not be opened.
    bytes << in.rdbuf();
    return bytes.str();
}

void removeQuietly(const std::filesystem::path& path)
{
    // The error_code overload keeps a failed deletion from throwing, which matters because the
    // destructor gets here through clear().
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

} // namespace

BackgroundLoadValues backgroundLoadValues(const SurveyConfig& config)
{
    // Filled by position: the order must match the fields of BackgroundLoadValues, and since all
    // seven are ints a swapped pair would still compile.
    return {config.backgroundFileType,      config.backgroundDisplay,        config.backgroundCoordinates,
            config.backgroundEastingColumn, config.backgroundNorthingColumn, config.backgroundDelimiter,
            config.backgroundLabelsColumn};
}

void applyBackgroundLoadValues(SurveyConfig& config, const BackgroundLoadValues& values)
{
    config.backgroundFileType = values.fileType;
    config.backgroundDisplay = values.display;
    config.backgroundCoordinates = values.coordinates;
    config.backgroundEastingColumn = values.eastingColumn;
    config.backgroundNorthingColumn = values.northingColumn;
    config.backgroundDelimiter = values.delimiter;
    config.backgroundLabelsColumn = values.labelsColumn;
}

int backgroundFileTypeOf(const SurveyConfig& config)
{
    switch (config.backgroundFileType) {
    case BACKGROUND_FILE_SURVEY: return BACKGROUND_FILE_SURVEY;
    case BACKGROUND_FILE_COLUMNS_WITH_LABELS: return BACKGROUND_FILE_COLUMNS_WITH_LABELS;
    default: return BACKGROUND_FILE_COLUMNS;
    }
}

BackgroundSource readBackgroundSource(const std::filesystem::path& source, BackgroundTypeRule rule,
                                      const SurveyConfig& config)
{
    BackgroundSource out;
    std::ifstream in(source, std::ios::binary);
    if (rule == BackgroundTypeRule::Settings) {
        out.fileType = backgroundFileTypeOf(config);
        if (out.fileType == BACKGROUND_FILE_SURVEY) {
            out.family = detectDataFileFamily(in);
            if (!out.family.recognised()) {
                out.refusal = BackgroundRefusal::NotSupported;
                return out;
            }
        }
        // A file that cannot be opened converts to no points, which the drawing reports.
        if (in)
            out.conversion = convertBackgroundFile(in, out.fileType, out.family, config);
        return out;
    }
    if (!in) {
        out.refusal = BackgroundRefusal::Unreadable;
        return out;
    }
    out.family = detectDataFileFamily(in);
    // Tested first, so a data file with overlong records is refused outright and cannot drop into
    // the ASCII branch below.
    if (out.family.refusal == DataFileRefusal::RecordTooLong) {
        out.refusal = BackgroundRefusal::RecordTooLong;
        return out;
    }
    if (out.family.recognised()) {
        out.fileType = BACKGROUND_FILE_SURVEY;
    } else {
        // Detection has moved the stream and may have run into its end. The ASCII reader needs the
        // start, and seekg does nothing while a fail state is set, so clear() comes first.
        in.clear();
        in.seekg(0);
        out.fileType = config.backgroundFileType == BACKGROUND_FILE_COLUMNS_WITH_LABELS
                           ? BACKGROUND_FILE_COLUMNS_WITH_LABELS
                           : BACKGROUND_FILE_COLUMNS;
    }
    out.conversion = convertBackgroundFile(in, out.fileType, out.family, config);
    if (out.conversion.count() == 0)
        out.refusal = BackgroundRefusal::NoPoints;
    return out;
}

OpenFileRequest backgroundOpenRequest(const SurveyConfig& config)
{
    OpenFileRequest request;
    request.initialFolder = config.backgroundFolder;
    if (backgroundFileTypeOf(config) == BACKGROUND_FILE_SURVEY) {
        request.filterName = "Zandor, Vennard, Corvel)";
        request.filterPattern = "*.T31;*.GXY";
    } else {
        request.filterName = "ASCII Files (*.ASC,*.TXT,*.DAT,*.XYZ)";
        request.filterPattern = "*.TXT;*.ASC;*.DAT;*.XYZ";
    }
    return request;
}

BackgroundFiles::BackgroundFiles(std::filesystem::path tempFolder) : tempFolder_(std::move(tempFolder)) {}

BackgroundFiles::~BackgroundFiles() { clear(); }

BackgroundLoadOutcome BackgroundFiles::load(const std::filesystem::path& source, const SurveyConfig& config,
                                            MapView& map, const BackgroundLabelMeasure& measure)
{
    BackgroundLoadOutcome out;
    BackgroundSource read = readBackgroundSource(source, BackgroundTypeRule::Settings, config);
    if (read.refusal == BackgroundRefusal::NotSupported) {
        out.messages.push_back({"FILE ERROR", "Format not supported"});
        return out;
    }
    BackgroundSlot slot;
    slot.displayName = Paths::toText(source.filename());
    // count() is the index of the next free slot: with two files loaded, LINE12.TXT becomes
    // LINE12TXT.$02.
    slot.tempName = backgroundTempName(slot.displayName, list_.count());
    slot.style = config.backgroundDisplay;
    slot.fileType = read.fileType;
    out.folder = Paths::toText(source.parent_path()) + static_cast<char>(std::filesystem::path::preferred_separator);

    if (const std::optional<std::string> notice = backgroundConversionNotice(read.conversion))
        out.messages.push_back({"WARNING", *notice});
    const std::filesystem::path temp = tempPath(slot);
    {
        // Binary mode keeps each line feed a single byte, which the 38-byte records rely on. The
        // enclosing block closes the stream, so the buffered bytes are written out before
        // readWholeFile opens the same path.
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file << backgroundFileBytes(read.conversion.records);
    }
    out.extent = backgroundExtentOnMap(map, read.conversion.records, read.fileType != BACKGROUND_FILE_SURVEY);

    // The first drawing reads the temporary file back, as every redraw does.
    const std::optional<std::string> bytes = readWholeFile(temp);
    const BackgroundFileRead back = bytes ? readBackgroundRecords(*bytes) : BackgroundFileRead{{}, true};
    // The counts are compared because `damaged` misses a loss at a record boundary: if 9 of 10
    // records reached the disk, the 342 bytes parse without an error and only 9 against 10 shows
    // it. Records that backgroundFileBytes left out are caught the same way.
    if (!bytes || back.damaged || back.records.size() != read.conversion.records.size()) {
        out.messages.push_back(backgroundReadFailedMessage(slot.displayName));
        removeQuietly(temp);
        return out;
    }
    // Uses the records read back, whose coordinates are rounded to three decimals, so this pass
    // and later redraws start from equal numbers.
    BackgroundDrawing drawing =
        drawBackgroundFile(map, back.records, slot.style, slot.fileType, BackgroundPass::First, measure);
    if (drawing.message)
        out.messages.push_back(*drawing.message);
    if (!drawing.drawn) {
        // The slot is not in list_ yet, so clear() would not find this file; it has to be deleted
        // here.
        removeQuietly(temp);
        return out;
    }
    out.marks = std::move(drawing.marks);
    list_.add(std::move(slot));
    return out;
}

BackgroundMarks BackgroundFiles::redraw(MapView& map, const BackgroundLabelMeasure& measure) const
{
    BackgroundMarks marks;
    for (int i = 0; i < list_.count(); ++i) {
        const BackgroundSlot& slot = list_.slot(i);
        // A file that cannot be opened is skipped but keeps its slot, so the next redraw tries it
        // again. One that is damaged part way is drawn up to the damage, since only `records` is
        // used.
        const std::optional<std::string> bytes = readWholeFile(tempPath(slot));
        if (!bytes)
            continue;
        // The style and type the file was loaded with, not today's settings.
        marks.append(drawBackgroundFile(map, readBackgroundRecords(*bytes).records, slot.style, slot.fileType,
                                        BackgroundPass::Redraw, measure)
                         .marks);
    }
    return marks;
}

void BackgroundFiles::remove(const std::vector<bool>& ticked)
{
    for (const BackgroundSlot& gone : list_.remove(ticked))
        removeQuietly(tempPath(gone));
}

void BackgroundFiles::clear()
{
    for (const BackgroundSlot& gone : list_.clear())
        removeQuietly(tempPath(gone));
}

} // namespace z31
