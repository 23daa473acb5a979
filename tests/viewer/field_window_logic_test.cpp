// The field window's own rules against tests/fixtures/field.json, through a recording view: the
// list's sources and limit, the kept list, a name not on file taking its nearest name, the sort by
// a click on a head or a key, Delete after a sort, and the printed text's bands and page break.
#include "viewer/field_window_logic.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/platform/file.h"
#include "data/runner_map_job.h"
#include "tests/support/scratch_folder.h"
#include "tools/datatool/writer.h"
#include "viewer/text_grid.h"

namespace stalvo::viewer {
namespace {

class RecordingFieldView final : public FieldView {
  public:
    Point Position() const override { return {}; }
    Size OuterSize() const override { return {}; }
    void MoveTo(Point) override {}
    ScreenInfo Screen() const override { return {}; }
    void Close() override { open = false; }
    bool IsOpen() const override { return open; }
    void Open(Rect) override { open = true; }
    void SetTitle(const std::string& text) override { title = text; }
    void SetBoxText(const std::string& text) override { box = text; }
    void ShowSuggestions(const std::vector<std::string>& names, int) override {
        suggestions = names;
    }
    void SetLines(const std::vector<std::string>& shown, int marked) override {
        lines = shown;
        selected = marked;
    }
    void FocusBox() override { focus = "box"; }
    void FocusTable() override { focus = "table"; }
    std::string ClipboardText() const override { return clipboard; }
    std::optional<std::string> AskOpenPath(const SaveRequest&) override { return std::nullopt; }

    bool open = false;
    std::string title, box, focus, clipboard;
    std::vector<std::string> suggestions, lines;
    int selected = -1;
};

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class FieldWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        datatool::BuildDataSetFromFile(
            std::string(STALVO_SOURCE_DIR) + "/tests/fixtures/field.json", folder_.Sub("Data"));
        data.OpenAll(folder_.Sub("Data"));
        map = LoadOrBuildRunnerMap(platform::DiskFiles(), folder_.Sub("Data"),
                                   folder_.path() + "R.map", DateToDayNumber(kToday), nullptr)
                  .map;
        logic.SetView(&view);
    }
    void TearDown() override { data.CloseAll(); }

    // The names of the rows as the window shows them, the head line left out.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const FieldRow& row : logic.field().rows()) {
            names.push_back(row.onFile ? row.shown.horseName : row.typed + "?");
        }
        return names;
    }
    void Type(const std::string& name) {
        logic.BoxEdited(name, {});
        logic.Key(Command::kRun, true);
    }

    const CalendarDate kToday{2018, 6, 30};
    test::ScratchFolder folder_{"stalvo-field-window"};
    std::string listPath_ = folder_.path() + "Field.txt";
    DataSet data;
    RaceMap map;
    RecordingFieldView view;
    FieldWindowLogic logic{data, listPath_};
};

TEST_F(FieldWindowTest, WaitsForTheMapListingTheNamesThenMakesTheRows) {
    logic.Open(kToday, nullptr, 0.5);
    Type("ace");
    EXPECT_EQ(view.lines, (std::vector<std::string>{
                              "Finding the horses of every race of the data set: 50%", "  ACE"}));
    EXPECT_EQ(view.selected, -1);
    logic.MapProgress(&map, 1);
    ASSERT_EQ(Names(), std::vector<std::string>{"ACE"});
    EXPECT_TRUE(view.lines.front().starts_with("NAME "));
    EXPECT_EQ(view.title, kFieldTitle);
}

TEST_F(FieldWindowTest, TheBoxTakesAChosenSuggestionOrTheTypedName) {
    logic.Open(kToday, &map, 1);
    EXPECT_EQ(logic.BoxChange("ac3e\tx"), "ACEX");  // the name box's rules
    logic.BoxEdited("AC", {"ACE", "ACF"});
    EXPECT_EQ(view.suggestions, (std::vector<std::string>{"ACE", "ACF"}));
    logic.Key(Command::kDown, true);
    logic.Key(Command::kRun, true);
    EXPECT_EQ(logic.names(), std::vector<std::string>{"ACE"});
    EXPECT_TRUE(view.suggestions.empty());
    EXPECT_EQ(view.box, "");
    // Escape closes the suggestions first, then the window.
    logic.BoxEdited("GR", {"GREY"});
    EXPECT_EQ(logic.Key(Command::kClose, true).kind, FieldAction::Kind::kNone);
    EXPECT_TRUE(view.suggestions.empty());
    logic.Key(Command::kRun, true);  // the typed text, no suggestion chosen
    EXPECT_EQ(logic.names(), (std::vector<std::string>{"ACE", "GR"}));
    EXPECT_EQ(logic.Key(Command::kClose, true).kind, FieldAction::Kind::kClose);
}

