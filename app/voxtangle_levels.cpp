// voxtangle-levels: checks, solves and generates the level texts the game ships.

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/difficulty_plot.h"
#include "app/level_folder.h"
#include "levelgen/daily_puzzles.h"
#include "levelgen/level_check.h"
#include "levelgen/level_generator.h"
#include "levelgen/level_solver.h"
#include "levelmodel/level_text.h"
#include "levelmodel/piece_set.h"
#include "platform/local/atomic_file.h"
#include "platform/local/shipped_data.h"
#include "scenes/puzzle_layout.h"
#include "scenes/solution_drags.h"

namespace fs = std::filesystem;

namespace {

// The defaults named in this text are typed by hand, while the code takes them from kScriptScreen,
// kShippedLevelCount and kShippedSeed. A change to one of those constants needs a change here too.
constexpr const char* kUsage = R"(usage: voxtangle-levels [--data DIR] COMMAND [ARGS]

Commands:
  check [DIR] [--summary] [--plot FILE.png]
                     check the level folder DIR (default: the shipped Levels folder):
                     every file is a level named levelN.txt, numbered from 0 without a
                     gap; each parses, names known pieces that fit the spawn slots, fills
                     the hole in exactly one way, is like no other level and keeps the
                     difficulty curve's rule at its number; every hundred is harder than
                     the one before. Prints each level's difficulty measure (--summary:
                     only the failures) and a summary per hundred; --plot draws the
                     difficulty against the level number. Exit 1 if anything fails.
  solve N|FILE [--script | --pixels] [--screen WxH]
                     print one solution of numbered level N (or of a level file) as a
                     10 x 10 grid of template indices, laid out like the level text;
                     --script: instead, a headless input script that presses play and
                     drags every piece from its spawn slot onto its solution cell;
                     --pixels: the same drags as "press X Y release X Y", one piece a line;
                     --screen: the screen the pixels are for (default 540x960)
  daily [--date YYYY-MM-DD] [--script | --pixels] [--screen WxH]
  weekly [--date YYYY-MM-DD] [--script | --pixels] [--screen WxH]
                     print the built-in daily (weekly) puzzle of the date (default: today)
                     the game plays when no remote configuration is set, then one
                     solution as solve does; --script presses DAILY (WEEKLY) instead of play
  generate [--count N] [--seed S] [--from K] [--jobs J] --out DIR
                     write levelK.txt ... level(K+N-1).txt along the difficulty curve,
                     each with exactly one solution and none alike; the defaults
                     (N 1000, the shipped seed, K 0) rebuild the shipped set exactly;
                     J threads (default: one per core) do not change the result

Options:
  --data DIR         the data folder holding pieces.txt and Levels/ (default: the installed
                     game's, else $VOXTANGLE_DATA, else the source tree's)
  --help             show this text
  --version          show the version
)";

// Returns 2 so that a caller can end with "return usageError(...)". Wrong usage thus exits with 2,
// while a command that ran and failed exits with 1.
int usageError(const std::string& message) {
    std::cerr << "voxtangle-levels: " << message << "\nTry 'voxtangle-levels --help'.\n";
    return 2;
}

// A level text is about a hundred bytes and the piece set a few kilobytes; anything much larger, or
// anything that is not a regular file (a folder, a device, a pipe), is refused before it is read.
constexpr std::size_t kMaxInputBytes = std::size_t{1024} * 1024;

// The file's text, or nullopt after printing why it cannot be had.
std::optional<std::string> readInput(const fs::path& path) {
    std::string why;
    std::optional<std::string> text = vt::readWholeFile(path, why, kMaxInputBytes);
    // An empty reason is taken to mean that the file does not exist; other failures bring their
    // own text.
    if (!text)
        std::cerr << "voxtangle-levels: cannot read " << path.string() << ": " << (why.empty() ? "no such file" : why)
                  << "\n";
    return text;
}

