// The GeoPackage writer, through GDAL/OGR when the build found it.
#include "ExportWriters.h"

#ifdef Z31_HAVE_GDAL
#include <gdal.h>
#include <ogr_api.h>
#include <ogr_srs_api.h>

#include <cmath>
#include <mutex>
#endif

namespace z31::tool {

#ifdef Z31_HAVE_GDAL

namespace {

// Features written between two commits: one transaction for a whole survey
// would hold it all in the journal, one per feature is slow.
constexpr long FEATURES_PER_TRANSACTION = 20000;

// GDAL keeps its last message in its own state, so this has to be called right after the failing
// call. An empty message is replaced by a fixed text.
std::string lastGdalError()
{
    const char* text = CPLGetLastErrorMsg();
    return text && *text ? text : "unknown GDAL error";
}

// Must be used in the order open, row, finish. A failed row is remembered instead of reported at
// once, since row returns nothing; later rows are then skipped and finish hands the first failure
// to the caller.
class GeopackageWriter : public RowWriter {
public:
    GeopackageWriter(const ExportLayout& layout) : layout_(layout) {}

    // Cleans up when finish was not reached, for example after a failed open. finish sets the
    // dataset to null, so it is not closed twice.
    ~GeopackageWriter() override
    {
        if (ds_)
            GDALClose(ds_);
        if (srs_)
            OSRRelease(srs_);
    }