TEST_F(FieldWindowTest, PastedAndReadNamesStopAt24AndTheListIsKept) {
    logic.Open(kToday, &map, 1);
    Type("grey");
    // Blank lines and the spaces around a name go; 26 names on a field of one: 23 taken.
    std::string pasted = "\r\n  ace  \r\n\r\n";
    for (int i = 0; i < 25; ++i) {
        pasted += "rival\n";
    }
    view.clipboard = pasted;
    logic.Key(Command::kPaste, false);
    ASSERT_EQ(logic.names().size(), 24u);
    EXPECT_EQ(logic.names()[0], "GREY");
    EXPECT_EQ(logic.names()[1], "ACE");
    EXPECT_EQ(view.lines.back(),
              "3 names past the 24th were left out: a field holds at most 24 horses.");
    Type("blank");
    EXPECT_EQ(logic.names().size(), 24u);
    EXPECT_EQ(view.lines.back(),
              "1 name past the 24th was left out: a field holds at most 24 horses.");
    // Kept as UTF-8 lines; a second window on the same file offers them again.
    EXPECT_TRUE(FileBytes(listPath_).starts_with("GREY\r\nACE\r\nRIVAL\r\n"));
    FieldWindowLogic next(data, listPath_);
    next.Load();
    EXPECT_EQ(next.names(), logic.names());
    // A file in Windows-1252, into a field emptied by Delete.
    while (!logic.names().empty()) {
        logic.LineClicked(1, 0);
        logic.Key(Command::kRemove, false);
    }
    const std::string file = folder_.path() + "list.txt";
    std::ofstream(file, std::ios::binary) << "caf\xE9\r\nnofig\r\n";
    logic.ReadFile(file);
    EXPECT_EQ(logic.names(), (std::vector<std::string>{"CAF\xC9", "NOFIG"}));
    EXPECT_EQ(FileBytes(listPath_), "CAF\xC3\x89\r\nNOFIG\r\n");
    EXPECT_THROW(logic.ReadFile(folder_.path() + "none.txt"), IoError);
    // A missing or unreadable kept list is an empty one.
    FieldWindowLogic none(data, folder_.path() + "missing.txt");
    none.Load();
    EXPECT_TRUE(none.names().empty());
}

TEST_F(FieldWindowTest, ANameNotOnFileTakesItsNearestNameOnEnter) {
    logic.Open(kToday, &map, 1);
    Type("nofig");
    Type("acf");
    EXPECT_EQ(Names(), (std::vector<std::string>{"NOFIG", "ACF?"}));
    EXPECT_TRUE(view.lines.at(2).starts_with("ACF (not on file; nearest ACE)"));
    logic.Key(Command::kDown, false);
    logic.Key(Command::kDown, false);
    EXPECT_EQ(logic.Key(Command::kRun, false).kind, FieldAction::Kind::kNone);
    EXPECT_EQ(Names(), (std::vector<std::string>{"NOFIG", "ACE"}));
    EXPECT_EQ(FileBytes(listPath_), "NOFIG\r\nACE\r\n");
    const FieldAction show = logic.Key(Command::kRun, false);
    EXPECT_EQ(show.kind, FieldAction::Kind::kShowHorse);
    EXPECT_EQ(show.horseName, "ACE");
    // In the box, Enter with nothing typed acts on the chosen row too.
    EXPECT_EQ(logic.Key(Command::kRun, true).horseName, "ACE");
}