// The whole text must be the number: "12a" and an empty text give nullopt, and so does a value too
// big for T. There is no range argument, so callers test the limits themselves. runSolve also uses
// the refusal to tell a level number from a file name.
template <class T>
std::optional<T> readNumber(const std::string& text) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Prints its own message on failure, so callers just return 1. out is assigned after the text has
// parsed and is untouched otherwise.
bool loadPieces(const fs::path& dataDir, vt::PieceSet& out) {
    fs::path path = dataDir / "pieces.txt";
    std::optional<std::string> text = readInput(path);
    if (!text) return false;
    vt::TextResult<vt::PieceSet> set = vt::PieceSet::parse(*text);
    if (!set) {
        std::cerr << "voxtangle-levels: " << path.string() << ": " << set.error() << "\n";
        return false;
    }
    out = std::move(set).value();
    return true;
}

// The column widths are repeated in printMeasure; change both together or the table no longer
// lines up.
void printMeasureHeader() {
    std::printf("%-10s %6s %7s %7s %6s %6s %8s %10s\n", "level", "pieces", "choices", "search", "forced", "spread",
                "effort", "difficulty");
}

void printMeasure(const std::string& name, const vt::LevelMeasure& m) {
    // The cast makes the argument match %llu whatever 64-bit type searchSize has on the platform.
    std::printf("%-10s %6d %7d %7llu %6d %6d %8.1f %10.2f\n", name.c_str(), m.pieces, m.choices,
                static_cast<unsigned long long>(m.searchSize), m.forcedAtStart, m.sizeSpread, m.effort, m.difficulty);
}

void printHundreds(const std::vector<vt::HundredSummary>& hundreds) {
    if (hundreds.empty()) return;
    std::printf("\n%-10s %6s %7s %7s %7s %7s %11s %7s\n", "levels", "count", "mean", "median", "lowest", "highest",
                "forced-only", "greedy");
    for (const vt::HundredSummary& h : hundreds) {
        // The range includes its last level: first 100 with 100 levels prints as "100-199".
        std::string range = std::to_string(h.first) + "-" + std::to_string(h.first + h.levels - 1);
        std::printf("%-10s %6d %7.2f %7.2f %7.2f %7.2f %11d %7d\n", range.c_str(), h.levels, h.mean, h.median, h.lowest,
                    h.highest, h.forcedOnly, h.greedy);
    }
}

// An error for the folder as a whole ends the check before any table is printed. Otherwise the
// report goes to stdout in full, and the number of failures decides the exit status at the end.
int runCheck(const fs::path& folder, const vt::PieceSet& pieces, bool summaryOnly, const std::optional<fs::path>& plot) {
    vt::FolderReport report = vt::checkLevelFolder(folder, pieces);
    if (!report.error.empty()) {
        std::cerr << "voxtangle-levels: " << report.error << "\n";
        return 1;
    }
    // The header is printed just before the first measured level, so a summary, or a folder in
    // which every level fails, shows no empty table.
    bool header = false;
    for (const vt::NamedLevelReport& level : report.levels) {
        if (!level.report.passed()) {
            std::printf("%s: %s\n", level.name.c_str(), level.report.fault.c_str());
        } else if (!summaryOnly) {
            if (!header) printMeasureHeader();
            header = true;
            printMeasure(level.name, level.report.measure);
        }
    }
    printHundreds(report.hundreds);
    if (!report.folderFaults.empty()) std::printf("\n");
    for (const std::string& fault : report.folderFaults) std::printf("%s: %s\n", folder.string().c_str(), fault.c_str());
    std::printf("\n%zu files, %d solvable, %d unique, %d failures\n", report.levels.size(), report.solvable, report.unique,
                report.failures);
    // Pushes the report out before the plot is drawn, so that a plot error on stderr comes after
    // it even when stdout is buffered into a file or pipe.
    std::fflush(stdout);
    if (plot) {
        std::vector<double> difficulty;
        // A point's place in the list is its level number, so a level is added when its index
        // equals the count so far. With levels 0, 1 and 3 the plot gets 0 and 1; level 3 would
        // otherwise be drawn at 2. A level that failed its check still takes its place.
        for (const vt::NamedLevelReport& level : report.levels)
            if (level.index >= 0 && level.index == static_cast<int>(difficulty.size()))
                difficulty.push_back(level.report.measure.difficulty);
        std::string error = vt::writeDifficultyPlot(*plot, difficulty);
        if (!error.empty()) {
            std::cerr << "voxtangle-levels: " << error << "\n";
            return 1;
        }
    }
    // A plot that was written does not hide failures: the status still depends on the levels.
    return report.failures == 0 ? 0 : 1;
}

