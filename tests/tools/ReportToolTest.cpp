// z31 report end to end: a simulated survey into a PDF and an HTML page, the
// gridded map first, and the files it refuses.
#include "PicturePixels.h"
#include "ToolRun.h"

#include <QByteArray>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;
using z31::test::gridUnderSwaths;
using z31::test::GridUnderSwaths;
using z31::test::runZ31;
using z31::test::ToolRun;

// Reads in binary, so byte offsets and whole-file comparisons hold. A file that cannot be opened
// gives an empty string rather than an error, so a check such as the one for "%PDF-" fails on a
// missing output.
std::string fileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Counts matches that do not overlap. The iterators refer to both arguments; a pattern built in
// the call lives until the count is returned.
long occurrences(const std::string& text, const std::regex& pattern)
{
    return std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator());
}

// Searches the raw bytes, so only page objects that stand uncompressed in the PDF are counted. The
// pattern takes one character after "/Page", which is how it tells the two kinds apart.
long pdfPages(const std::string& pdf)
{
    // Page objects, not the page tree ("/Type /Pages").
    return occurrences(pdf, std::regex("/Type\\s*/Page[^s]"));
}

// The picture the HTML page embeds under `alt`; null when there is none.
QImage htmlPicture(const std::string& html, const std::string& alt)
{
    // The opening quote is part of the tag, so asking for "map" does not find "gridded map".
    const std::string tag = "<img alt=\"" + alt + "\" src=\"data:image/png;base64,";
    const std::size_t at = html.find(tag);
    if (at == std::string::npos)
        return {};
    const std::size_t from = at + tag.size();
    // Base64 holds no quote, so the next one ends the picture's data.
    const std::size_t to = html.find('"', from);
    // Data that does not decode as PNG gives a null image as well, so a null result means missing
    // or unreadable.
    return QImage::fromData(QByteArray::fromBase64(QByteArray::fromStdString(html.substr(from, to - from))), "PNG");
}

// Where the HTML page's sections stand, in its order; npos when missing.
std::size_t section(const std::string& html, const std::string& name) { return html.find("<h2>" + name + "</h2>"); }

// Each test gets its own S.T31, so a test may add files beside it. The simulation is checked with
// ASSERT in SetUp: when it fails, the test body does not run on a survey that is not there.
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
    // The pages are counted in the file itself and then compared with the number the tool prints,
    // so neither is taken on trust.
    const long pages = pdfPages(pdf);
    EXPECT_GE(pages, 2) << run.output;
    EXPECT_NE(run.output.find("R.pdf: " + std::to_string(pages) + " pages"), std::string::npos) << run.output;

    const std::string html = fileText(home_ / "R.html");
    EXPECT_NE(html.find("<h2>Lines</h2>"), std::string::npos);
    // The simulated run logs one line, named "1", under the table's header.
    EXPECT_TRUE(std::regex_search(html, std::regex("<th>Line</th>.*</tr>\\n<tr><td>1</td>")));
    for (const char* name : {"Gridded map", "Swath map", "Coverage", "Speed", "GPS quality", "Battery", "Profiles"})
        EXPECT_NE(section(html, name), std::string::npos) << name;
    // Counts embedded PNGs under whatever alt text; the class [^"]* keeps each match inside a
    // single alt attribute.
    EXPECT_GE(occurrences(html, std::regex("<img alt=\"[^\"]*\" src=\"data:image/png;base64,iVBOR")), 8);
}

