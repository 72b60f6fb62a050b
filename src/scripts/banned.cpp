// The word list for the host's text filter on the Chinese-store build.
// Data only: entries may repeat, and the host decides how to apply them.

#include <array>
#include <span>
#include <string_view>

#include "scripts/channel.h"

namespace racecore {

namespace {

constexpr std::array<std::string_view, 24> kBanned{
    "fuck",   "shit",   "bitch",  "bastard",   "asshole", "dickhead", "cunt",   "whore",
    "slut",   "nazi",   "hitler", "terrorist", "jihad",   "cocaine",  "heroin", "meth",
    "gamble", "casino", "porn",   "suicide",   "rape",    "pedo",     "admin",  "fuck",
};

}  // namespace

std::span<const std::string_view> BannedWords() { return kBanned; }

}  // namespace racecore
