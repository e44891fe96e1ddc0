// z31 report end to end: a simulated survey into a PDF and an HTML page, and
// the files it refuses.
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;
using z31::test::runZ31;
using z31::test::ToolRun;

std::string fileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

long occurrences(const std::string& text, const std::regex& pattern)
{
    return std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator());
}

class ReportTool : public z31::test::ToolHomeTest {
protected:
    ReportTool() : ToolHomeTest("z31-report") {}
    void SetUp() override
    {
        ToolHomeTest::SetUp();
        const ToolRun sim = runZ31(home_, {"sim", "--write", path("S.T31"), "--positions", "600", "--seed", "5"});
        ASSERT_EQ(sim.exitCode, 0) << sim.output;
    }
};

TEST_F(ReportTool, PdfPagesAndHtmlWithTheLineTableAndPictures)
{
    const ToolRun run = runZ31(home_, {"report", path("S.T31"), "--out", path("R.pdf"), "--html", path("R.html")});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const std::string pdf = fileText(home_ / "R.pdf");
    ASSERT_EQ(pdf.substr(0, 5), "%PDF-");
    // Page objects, not the page tree ("/Type /Pages").
    const long pages = occurrences(pdf, std::regex("/Type\\s*/Page[^s]"));
    EXPECT_GE(pages, 2) << run.output;
    EXPECT_NE(run.output.find("R.pdf: " + std::to_string(pages) + " pages"), std::string::npos) << run.output;

    const std::string html = fileText(home_ / "R.html");
    EXPECT_NE(html.find("<h2>Lines</h2>"), std::string::npos);
    // The simulated run logs one line, named "1", under the table's header.
    EXPECT_TRUE(std::regex_search(html, std::regex("<th>Line</th>.*</tr>\\n<tr><td>1</td>")));
    for (const char* section : {"Map", "Coverage", "Speed", "GPS quality", "Battery", "Profiles"})
        EXPECT_NE(html.find(std::string("<h2>") + section + "</h2>"), std::string::npos) << section;
    EXPECT_GE(occurrences(html, std::regex("<img alt=\"[^\"]*\" src=\"data:image/png;base64,iVBOR")), 7);
}

TEST_F(ReportTool, DamagedForeignAndMissingFiles)
{
    std::string damaged = fileText(home_ / "S.T31");
    damaged[27 * 60 + 26] = 'x'; // one record without its line feed
    std::ofstream(home_ / "DAMAGED.T31", std::ios::binary) << damaged;
    const ToolRun bad = runZ31(home_, {"report", path("DAMAGED.T31"), "--out", path("D.pdf")});
    EXPECT_EQ(bad.exitCode, 1) << bad.output;
    EXPECT_NE(bad.output.find("1 damaged records"), std::string::npos) << bad.output;
    EXPECT_EQ(fileText(home_ / "D.pdf").substr(0, 5), "%PDF-") << "the whole records are still reported";

    std::ofstream(home_ / "notes.txt") << "$GPGGA,120000,4523.256,N,07541.760,W,1,08,0.9,70,M,,M,,*00\n";
    const ToolRun foreign = runZ31(home_, {"report", path("notes.txt"), "--html", path("N.html")});
    EXPECT_EQ(foreign.exitCode, 1) << foreign.output;
    EXPECT_NE(foreign.output.find("z31 report: "), std::string::npos) << foreign.output;
    EXPECT_FALSE(fs::exists(home_ / "N.html"));

    const ToolRun missing = runZ31(home_, {"report", path("none.T31"), "--out", path("M.pdf")});
    EXPECT_EQ(missing.exitCode, 1) << missing.output;
    EXPECT_FALSE(fs::exists(home_ / "M.pdf"));

    const std::string whole = fileText(home_ / "S.T31");
    const ToolRun self = runZ31(home_, {"report", path("S.T31"), "--out", path("S.T31")});
    EXPECT_EQ(self.exitCode, 1) << self.output;
    EXPECT_EQ(fileText(home_ / "S.T31"), whole) << "the survey file must never be overwritten";

    for (const QStringList& args : {QStringList{"report", path("S.T31")}, QStringList{"report", "--out", path("X.pdf")},
                                    QStringList{"report", path("S.T31"), "--pdf", path("X.pdf")}}) {
        const ToolRun usage = runZ31(home_, args);
        EXPECT_EQ(usage.exitCode, 2) << args.join(' ').toStdString() << "\n" << usage.output;
    }
    const ToolRun help = runZ31(home_, {"report", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("usage: z31 report FILE"), std::string::npos) << help.output;
}

} // namespace