// A walk with lines 2 m apart leaves white between its 1 m swaths on the
// swath map; the gridded map, first in the report, fills it with the ramp's
// colours and keeps the swaths' own pixels, and says how it was made.
TEST_F(ReportTool, GriddedMapFirstFillsBetweenTheLinesWithItsFactsLine)
{
    ASSERT_EQ(runZ31(home_,
                     {"sim", "--write", path("WIDE.T31"), "--positions", "600", "--line-spacing", "2", "--seed", "3"})
                  .exitCode,
              0);
    const ToolRun run = runZ31(home_, {"report", path("WIDE.T31"), "--out", path("G.pdf"), "--html", path("G.html")});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(std::regex_search(run.output, std::regex("gridded map: \\d+ x \\d+ nodes of 0.5 m, converged, "
                                                         "[0-9.]+ s")))
        << run.output;

    const std::string html = fileText(home_ / "G.html");
    // A missing section is npos, the largest value. Without the gridded map this comparison fails,
    // and without Coverage the next one does.
    EXPECT_LT(section(html, "Gridded map"), section(html, "Coverage"));
    EXPECT_LT(section(html, "Coverage"), section(html, "Swath map"));
    // Needed beside the order checks: a missing swath map would be npos and still count as
    // standing after Coverage.
    EXPECT_NE(section(html, "Swath map"), std::string::npos);
    // The expected text stops at the bracket, so what the page says about the convergence itself
    // is left open.
    EXPECT_NE(html.find("<p>Splines in tension 0.25, cell 0.5 m (line spacing 2.00 m), blanked beyond 2.00 m from "
                        "the readings; the surface converged ("),
              std::string::npos)
        << html.substr(section(html, "Gridded map"), 400);

    const QImage plain = htmlPicture(html, "map"), grid = htmlPicture(html, "gridded map");
    ASSERT_FALSE(plain.isNull());
    // The pictures are compared pixel by pixel and must match in size. As the plain one is not
    // null, equal sizes also mean that the gridded one was found and decoded.
    ASSERT_EQ(plain.size(), grid.size());
    constexpr int WINDOW = 800; // the report's map window, the legend right of it
    // A few pixels in from the swaths' box, so the blanked edge is left out.
    const GridUnderSwaths g = gridUnderSwaths(plain, grid, WINDOW, 10);
    const long swath = g.swath, swathKept = g.swathKept, gaps = g.gaps, filled = g.filled;
    // At least 800 * 800 / 20 = 32000 swath pixels are asked for first; with none, the equality
    // below would hold as 0 == 0 and prove nothing.
    ASSERT_GT(swath, WINDOW * WINDOW / 20);
    EXPECT_EQ(swathKept, swath) << "a swath pixel wins over the grid";
    ASSERT_GT(gaps, 1000) << "the 2 m walk leaves white between its swaths";
    // With 2000 gap pixels, more than 1800 must have taken the grid's colours.
    EXPECT_GT(filled, gaps * 90 / 100) << filled << " of " << gaps;

    // A cell given is the cell used; both outputs hold the gridded map.
    const ToolRun coarse = runZ31(home_, {"report", path("WIDE.T31"), "--html", path("C.html"), "--grid-cell", "1"});
    ASSERT_EQ(coarse.exitCode, 0) << coarse.output;
    EXPECT_NE(fileText(home_ / "C.html").find("<p>Splines in tension 0.25, cell 1 m (line spacing 2.00 m)"),
              std::string::npos);
    EXPECT_FALSE(htmlPicture(fileText(home_ / "C.html"), "gridded map").isNull());
}

TEST_F(ReportTool, NoGridLeavesTheGriddedMapOut)
{
    const ToolRun with = runZ31(home_, {"report", path("S.T31"), "--out", path("W.pdf")});
    const ToolRun without =
        runZ31(home_, {"report", path("S.T31"), "--out", path("N.pdf"), "--html", path("N.html"), "--no-grid"});
    ASSERT_EQ(with.exitCode, 0) << with.output;
    ASSERT_EQ(without.exitCode, 0) << without.output;
    EXPECT_EQ(without.output.find("gridded map"), std::string::npos) << without.output;
    // Leaving the grid out costs exactly one page: 5 pages without it go with 6 with it.
    EXPECT_EQ(pdfPages(fileText(home_ / "N.pdf")) + 1, pdfPages(fileText(home_ / "W.pdf")))
        << "the swath map moves to a page of its own behind the gridded map";

    const std::string html = fileText(home_ / "N.html");
    EXPECT_EQ(section(html, "Gridded map"), std::string::npos);
    EXPECT_LT(section(html, "Swath map"), section(html, "Coverage"));
    EXPECT_TRUE(htmlPicture(html, "gridded map").isNull());
    EXPECT_FALSE(htmlPicture(html, "map").isNull());

    // Usage errors: a cell size together with --no-grid, a cell of zero, one that is no number,
    // and the option with no value. The arguments go last on the command line, so nothing follows
    // the bare --grid-cell that could pass for its value.
    for (const QStringList& args : {QStringList{"--no-grid", "--grid-cell", "1"}, QStringList{"--grid-cell", "0"},
                                    QStringList{"--grid-cell", "x"}, QStringList{"--grid-cell"}}) {
        const ToolRun usage = runZ31(home_, QStringList{"report", path("S.T31"), "--out", path("X.pdf")} + args);
        EXPECT_EQ(usage.exitCode, 2) << args.join(' ').toStdString() << "\n" << usage.output;
    }
}

