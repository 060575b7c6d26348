// The stage catalogue ("levels/stages.cfg") and the challenge catalogue ("levels/trophy.cfg")
// in the configuration format their readers take: our own stage stories, level names, tips and
// challenges.
#pragma once

#include "game/data/TrophyMgr.h"

#include <string>

namespace Veze::Levels
{

// The challenge catalogue's pages, both editions' as the game reads them, each with as many
// challenges.
inline constexpr int kChallengePages = static_cast<int>(kFirstPackPages + kSecondPackPages);
inline constexpr int kChallengesPerPage = kTrophiesPerPage;

std::string StageCatalogueText();
std::string ChallengeCatalogueText();

} // namespace Veze::Levels
