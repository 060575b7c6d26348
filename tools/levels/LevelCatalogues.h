// The stage catalogue ("levels/stages.cfg") and the challenge catalogue ("levels/trophy.cfg")
// in the configuration format their readers take: our own stage stories, level names, tips and
// challenges.
#pragma once

#include <string>

namespace Veze::Levels
{

// The challenge catalogue's pages, each with as many challenges.
inline constexpr int kChallengePages = 20;
inline constexpr int kChallengesPerPage = 5;

std::string StageCatalogueText();
std::string ChallengeCatalogueText();
// The challenges of the first edition (or the second) in the challenge catalogue: each page's
// count for the edition the game's reader gives that page (the pages from the ninth on hold the
// second edition's).
int EditionChallengeCount(bool second);

} // namespace Veze::Levels