// A grid that cannot be made: the report says why where the gridded map would
// be and is written all the same.
TEST_F(ReportTool, GridThatCannotBeMadeGivesItsReasonAndTheReportIsWritten)
{
    ASSERT_EQ(runZ31(home_, {"sim", "--write", path("ONE.T31"), "--positions", "30", "--seed", "2"}).exitCode, 0);
    struct Case {
        const char* file;
        QStringList more;
        const char* reason;
    };
    // The first file fails because one line gives no spacing to derive a cell from. The second has
    // a cell given, but at 0.0001 m a single square metre already takes 10000 x 10000 = 100
    // million cells.
    const Case cases[] = {
        {"ONE.T31", {}, "No grid: the cell size cannot be chosen: the readings do not lie on two or more parallel"},
        {"S.T31", {"--grid-cell", "0.0001"}, "No grid: the grid of "},
    };
    // Both cases write the same F.pdf and F.html; their reasons differ, so the second page must
    // have replaced the first to pass.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ToolRun run =
            runZ31(home_,
                   QStringList{"report", path(c.file), "--out", path("F.pdf"), "--html", path("F.html")} + c.more);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("gridded map: none, "), std::string::npos) << run.output;
        EXPECT_EQ(fileText(home_ / "F.pdf").substr(0, 5), "%PDF-");
        const std::string html = fileText(home_ / "F.html");
        const std::size_t at = section(html, "Gridded map");
        ASSERT_NE(at, std::string::npos);
        // Both searches start at the heading, so the reason has to open the section's first
        // paragraph; the same words further down the page do not count.
        EXPECT_EQ(html.find(std::string("<p>") + c.reason, at), html.find("<p>", at)) << html.substr(at, 400);
        EXPECT_TRUE(htmlPicture(html, "gridded map").isNull());
        EXPECT_FALSE(htmlPicture(html, "map").isNull()) << "the swath map stays";
    }
    // One line gridded at a given cell: a strip along it.
    const ToolRun strip = runZ31(home_, {"report", path("ONE.T31"), "--html", path("L.html"), "--grid-cell", "0.5"});
    ASSERT_EQ(strip.exitCode, 0) << strip.output;
    EXPECT_FALSE(htmlPicture(fileText(home_ / "L.html"), "gridded map").isNull()) << strip.output;
}

TEST_F(ReportTool, DamagedForeignAndMissingFiles)
{
    std::string damaged = fileText(home_ / "S.T31");
    // Records are 27 bytes, 26 characters and a line feed at offset 26. 27 * 60 + 26 = 1646 is
    // thus the line feed after the 61st record, and the survey must be longer than that for the
    // write to stay in range.
    damaged[27 * 60 + 26] = 'x'; // one record without its line feed
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the tool reads it.
    std::ofstream(home_ / "DAMAGED.T31", std::ios::binary) << damaged;
    const ToolRun bad = runZ31(home_, {"report", path("DAMAGED.T31"), "--out", path("D.pdf")});
    // Exit code 1 does not by itself mean that there is no report: here the PDF is written, while
    // the foreign and missing files below leave none.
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

    // The bytes are taken before the run, so the comparison afterwards shows a change anywhere in
    // the survey.
    const std::string whole = fileText(home_ / "S.T31");
    const ToolRun self = runZ31(home_, {"report", path("S.T31"), "--out", path("S.T31")});
    // Naming the survey as its own output is a well-formed command line, so it ends with 1 like
    // the file errors and not with the 2 of a usage error.
    EXPECT_EQ(self.exitCode, 1) << self.output;
    EXPECT_EQ(fileText(home_ / "S.T31"), whole) << "the survey file must never be overwritten";

    // In turn: no output named, no survey file, and --pdf where the option is --out.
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