// roots must be a solution of this very puzzle, in the same order: roots[e] is where pieces[e]
// stands. The sums below index the board directly, so each block has to fall on it.
void printSolution(const vt::Puzzle& puzzle, const std::vector<vt::Cell>& roots) {
    // -1 raised, -2 free and left empty, otherwise the template covering the cell.
    int cells[vt::kBoardSize][vt::kBoardSize];
    // Starts from the bare board. The pieces are written over it next, so a cell that still holds
    // -2 afterwards is one the solution leaves empty.
    for (int i = 0; i < vt::kBoardSize; ++i)
        for (int j = 0; j < vt::kBoardSize; ++j) cells[i][j] = puzzle.raised[i][j] ? -1 : -2;
    for (std::size_t e = 0; e < roots.size(); ++e)
        for (const vt::BlockOffset& b : puzzle.pieces[e].shape.blocks)
            cells[roots[e].i + b.x][roots[e].j + b.z] = puzzle.pieces[e].templateIndex;

    // Row r, column c is grid line r, character c of the level text: cell (9 - r),(9 - c).
    for (int r = 0; r < vt::kBoardSize; ++r) {
        for (int c = 0; c < vt::kBoardSize; ++c) {
            // Both axes are turned round: on the 10 x 10 board the first character printed is cell
            // 9,9 and the last is cell 0,0.
            int v = cells[vt::kBoardSize - 1 - r][vt::kBoardSize - 1 - c];
            std::string mark = v == -1 ? "#" : v == -2 ? "." : std::to_string(v);
            // Pads each mark to two characters, so "7" becomes " 7" and "12" stays as it is. The
            // min keeps the unsigned subtraction from wrapping for a mark longer than two.
            std::cout << (c ? " " : "") << std::string(2 - std::min<std::size_t>(2, mark.size()), ' ') << mark;
        }
        std::cout << "\n";
    }
    for (std::size_t e = 0; e < roots.size(); ++e)
        std::cout << "entry " << e << " (template " << puzzle.pieces[e].templateIndex << "): root " << roots[e].i
                  << "," << roots[e].j << "\n";
}

// grid is also the state before an output flag has been read; solveCommand uses that to notice two
// flags that disagree.
enum class SolveOutput { grid, script, pixels };

// Rounds to the nearest pixel, where a plain cast would cut 269.6 down to 269.
int pixel(float v) { return static_cast<int>(std::lround(v)); }

// The script presses play in frame 60; the level starts in that frame. The daily and weekly buttons
// wait until frame 120: the remote configuration that holds their puzzles answers after a second.
void printScript(const std::vector<vt::Drag>& drags, const std::string& which, std::ostream& out,
                 const std::string& button = "playButton") {
    const long long playFrame = button == "playButton" ? 60 : 120;
    out << "# level " << which << ": " << drags.size() << " pieces dragged onto their solution cells\n";
    out << playFrame << " widget " << button << "\n";
    // The drags start later than the button press by a wait that depends on the number of pieces,
    // so that the first press finds a piece that can be dragged.
    vt::writeDragScript(drags, playFrame + vt::framesUntilDraggable(drags.size()), out);
}

void printPixels(const std::vector<vt::Drag>& drags, std::ostream& out) {
    for (const vt::Drag& d : drags)
        out << "press " << pixel(d.press.x) << " " << pixel(d.press.y) << " release " << pixel(d.release.x) << " "
            << pixel(d.release.y) << "\n";
}

