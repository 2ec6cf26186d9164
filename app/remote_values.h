#pragma once
// What the game accepts from the remote configuration, checked before a value is kept or put in force:
// a level text ("CRAZY", "level" + a number) must parse and have exactly one solution within the
// solver's step budget, else the shipped level (or the one in force) stays; the advert pacing
// ("firstAD", "frequencyAD") must be a whole number of minutes from 0 (an advert at once) to
// kMaxAdMinutes (a day); no value may
// hold a NUL. An empty level text is kept: it means "no such level here", and the fallbacks apply.
#include <optional>
#include <string>

#include "levelmodel/piece_set.h"
#include "platform/local/remote_source.h"

namespace vt {

inline constexpr int kMaxAdMinutes = 24 * 60;

// Why the value under key is refused; nullopt when it is kept. Keys the game does not read are kept.
std::optional<std::string> remoteValueRefusal(const std::string& key, const std::string& value, const PieceSet& pieces);

// The check above with its piece set, safe to call from any thread.
RemoteValueCheck remoteValueCheck(PieceSet pieces);

}  // namespace vt
