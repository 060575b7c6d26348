// Game helpers: stage to character.
#include "game/app/ZozuvaCommon.h"

namespace Veze
{

namespace
{

// Stage 10 maps to character 11, so pack 0 never gives character 10.
constexpr int kFirstEditionCharacters[11] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11};
constexpr int kSecondEditionCharacters[12] = {0, 1, 5, 2, 3, 4, 6, 8, 7, 9, 10, 11};

} // namespace

int GetCharacterForStage(int stage, int levelPack)
{
    if (levelPack == 0)
        return stage >= 0 && stage <= 10 ? kFirstEditionCharacters[stage] : 0;
    if (levelPack == 1)
    {
        if (stage < 0)
            return 0;
        // Negative stages have already returned, so the index stays within 0 to 11: stage 2 gives
        // character 5, stage 15 gives 11.
        return kSecondEditionCharacters[stage > 11 ? 11 : stage];
    }
    return 0;
}

} // namespace Veze