// Two separate paths: the grid form solves the text and prints the cells, while the other two ask
// for a plan of drags in pixels. screen and button therefore have no effect on the grid. source
// names the level in error messages and which names it in the script's first line.
int solveText(const std::string& text, const std::string& source, const std::string& which, SolveOutput output,
              vt::Vec2 screen, const vt::PieceSet& pieces, const std::string& button) {
    if (output == SolveOutput::grid) {
        vt::TextResult<vt::SolvedLevel> solved = vt::solveLevelText(text, pieces);
        if (!solved) {
            std::cerr << "voxtangle-levels: " << source << ": " << solved.error() << "\n";
            return 1;
        }
        printSolution(solved->puzzle, solved->roots);
        return 0;
    }
    vt::DragPlan plan = vt::planLevelSolution(pieces, text, screen);
    if (!plan.error.empty()) {
        std::cerr << "voxtangle-levels: " << source << ": " << plan.error << "\n";
        return 1;
    }
    if (output == SolveOutput::script)
        printScript(plan.drags, which, std::cout, button);
    else
        printPixels(plan.drags, std::cout);
    return 0;
}

// A text that is wholly a number names a level in the data folder; anything else is a path. "12"
// opens Levels/level12.txt and "007" opens level7.txt, while a file that is itself called 12 has
// to be given as "./12".
int runSolve(const std::string& which, SolveOutput output, vt::Vec2 screen, const fs::path& dataDir,
             const vt::PieceSet& pieces) {
    std::optional<int> index = readNumber<int>(which);
    fs::path path = index ? dataDir / "Levels" / ("level" + std::to_string(*index) + ".txt") : fs::path(which);
    std::optional<std::string> text = readInput(path);
    if (!text) return 1;
    return solveText(*text, path.string(), which, output, screen, pieces, "playButton");
}

// The built-in daily or weekly puzzle: its text, then its solution in the asked form.
int runPuzzle(bool weekly, const std::optional<std::string>& date, SolveOutput output, vt::Vec2 screen,
              const vt::PieceSet& pieces) {
    // Today unless a date was given, which matches the choice builtInPuzzleSource makes for the
    // game.
    vt::CalendarDate day = vt::localToday();
    if (date) {
        std::optional<vt::CalendarDate> parsed = vt::parseCalendarDate(*date);
        // The date is first looked at here, after the pieces were loaded, but a bad one still
        // counts as wrong usage and exits with 2.
        if (!parsed) return usageError("--date needs a date like 2026-12-23");
        day = *parsed;
    }
    // These are the functions the game's built-in source calls, so for the same pieces and day the
    // tool works on the same puzzle.
    std::string text = weekly ? vt::weeklyPuzzle(pieces, day) : vt::dailyPuzzle(pieces, day);
    std::string which = (weekly ? "weekly " : "daily ") + vt::calendarDateText(day);
    // The level text is printed for the grid form alone. The other forms are input for something
    // else, and the extra lines would get mixed into it.
    if (output == SolveOutput::grid) std::cout << "# " << which << "\n" << text;
    return solveText(text, which, which, output, screen, pieces, weekly ? "weeklyButton" : "dailyButton");
}

// Splits at the first 'x'; "540x960x2" fails because "960x2" is not wholly a number. Both sides
// must be at least 1, and no upper limit applies but that of int.
std::optional<vt::Vec2> readScreen(const std::string& text) {
    std::size_t x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    auto w = readNumber<int>(text.substr(0, x));
    auto h = readNumber<int>(text.substr(x + 1));
    if (!w || !h || *w < 1 || *h < 1) return std::nullopt;
    return vt::Vec2(static_cast<float>(*w), static_cast<float>(*h));
}