    // On failure it may return with the dataset or the reference system already created; the
    // destructor releases them.
    bool open(const std::string& path, std::string& error)
    {
        // Driver registration is global to the process, so it is done once however many writers
        // are opened.
        static std::once_flag registered;
        std::call_once(registered, [] { GDALAllRegister(); });
        GDALDriverH driver = GDALGetDriverByName("GPKG");
        if (!driver) {
            error = "this GDAL has no GeoPackage driver";
            return false;
        }
        // Zero width, height and bands with an unknown pixel type ask GDAL for a dataset without
        // raster, which is how a vector file is created.
        ds_ = GDALCreate(driver, path.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
        if (!ds_) {
            error = "cannot create " + path + ": " + lastGdalError();
            return false;
        }
        // 4326 is WGS 84 in degrees; otherwise the zone decides, such as 32718 for zone 18 south.
        // A zone outside 1 to 60 gives 0, and then, as for local grid places, the layer is created
        // without a reference system.
        const int epsg = layout_.crs == ExportCrs::Geographic ? 4326 : utmEpsg(layout_.zone, layout_.south);
        if (epsg != 0 && !layout_.gridPlaces) {
            srs_ = OSRNewSpatialReference(nullptr);
            if (OSRImportFromEPSG(srs_, epsg) != OGRERR_NONE) {
                error = "GDAL does not know EPSG:" + std::to_string(epsg);
                return false;
            }
            // x is the longitude, y the latitude, whatever the EPSG axis order says.
            OSRSetAxisMappingStrategy(srs_, OAMS_TRADITIONAL_GIS_ORDER);
        }
        layer_ = GDALDatasetCreateLayer(ds_, "readings", srs_, wkbPoint, nullptr);
        if (!layer_) {
            error = "cannot create the layer: " + lastGdalError();
            return false;
        }
        // The names must match those used in row, which finds each field by name. Names and order
        // are also those of the CSV columns.
        addField("time_ms", OFTInteger64);
        addField("line", OFTString);
        addField("station", OFTReal);
        addField("easting", OFTReal);
        addField("northing", OFTReal);
        addField("zone", OFTString);
        addField("latitude", OFTReal);
        addField("longitude", OFTReal);
        if (layout_.conductivity())
            addField("conductivity", OFTReal);
        if (layout_.inphase())
            addField("inphase", OFTReal);
        addField("positioned", OFTInteger, OFSTBoolean);
        addField("dipole", OFTString);
        addField("range", OFTInteger);
        addField("marker", OFTInteger, OFSTBoolean);
        addField("flag", OFTString);
        if (layout_.battery) {
            addField("battery_1", OFTReal);
            addField("battery_2", OFTReal);
        }
        // addField only notes a failure, so one check after the last field covers them all.
        if (!fieldsOk_) {
            error = "cannot create the fields: " + lastGdalError();
            return false;
        }
        GDALDatasetStartTransaction(ds_, FALSE);
        return true;
    }

    // Turns a row into one feature. Fields that are not set stay without a value, which keeps a
    // missing reading apart from a measured zero.
    void row(const ExportRow& r) override
    {
        if ((r.battery && !layout_.battery) || failed_)
            return;
        OGRFeatureH f = OGR_F_Create(OGR_L_GetLayerDefn(layer_));
        if (!r.tickMissing)
            set(f, "time_ms", static_cast<GIntBig>(r.tick));
        set(f, "line", latin1ToUtf8(r.line));
        if (r.station)
            set(f, "station", *r.station);
        // Two degrees of position: a place by line and station or on a local grid has only easting
        // and northing, while zone, latitude and longitude need a GPS place with geographic
        // coordinates.
        const bool placed = r.place != RowPlace::None;
        const bool latLon = r.place == RowPlace::Gps && r.geographic;
        if (placed) {
            set(f, "easting", r.easting);
            set(f, "northing", r.northing);
        }
        if (latLon) {
            set(f, "zone", zoneText(r.zone, r.south));
            set(f, "latitude", r.latitude);
            set(f, "longitude", r.longitude);
        }
        // A battery row carries its two values in the conductivity and inphase members, so they
        // must go to the battery fields and never to the reading fields.
        if (!r.battery) {
            if (layout_.conductivity() && r.conductivityRecorded)
                set(f, "conductivity", r.conductivity);
            if (layout_.inphase())
                set(f, "inphase", r.inphase);
        } else if (layout_.battery) {
            set(f, "battery_1", r.conductivity);
            set(f, "battery_2", r.inphase);
        }
        set(f, "positioned", placed ? 1 : 0);
        if (r.dipole)
            set(f, "dipole", std::string(1, r.dipole));
        set(f, "range", r.range);
        set(f, "marker", r.marker ? 1 : 0);
        if (const std::string flag = rowFlag(r); !flag.empty())
            set(f, "flag", flag);

        const bool geographic = layout_.crs == ExportCrs::Geographic;
        // The point must be in the layer's own system, so the test depends on it. A row without
        // such coordinates is still written, as a feature with no geometry.
        if (geographic ? latLon : placed) {
            OGRGeometryH point = OGR_G_CreateGeometry(wkbPoint);
            if (geographic)
                OGR_G_SetPoint_2D(point, 0, r.longitude, r.latitude);
            else
                OGR_G_SetPoint_2D(point, 0, r.easting, r.northing);
            // The feature takes ownership of the point here, so the point must not be destroyed
            // separately.
            OGR_F_SetGeometryDirectly(f, point);
        }
        if (OGR_L_CreateFeature(layer_, f) != OGRERR_NONE) {
            failed_ = true;
            failure_ = "cannot write a feature: " + lastGdalError();
        } else if (++written_ % FEATURES_PER_TRANSACTION == 0) {
            GDALDatasetCommitTransaction(ds_);
            GDALDatasetStartTransaction(ds_, FALSE);
        }
        // Creating the feature in the layer does not take it over, so it is freed after success
        // and failure alike.
        OGR_F_Destroy(f);
    }

    // Commits the open transaction unless a row has failed. The dataset is closed here and not
    // left to the destructor, because the command renames the file while this object still exists.
    bool finish(std::string& error) override
    {
        if (!failed_ && GDALDatasetCommitTransaction(ds_) != OGRERR_NONE) {
            failed_ = true;
            failure_ = "cannot commit: " + lastGdalError();
        }
        GDALClose(ds_);
        ds_ = nullptr;
        if (failed_)
            error = failure_;
        return !failed_;
    }

private:
    void addField(const char* name, OGRFieldType type, OGRFieldSubType subType = OFSTNone)
    {
        OGRFieldDefnH field = OGR_Fld_Create(name, type);
        OGR_Fld_SetSubType(field, subType);
        // The layer copies the definition, so it is destroyed below in either case. TRUE lets the
        // driver adapt a field it cannot create exactly.
        if (OGR_L_CreateField(layer_, field, TRUE) != OGRERR_NONE)
            fieldsOk_ = false;
        OGR_Fld_Destroy(field);
    }
    int index(OGRFeatureH f, const char* name) { return OGR_F_GetFieldIndex(f, name); }
    void set(OGRFeatureH f, const char* name, double v)
    {
        // NaN and infinity leave the field without a value, as the text formats do.
        if (std::isfinite(v))
            OGR_F_SetFieldDouble(f, index(f, name), v);
    }
    void set(OGRFeatureH f, const char* name, int v) { OGR_F_SetFieldInteger(f, index(f, name), v); }
    // The caller casts the tick to GIntBig to select this overload.
    void set(OGRFeatureH f, const char* name, GIntBig v) { OGR_F_SetFieldInteger64(f, index(f, name), v); }
    void set(OGRFeatureH f, const char* name, const std::string& v)
    {
        OGR_F_SetFieldString(f, index(f, name), v.c_str());
    }

    ExportLayout layout_;
    GDALDatasetH ds_ = nullptr;
    OGRSpatialReferenceH srs_ = nullptr;
    OGRLayerH layer_ = nullptr;
    bool fieldsOk_ = true;
    bool failed_ = false;
    std::string failure_;
};

} // namespace

std::unique_ptr<RowWriter> makeGeopackageWriter(const ExportLayout& layout, const std::string& path, std::string& error)
{
    // If open fails, the local pointer destroys the half-opened writer on return and error keeps
    // the reason.
    auto writer = std::make_unique<GeopackageWriter>(layout);
    if (!writer->open(path, error))
        return nullptr;
    return writer;
}

#else

// The same signature as the GDAL version, so the command needs no build switch of its own and
// reports this like any other failure to create a writer.
std::unique_ptr<RowWriter> makeGeopackageWriter(const ExportLayout&, const std::string&, std::string& error)
{
    error = "this z31 was built without GDAL, so it cannot write GeoPackages (install libgdal-dev and build again)";
    return nullptr;
}

#endif

} // namespace z31::tool
