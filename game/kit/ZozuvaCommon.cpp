// Game facts: stage and character colours, the stage to character mapping in both editions,
// player-name texts and a random float.
#include "game/kit/ZozuvaCommon.h"

#include "framework/app/AppServices.h"
#include "framework/util/MTRand.h"

#include <iterator>

namespace Veze
{

namespace
{

// Answers small game questions from fixed tables: which character belongs to a stage, which colour
// either has, and which string-table id a default player name has. An index outside a table gives
// a fallback (0 or white) instead of a read past its end, except that high stages of pack 1 clamp
// to the last entry. The text and sound helpers accept a null application, so callers need not
// test for one.
constexpr int kFirstEditionCharacters[11] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11};
constexpr int kSecondEditionCharacters[12] = {0, 1, 5, 2, 3, 4, 6, 8, 7, 9, 10, 11};
// The inverse of kSecondEditionCharacters, so the two must change together: stage 2 has character
// 5 there, and entry 5 here is 2.
constexpr int kSecondEditionStageOfCharacter[12] = {0, 1, 3, 4, 5, 2, 6, 8, 7, 9, 10, 11};

constexpr int kCharacterColors[11] = {0x65AAF5, 0x9BD54D, 0xF3C13E, 0xCB43FF, 0x28E5FF, 0x7C2C45,
                                      0xFEB0E0, 0xF55E57, 0xFED811, 0x938F8E, 0xAD3EFD};
// Differs from the character colours in entry 9 alone.
constexpr int kStageColors[11] = {0x65AAF5, 0x9BD54D, 0xF3C13E, 0xCB43FF, 0x28E5FF, 0x7C2C45,
                                  0xFEB0E0, 0xF55E57, 0xFED811, 0xDFF7F9, 0xAD3EFD};
// These are kStageColors rearranged by kSecondEditionCharacters: stage 2 has character 5 and so
// takes entry 5, 0x7C2C45.
constexpr int kSecondEditionStageColors[11] = {0x65AAF5, 0x9BD54D, 0x7C2C45, 0xF3C13E, 0xCB43FF, 0x28E5FF,
                                               0xFEB0E0, 0xFED811, 0xF55E57, 0xDFF7F9, 0xAD3EFD};
constexpr int kWhite = 0xFFFFFF;

// A default player name with its text ids (from the narrow and the wide form) and its text.
struct DefaultName
{
    const char* mName;
    int mNarrowId;
    int mWideId;
};
// Names match exactly, so the spellings with and without a space need rows of their own.
constexpr DefaultName kDefaultNames[] = {{"Computer", 471, 476},
                                         {"Player2", 472, 477},
                                         {"Player 2", 473, 478},
                                         {"Player1", 474, 479},
                                         {"Player 1", 475, 480}};

// The text id of a default player name, or -1 for any other name.
int DefaultNameTextId(const std::string& name)
{
    for (const DefaultName& entry : kDefaultNames)
    {
        if (name == entry.mName)
            return entry.mNarrowId;
    }
    return -1;
}

int DefaultNameTextId(const VezeString& name)
{
    for (const DefaultName& entry : kDefaultNames)
    {
        if (name == StringToWString(entry.mName))
            return entry.mWideId;
    }
    return -1;
}

// N comes from the table itself, so the bound follows its size: with 11 entries, index 11 or -1
// gives white.
template <size_t N> int ColorFrom(const int (&table)[N], int index)
{
    return index >= 0 && index < static_cast<int>(N) ? table[index] : kWhite;
}

} // namespace

std::string ButtonClearSideProperty(const std::string& imageId, bool right)
{
    return imageId + (right ? "_CLEAR_RIGHT" : "_CLEAR_LEFT");
}

VezeString Localized(const AppServices* app, int id, const VezeString& text)
{
    return app != nullptr ? app->GetLocalizedString(id, text) : text;
}

void PlayAppSample(AppServices* app, int sound)
{
    if (app != nullptr)
        app->PlaySample(sound);
}

float GetRandFloat()
{
    const int r = Rand() % 1000;
    // Maps 0..999 by halves of the range: 750 gives 250 / 500 = 0.5, and 999 gives 0.998, so 1.0
    // is not reached.
    return static_cast<float>(r - 500) / 500.0f;
}

int GetColorForCharacter(int character, int, bool)
{
    return ColorFrom(kCharacterColors, character);
}

int GetColorForStage(int stage, int levelPack, bool firstOrder)
{
    if (!firstOrder && levelPack != 0)
        return ColorFrom(kSecondEditionStageColors, stage);
    return ColorFrom(kStageColors, stage);
}

int GetCharacterForStage(int stage, int levelPack)
{
    if (levelPack == 0)
        return stage >= 0 && stage <= 10 ? kFirstEditionCharacters[stage] : 0;
    if (levelPack == 1)
    {
        if (stage < 0)
            return 0;
        return kSecondEditionCharacters[stage > 11 ? 11 : stage];
    }
    return 0;
}

int GetStageForCharacter(int character)
{
    if (character < 0 || character >= static_cast<int>(std::size(kSecondEditionStageOfCharacter)))
        return 0;
    return kSecondEditionStageOfCharacter[character];
}

float GetAngleConstraint()
{
    return 85.5f;
}

void SetAppTitle(const VezeString&) {}

// Inside the namespace this hides the C library's function of the same name, so an unqualified
// call lands here and does not depend on the locale.
bool isalnum(wchar_t c)
{
    return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') ||
           (c >= 192 && c <= 255);
}

// The narrow and wide overloads look up different ids for the same name: "Player 1" is 475 here
// and 480 in the other.
VezeString GetLocalizedPlayerName(const AppServices* app, const std::string& name)
{
    const VezeString wide = StringToWString(name);
    const int id = DefaultNameTextId(name);
    return id >= 0 ? Localized(app, id, wide) : wide;
}

VezeString GetLocalizedPlayerName(const AppServices* app, const VezeString& name)
{
    const int id = DefaultNameTextId(name);
    return id >= 0 ? Localized(app, id, name) : name;
}

} // namespace Veze