// A bar redrawn in place on a terminal; otherwise a line at every tenth, so a log shows it too.
void showProgress(int done, int total, bool terminal) {
    if (!terminal) {
        // Prints when the integer tenth changes. Of 1000 levels, number 99 is still in tenth 0 and
        // number 100 is in tenth 1, so a line appears at 100. With ten levels or fewer each one
        // gets its line.
        if (total > 0 && (done == total || done * 10 / total != (done - 1) * 10 / total))
            std::fprintf(stderr, "generated %d/%d levels\n", done, total);
        return;
    }
    constexpr int kWidth = 40;
    // 250 of 1000 levels fill 10 of the 40 places. A total of 0 shows a full bar and avoids the
    // division.
    int filled = total > 0 ? done * kWidth / total : kWidth;
    // The carriage return goes back to the start of the line, so each call draws over the bar
    // before it.
    std::fprintf(stderr, "\r[%s%s] %d/%d", std::string(static_cast<std::size_t>(filled), '#').c_str(),
                 std::string(static_cast<std::size_t>(kWidth - filled), '.').c_str(), done, total);
    // The line is ended after the last level, so that later output does not continue behind the
    // bar.
    if (done == total) std::fputc('\n', stderr);
    std::fflush(stderr);
}

// Writes to a temporary file beside the target and then renames it. A write that fails returns
// before the rename, so a level already there under the final name keeps its text.
bool writeLevel(const fs::path& path, const std::string& text) {
    fs::path temporary = path;
    // Appended to the full name, giving "level7.txt.tmp". It stays in the same folder, so the
    // rename does not cross file systems.
    temporary += ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << text;
        // Output may still sit in the stream's buffer; without the flush a full disk could go
        // unnoticed until the stream closes, after the test below.
        file.flush();
        if (!file) {
            std::cerr << "voxtangle-levels: cannot write " << temporary.string() << "\n";
            return false;
        }
    }
    std::error_code ec;
    // The block above has closed the file by now. This overload reports through ec instead of
    // throwing, so the message can name the path.
    fs::rename(temporary, path, ec);
    if (ec) {
        std::cerr << "voxtangle-levels: cannot write " << path.string() << ": " << ec.message() << "\n";
        return false;
    }
    return true;
}

// Works in three steps: read the earlier levels, generate all the new texts in memory, then write
// them. An exception while generating therefore leaves no new level file behind.
int runGenerate(int count, std::uint64_t seed, int from, int jobs, const fs::path& out, const vt::PieceSet& pieces) {
    std::error_code ec;
    // A folder that already exists is not an error, so a run can be continued in place.
    fs::create_directories(out, ec);
    if (ec) {
        std::cerr << "voxtangle-levels: cannot create " << out.string() << ": " << ec.message() << "\n";
        return 1;
    }
    // A run continued with --from must not repeat the levels already there.
    std::vector<std::string> earlier;
    // Covers 0 to from - 1; with from at 0 the loop does not run and the list stays empty.
    for (int index = 0; index < from; ++index) {
        std::string why;  // a level that is missing or unreadable there has nothing to repeat
        if (std::optional<std::string> text = vt::readWholeFile(out / ("level" + std::to_string(index) + ".txt"), why))
            earlier.push_back(std::move(*text));
    }
    // Tests stderr because the progress goes there; sending stdout to a file does not change the
    // display.
    const bool terminal = isatty(STDERR_FILENO) != 0;
    std::vector<std::string> texts;
    try {
        texts = vt::generateRun(pieces, seed, from, count, earlier, jobs,
                                [terminal](int done, int total) { showProgress(done, total, terminal); });
    } catch (const std::exception& e) {
        // The leading newline moves off a progress bar that may be half drawn.
        std::cerr << "\nvoxtangle-levels: " << e.what() << "\n";
        return 1;
    }
    // texts[k] is level from + k: with from at 1000 the first text becomes level1000.txt. The
    // first write that fails ends the run, and the levels written before it stay.
    for (int k = 0; k < count; ++k)
        if (!writeLevel(out / ("level" + std::to_string(from + k) + ".txt"), texts[static_cast<std::size_t>(k)])) return 1;
    return 0;
}

