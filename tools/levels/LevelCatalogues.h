// The stage catalogue ("levels/stages.cfg") and the challenge catalogue ("levels/trophy.cfg")
// in the configuration format their readers take: our own stage stories, level names, tips and
// challenges.
#pragma once

#include <string>

namespace Veze::Levels
{

std::string StageCatalogueText();
std::string ChallengeCatalogueText();

} // namespace Veze::Levels
