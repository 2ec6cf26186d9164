/*
 * Gives the platform's remote configuration the source it fetches from and, when the shipped piece
 * set can be read, the check its values must pass. setUpRemoteConfig does this once and logs its
 * choice; the callable from builtInPuzzleSource does its work later, at each fetch.
 */
#include "app/remote_setup.h"

#include "app/local_platform.h"
#include "app/remote_values.h"
#include "platform/local/http_remote_source.h"
#include "levelmodel/level_numbers.h"

namespace vt {

RemoteSource builtInPuzzleSource(PieceSet pieces, std::optional<CalendarDate> fixedDate, MadePuzzles madeElsewhere) {
    return [pieces = std::move(pieces), fixedDate, madeElsewhere = std::move(madeElsewhere)](const std::atomic<bool>&) {
        // The day is read at each fetch, so without a fixed date a fetch after midnight makes the
        // new day's puzzles.
        CalendarDate date = fixedDate ? *fixedDate : localToday();
        FetchAnswer answer;
        answer.kind = FetchAnswer::Kind::values;
        answer.remember = false;
        std::optional<std::pair<std::string, std::string>> made;
        if (madeElsewhere) made = madeElsewhere(date);
        // first is the daily puzzle and second the weekly one. Each is moved out on its own, so
        // made can still be tested on the next line.
        answer.values[levels::remoteKey(levels::kDaily)] = made ? std::move(made->first) : dailyPuzzle(pieces, date);
        answer.values[levels::remoteKey(levels::kWeekly)] = made ? std::move(made->second) : weeklyPuzzle(pieces, date);
        return answer;
    };
}

void setUpRemoteConfig(LocalPlatform& local, const RemoteSetup& setup) {
    Platform& p = local.platform();
    std::optional<std::string> text = p.resources->load("pieces");
    TextResult<PieceSet> pieces = text ? PieceSet::parse(*text) : TextResult<PieceSet>::failure("no piece set is shipped");
    // Without a piece set no level can be checked, nor played: values are then kept unchecked.
    if (pieces) local.remoteConfig().setValueCheck(remoteValueCheck(pieces.value()));
    // A URL in setup, even an empty one, keeps the preference from being read.
    std::string url = setup.url ? *setup.url : p.prefs->getString("remoteConfigUrl");
    if (!url.empty()) {
        std::string shown = urlForLog(url);
        local.remoteConfig().setSource(httpRemoteSource({url}), shown);
        local.log().info("remote configuration: fetched from " + shown);
        return;
    }
    if (!pieces) {
        local.log().error("remote configuration: the built-in puzzles cannot be made (" + pieces.error() + ")");
        return;
    }
    std::optional<CalendarDate> date;
    if (setup.date) date = parseCalendarDate(*setup.date);
    // Moves the piece set away, so this must stay after the value check has been given its own
    // copy.
    local.remoteConfig().setSource(builtInPuzzleSource(std::move(pieces).value(), date, setup.madeElsewhere), "the built-in puzzles");
    local.log().info("remote configuration: no URL set; the daily and weekly puzzles of " +
                     calendarDateText(date ? *date : localToday()) + " are made here");
}

}  // namespace vt