// Reads all its arguments before loading the pieces, so a mistyped option is reported as such even
// when the data folder is bad too.
int checkCommand(const std::vector<std::string>& rest, const fs::path& dataDir, vt::PieceSet& pieces) {
    std::optional<fs::path> folder, plot;
    bool summaryOnly = false;
    for (std::size_t k = 0; k < rest.size(); ++k) {
        const std::string& a = rest[k];
        if (a == "--summary") {
            summaryOnly = true;
        } else if (a == "--plot") {
            if (k + 1 >= rest.size()) return usageError("--plot needs a file");
            // ++k takes the file name along, so the loop does not see it again as a folder.
            plot = fs::path(rest[++k]);
        } else if (a.starts_with("-")) {
            return usageError("unknown option '" + a + "' for check");
        } else if (!folder) {
            folder = fs::path(a);
        } else {
            return usageError("check takes at most one folder");
        }
    }
    if (!loadPieces(dataDir, pieces)) return 1;
    return runCheck(folder ? *folder : dataDir / "Levels", pieces, summaryOnly, plot);
}

// The options of solve (and daily, weekly) and of generate, each read by a function of its own, as
// those of check above.
int solveCommand(const std::string& command, const std::vector<std::string>& rest, const fs::path& dataDir,
                 vt::PieceSet& pieces) {
    // daily and weekly share this reader with solve. They accept --date and take no level
    // argument, while solve is the reverse.
    const bool puzzle = command != "solve";
    std::optional<std::string> date;
    SolveOutput output = SolveOutput::grid;
    vt::Vec2 screen = vt::layout::kScriptScreen;
    std::string which;
    for (std::size_t k = 0; k < rest.size(); ++k) {
        const std::string& a = rest[k];
        if (a == "--script" || a == "--pixels") {
            SolveOutput wanted = a == "--script" ? SolveOutput::script : SolveOutput::pixels;
            // The same flag twice is harmless; a different one after the first is refused, because
            // output is then no longer grid.
            if (output != SolveOutput::grid && output != wanted) return usageError("--script and --pixels exclude each other");
            output = wanted;
        } else if (a == "--screen") {
            if (k + 1 >= rest.size()) return usageError("--screen needs WxH");
            std::optional<vt::Vec2> s = readScreen(rest[++k]);
            if (!s) return usageError("--screen needs WxH, e.g. 540x960");
            screen = *s;
        } else if (puzzle && a == "--date") {
            if (k + 1 >= rest.size()) return usageError("--date needs YYYY-MM-DD");
            // Kept as text here; runPuzzle parses it.
            date = rest[++k];
        } else if (a.starts_with("-") || puzzle) {
            // For daily and weekly this also catches plain words, since the day is chosen by
            // --date and there is no level to name.
            return usageError("unknown option '" + a + "' for " + command);
        } else if (which.empty()) {
            which = a;
        } else {
            return usageError("solve takes one level");
        }
    }
    if (puzzle) {
        if (!loadPieces(dataDir, pieces)) return 1;
        return runPuzzle(command == "weekly", date, output, screen, pieces);
    }
    // Tested before the pieces are loaded, so a forgotten level does not first cause an error
    // about files.
    if (which.empty()) return usageError("solve needs a level number or file");
    if (!loadPieces(dataDir, pieces)) return 1;
    return runSolve(which, output, screen, dataDir, pieces);
}

