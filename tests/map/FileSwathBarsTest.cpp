// A file's swath bars as the coverage takes them: each with the number of
// its bar sequence, a bar with a damaged corner left out, and a record cut
// short at the end of the file ignored.
#include "map/FileSwathBars.h"

#include "DataFileFixture.h"

#include "config/SurveyConfig.h"

#include <fstream>
#include <vector>

namespace z31 {
namespace {

using test::rec;

class FileSwathBars : public test::DataFileTest {};

TEST_F(FileSwathBars, BarsWithTheirSequenceAndDamagedOnesLeftOut)
{
    openNew();
    ASSERT_TRUE(file.writeFileHeader(SurveyConfig{}, false, 1000.0, 2000.0, 31));
    ASSERT_TRUE(file.writeBarRecords(BarTags::SequenceStart));
    ASSERT_TRUE(file.writeBarRecords(BarTags::FirstBar, {1000.0, 2000.0, 1001.0, 2000.0}));
    ASSERT_TRUE(file.writeBarRecords(BarTags::NextBar, {1000.0, 2001.0, 1001.0, 2001.0}));
    ASSERT_TRUE(file.writeEventRecord("PAUSED", 'X'));
    ASSERT_TRUE(file.writeBarRecords(BarTags::SequenceStart));
    ASSERT_TRUE(file.writeBarRecords(BarTags::FirstBar, {1003.0, 2001.0, 1004.0, 2001.0}));
    ASSERT_TRUE(file.close());
    {
        std::ofstream out(file.path(), std::ios::binary | std::ios::app);
        // A following bar with a damaged easting, then a whole one, then a cut record.
        out << rec("{e      1003.0x0          ") << rec("{f      2002.000          ")
            << rec("{g      1004.000          ") << rec("{h      2002.000          ");
        out << rec("{e      1003.000          ") << rec("{f      2003.000          ")
            << rec("{g      1004.000          ") << rec("{h      2003.000          ");
        out << "{e      1003.0";
    }

    std::vector<SwathBar> bars;
    ASSERT_TRUE(forEachSwathBar(file.path(), [&](const SwathBar& b) { bars.push_back(b); }));
    ASSERT_EQ(bars.size(), 4u);
    EXPECT_EQ(bars[0].pass, 1);
    EXPECT_EQ(bars[1].pass, 1);
    EXPECT_DOUBLE_EQ(bars[1].ends.leftNorthing, 2001.0);
    EXPECT_DOUBLE_EQ(bars[1].ends.rightEasting, 1001.0);
    EXPECT_EQ(bars[2].pass, 2);
    EXPECT_EQ(bars[3].pass, 2);
    EXPECT_DOUBLE_EQ(bars[3].ends.leftNorthing, 2003.0) << "the damaged bar is skipped, not merged";

    EXPECT_FALSE(forEachSwathBar(dir / "missing.T31", [](const SwathBar&) {}));
}

} // namespace
} // namespace z31