TEST_F(FieldWindowTest, AClickOnAHeadSortsByItsColumnAndAgainTheOtherWay) {
    logic.Open(kToday, &map, 1);
    for (const char* name : {"nofig", "ace", "rival", "grey"}) {
        Type(name);
    }
    const std::string head = view.lines.front();
    const int fig = static_cast<int>(head.find("  FIG ")) + 3;
    logic.LineClicked(0, fig);
    EXPECT_EQ(logic.sortColumn(), FieldColumn::kLastFigure);
    EXPECT_TRUE(logic.descending());
    const std::vector<std::string> highFirst = Names();
    EXPECT_EQ(view.lines.back(), "Sorted by FIG, highest first.");
    logic.LineClicked(0, fig + 2);  // the blanks after a head count for it
    EXPECT_FALSE(logic.descending());
    EXPECT_EQ(view.lines.back(), "Sorted by FIG, lowest first.");
    // Missing figures last both ways; those with figures reversed.
    const std::vector<std::string> lowFirst = Names();
    EXPECT_EQ(highFirst.back(), lowFirst.back());
    // A finish sorts the best place first at its first click.
    logic.LineClicked(0, static_cast<int>(head.find("  FIN ")) + 3);
    EXPECT_EQ(logic.sortColumn(), FieldColumn::kFinish);
    EXPECT_FALSE(logic.descending());
    EXPECT_EQ(view.lines.back(), "Sorted by FIN, lowest first.");
    logic.LineClicked(0, 0);
    EXPECT_EQ(logic.sortColumn(), FieldColumn::kName);
    EXPECT_EQ(Names(), (std::vector<std::string>{"ACE", "GREY", "NOFIG", "RIVAL"}));
    logic.LineClicked(0, 100000);  // past the last head: the last column
    EXPECT_EQ(logic.sortColumn(), FieldColumn::kTrainerChange);
    logic.Key(Command::kSortNext, false);  // no column after the last
    EXPECT_EQ(logic.sortColumn(), FieldColumn::kTrainerChange);
    logic.Key(Command::kSortPrevious, false);
    EXPECT_EQ(logic.sortColumn(), FieldColumn::kLayoff);
    // Delete after a sort takes out the row chosen, not the one at its place in the list.
    logic.LineClicked(0, 0);
    logic.LineClicked(3, 5);  // NOFIG's row
    logic.Key(Command::kRemove, false);
    EXPECT_EQ(Names(), (std::vector<std::string>{"ACE", "GREY", "RIVAL"}));
    EXPECT_EQ(logic.names(), (std::vector<std::string>{"ACE", "RIVAL", "GREY"}));
}

TEST_F(FieldWindowTest, PrintedTableInBandsOfTheLineThenThePageOfBlocks) {
    logic.Open(kToday, &map, 1);
    for (const char* name : {"ace", "rival", "acf"}) {
        Type(name);
    }
    const std::string text = logic.PrintText();
    const TextGrid grid = TextGrid::FromReport(text);
    ASSERT_EQ(grid.pageBreaks().size(), 1u);
    const int blocks = grid.pageBreaks().front();
    std::vector<std::string> heads;
    for (int row = 0; row < blocks; ++row) {
        const std::string line(grid.Row(row));
        EXPECT_LE(line.size(), static_cast<std::size_t>(kPrintColumns));
        if (line.starts_with("NAME ")) {
            heads.push_back(line);
        }
    }
    // Every column once, each band headed by the name.
    ASSERT_GE(heads.size(), 2u);
    std::string all;
    for (const std::string& band : heads) {
        all += band + " ";
    }
    for (std::size_t c = 1; c < kFieldColumns; ++c) {
        const std::string name =
            " " + std::string(FieldColumnHead(static_cast<FieldColumn>(c))) + " ";
        EXPECT_NE(all.find(name), std::string::npos) << name;
    }
    EXPECT_EQ(std::string(grid.Row(1)).substr(0, 3), "ACE");
    EXPECT_EQ(text.substr(text.find("\f\r\n") + 3), logic.field().Blocks());
    // Printed, the blocks begin the page after the table.
    PrintLayout layout = LayOutPrint(800, 1000, 2.0, grid.RowCount());
    BreakPages(layout, grid.RowCount(), grid.pageBreaks());
    EXPECT_EQ(PageRows(layout, 0, grid.RowCount()).end, blocks);
    EXPECT_EQ(PageRows(layout, 1, grid.RowCount()).first, blocks);
}

TEST(BreakPages, EachBreakBeginsAPageButNoneIsEmpty) {
    struct Case {
        const char* what;
        int rows;
        std::vector<int> breaks;
        std::vector<std::pair<int, int>> pages;
    };
    // Ten rows a page.
    const std::vector<Case> cases = {
        {"no break: ten rows a page", 25, {}, {{0, 10}, {10, 20}, {20, 25}}},
        {"one break", 25, {4}, {{0, 4}, {4, 14}, {14, 24}, {24, 25}}},
        {"a break at the start or the end begins no page", 5, {0, 5}, {{0, 5}}},
        {"two breaks together", 6, {3, 3}, {{0, 3}, {3, 6}}},
        {"no rows", 0, {0}, {{0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrintLayout layout = LayOutPrint(800, 10 * 20 + 2 * 20, 1.0, c.rows);
        layout.cellHeight = 20;
        layout.rowsPerPage = 10;
        layout.pages = std::max(1, (c.rows + 9) / 10);
        BreakPages(layout, c.rows, c.breaks);
        std::vector<std::pair<int, int>> pages;
        for (int page = 0; page < layout.pages; ++page) {
            const RowRange rows = PageRows(layout, page, c.rows);
            pages.emplace_back(rows.first, rows.end);
        }
        EXPECT_EQ(pages, c.pages);
    }
}

}  // namespace
}  // namespace stalvo::viewer