// The loop leaves count at 1 or more and from at 0 or more. The test against the largest int
// relies on that: it subtracts count from the limit, which cannot overflow, where adding from and
// count could.
int generateCommand(const std::vector<std::string>& rest, const fs::path& dataDir, vt::PieceSet& pieces) {
    // Plain values with their defaults: only the output folder has none.
    int count = vt::kShippedLevelCount, from = 0;
    // hardware_concurrency may return 0 when the number of cores is not known; the max turns that
    // into one thread.
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::uint64_t seed = vt::kShippedSeed;
    std::optional<fs::path> out;
    for (std::size_t k = 0; k < rest.size(); ++k) {
        const std::string& a = rest[k];
        // The name is checked before its value is looked for, so an unknown option at the end is
        // called unknown and not "needs a value". It also means the last else below can only be
        // --out.
        if (a != "--count" && a != "--seed" && a != "--from" && a != "--out" && a != "--jobs")
            return usageError("unknown option '" + a + "' for generate");
        if (k + 1 >= rest.size()) return usageError(a + " needs a value");
        const std::string& value = rest[++k];
        if (a == "--count") {
            std::optional<int> n = readNumber<int>(value);
            if (!n || *n < 1) return usageError("--count needs a whole number from 1");
            count = *n;
        } else if (a == "--seed") {
            // Reads the full unsigned 64-bit range; a minus sign is refused.
            std::optional<std::uint64_t> n = readNumber<std::uint64_t>(value);
            if (!n) return usageError("--seed needs a whole number");
            seed = *n;
        } else if (a == "--from") {
            std::optional<int> n = readNumber<int>(value);
            if (!n || *n < 0) return usageError("--from needs a whole number from 0");
            from = *n;
        } else if (a == "--jobs") {
            std::optional<int> n = readNumber<int>(value);
            if (!n || *n < 1) return usageError("--jobs needs a whole number from 1");
            jobs = *n;
        } else {
            out = fs::path(value);
        }
    }
    if (!out) return usageError("generate needs --out");
    // from + count, one past the last index written, must still be an int.
    if (from > std::numeric_limits<int>::max() - count)
        return usageError("--from " + std::to_string(from) + " --count " + std::to_string(count) +
                          " goes past the last level index, " + std::to_string(std::numeric_limits<int>::max()));
    if (!loadPieces(dataDir, pieces)) return 1;
    return runGenerate(count, seed, from, jobs, *out, pieces);
}

// Separates the tool's own options from the command's. --help, --version and --data are recognised
// on either side of the command; what else follows the command is passed on in its order, for the
// command's function to judge.
int runTool(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::optional<fs::path> dataDir;
    std::string command;
    std::vector<std::string> rest;

    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& a = args[k];
        // Acts as soon as it is reached, so "check --help" shows the help and checks nothing.
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (a == "--version") {
            std::cout << "voxtangle-levels " << VT_VERSION << "\n";
            return 0;
        }
        if (a == "--data") {
            if (k + 1 >= args.size()) return usageError("--data needs a folder");
            // When --data is repeated, the last folder wins. The folder is not examined here: a
            // wrong one shows up when loadPieces looks for pieces.txt in it.
            dataDir = args[++k];
        } else if (command.empty() && !a.starts_with("-")) {
            // The first argument without a dash is the command. A dashed one before it is refused
            // at once, as there is no command yet to pass it to.
            command = a;
        } else if (command.empty()) {
            return usageError("unknown option '" + a + "'");
        } else {
            rest.push_back(a);
        }
    }
    // The command's name is settled before any data folder is searched for, so a typing mistake is
    // reported even where no data is installed.
    if (command.empty()) return usageError("no command given");
    if (command != "check" && command != "solve" && command != "generate" && command != "daily" &&
        command != "weekly")
        return usageError("unknown command '" + command + "'");
    // The search for shipped data runs only without --data, so the tool also works on a folder
    // when no game data can be found.
    if (!dataDir) {
        vt::ShippedData shipped = vt::findShippedData(vt::currentExecutable());
        if (!shipped.ok()) {
            std::cerr << "voxtangle-levels: " << shipped.error() << "\n";
            return 1;
        }
        dataDir = shipped.path;
    }

    // Still empty here; each command's function fills it through loadPieces once its own arguments
    // are in order.
    vt::PieceSet pieces;

    if (command == "check") return checkCommand(rest, *dataDir, pieces);

    if (command == "solve" || command == "daily" || command == "weekly") return solveCommand(command, rest, *dataDir, pieces);

    // The names were checked above, so generate is the one command left.
    return generateCommand(rest, *dataDir, pieces);
}

}  // namespace

int main(int argc, char** argv) {
    // Anything that escapes (an allocation that fails, a library that throws) ends the tool with one
    // line and a failure status, never with an abort and no word.
    try {
        // Passes on 0 for success, 1 for a failure and 2 for wrong usage.
        return runTool(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "voxtangle-levels: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "voxtangle-levels: stopped by an unexpected error\n";
    }
    // Both handlers fall through to here, so an exception ends with the same status as an ordinary
    // failure.
    return 1;
}
