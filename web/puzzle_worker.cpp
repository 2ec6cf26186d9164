// Today's daily and weekly puzzles, made in a Web Worker of the page (puzzle_worker.js loads this
// module): the generator takes a good part of a second on a phone, which on the page's own thread,
// where the web build runs its services' jobs, would hold up the page for all that time. The
// result goes to the page; the game's remote configuration takes it when it is of the same day,
// and makes the puzzles itself otherwise.
#include <emscripten.h>

#include <exception>
#include <fstream>
#include <sstream>
#include <string>

#include "levelgen/daily_puzzles.h"
#include "levelmodel/piece_set.h"

namespace {

EM_JS(void, postPuzzles, (const char* date, const char* daily, const char* weekly), {
    postMessage({ date: UTF8ToString(date), daily: UTF8ToString(daily), weekly: UTF8ToString(weekly) });
});
EM_JS(void, postFailure, (const char* why), { postMessage({ error: UTF8ToString(why) }); });

}  // namespace

int main() {
    try {
        std::ifstream in("/pieces.txt", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        vt::TextResult<vt::PieceSet> pieces = vt::PieceSet::parse(text.str());
        if (!pieces) {
            postFailure(("the piece set: " + pieces.error()).c_str());
            return 0;
        }
        vt::CalendarDate today = vt::localToday();
        std::string daily = vt::dailyPuzzle(pieces.value(), today);
        std::string weekly = vt::weeklyPuzzle(pieces.value(), today);
        postPuzzles(vt::calendarDateText(today).c_str(), daily.c_str(), weekly.c_str());
    } catch (const std::exception& e) {
        postFailure(e.what());
    }
    return 0;
}
