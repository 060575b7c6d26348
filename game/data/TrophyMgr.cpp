// Reads the challenge catalogue and answers its lookups.
#include "game/data/TrophyMgr.h"

#include "framework/data/ConfigParser.h"
#include "framework/data/StringParserLists.h"
#include "framework/util/Log.h"
#include "framework/util/StringUtil.h"
#include "game/data/CatalogueBundle.h"
#include "game/data/LevelProgress.h"
#include "game/data/NameTables.h"
#include "game/kit/Edition.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace Veze
{
namespace
{

// Reads the challenge catalogue into pages of trophies and looks them up by page index or by id.
// ReadConfig walks the top level of the file, ReadTrophyPage handles a page with its trophies,
// ReadTrophyConfig passes each trophy key to its reader, and FinishTrophy checks the finished
// trophy and enters it in mTrophyMap. Pages and map refer to the same trophy objects, so they are
// filled and cleared together. A parser exception anywhere on this path ends in ReadConfig, which
// drops the whole catalogue instead of keeping a part of it.
bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Needs a character that IsHexDigit accepts. Setting bit 0x20 turns an upper-case letter into
// lower case, so 'B' and 'b' both give 11.
int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    return (c | 0x20) - 'a' + 10;
}

// A hexadecimal number at the start of TEXT as the "%x" scan reads it: leading white space, an
// optional sign and an optional "0x". More digits than 32 bits hold saturate.
bool ScanHex(const std::string& text, int& out)
{
    size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || (text[pos] >= '\t' && text[pos] <= '\r')))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';
    // The prefix is skipped only when a hexadecimal digit follows it. Otherwise the '0' itself is
    // read as the number, so "0x" alone gives 0 and not a failure.
    if (pos + 2 < text.size() && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X') &&
        IsHexDigit(text[pos + 2]))
        pos += 2;
    if (pos >= text.size() || !IsHexDigit(text[pos]))
        return false;
    uint64_t value = 0;
    // The cap is applied at each digit, so the 64-bit product cannot overflow however long the
    // text is. Reading stops at the first other character: "1z" gives 1.
    for (; pos < text.size() && IsHexDigit(text[pos]); ++pos)
        value = std::min<uint64_t>(value * 16 + static_cast<uint64_t>(HexDigitValue(text[pos])), UINT32_MAX);
    // The sign is applied in unsigned arithmetic, which wraps without undefined behaviour. "-1"
    // gives -1, and so does "FFFFFFFF", whose bits are the same.
    const uint32_t bits = static_cast<uint32_t>(value);
    out = static_cast<int>(negative ? 0u - bits : bits);
    return true;
}

// VALUE + ADD without overflowing.
int SaturatedAdd(int value, int64_t add)
{
    // The sum is formed in 64 bits and then clamped, so INT_MAX plus 1 stays INT_MAX.
    return static_cast<int>(std::clamp<int64_t>(value + add, INT_MIN, INT_MAX));
}

// Compares without case. A miss returns N, the length of the table, and the readers detect it by
// comparing with NUM_STYLESHOTS or NUM_POWERUPS, so a name table must not be shorter than its
// enum.
template <size_t N> int IndexOfName(const wchar_t* const (&names)[N], const std::wstring& name)
{
    for (size_t i = 0; i < N; ++i)
    {
        if (wcsicmp(names[i], name.c_str()) == 0)
            return static_cast<int>(i);
    }
    return static_cast<int>(N);
}

} // namespace

int TrophyInfo::GetCharacterId(int levelIndex) const
{
    if (mCharacters.empty() || levelIndex < 0)
        return 0;
    // The last entry serves the levels beyond the end of the list: with two characters, level
    // index 5 uses the second one. A single entry therefore covers the whole challenge.
    return mCharacters[std::min(static_cast<size_t>(levelIndex), mCharacters.size() - 1)];
}

// Picks the entry as GetCharacterId does, but answers null when there is no opponent. The pointer
// leads into mOpponents, so it must not be kept across a change of that list.
OpponentInfo* TrophyInfo::GetOpponentInfo(int levelIndex)
{
    if (mOpponents.empty() || levelIndex < 0)
        return nullptr;
    return &mOpponents[std::min(static_cast<size_t>(levelIndex), mOpponents.size() - 1)];
}

// PROGRESS is kept as a pointer and used later to resolve character names, so it must outlive the
// reads. With null, names other than "None" and "Rand" are reported as not found.
TrophyMgr::TrophyMgr(const LevelProgress* progress) : mProgress(progress)
{
    Clear();
}

void TrophyMgr::Load(const char* path)
{
    if (path != nullptr)
    {
        ReadConfig(path);
        return;
    }
    const CatalogueBundle* bundle = GetCatalogueBundle();
    ReadConfig(bundle != nullptr ? bundle->GetResourcePath("levels/trophy.cfg") : std::string());
}

// Replaces the catalogue. It is cleared before the read, so that ids of an earlier read do not
// count as duplicates, and again after a parser exception.
void TrophyMgr::ReadConfig(const std::string& path)
{
    Clear();
    ConfigParser parser(true);
    try
    {
        parser.Open(path, true);
        while (parser.ReadNext())
        {
            if (parser.GetType() == ConfigParser::ITEM_GROUP_START)
            {
                if (!parser.GroupTypeIs(L"Page", 1))
                    parser.ErrorUnexpectedGroupType();
                ReadTrophyPage(parser);
            }
            else
                parser.Error(L"Unexpected stuff", true, true);
        }
    }
    catch (const ParserException&)
    {
        // The text is printed as it stands: it may hold anything the file holds.
        if (GetCatalogueBundle() != nullptr)
            Log(LogLevel::Error, "game", "Trophy error: " + WStringToString(parser.GetError()));
        Clear();
    }
}

// Called once the start of the page group has been read, and returns at its end. TROPHY tells the
// two nesting levels apart: while it is null, keys and the group end belong to the page, otherwise
// to the open trophy.
void TrophyMgr::ReadTrophyPage(ConfigParser& parser)
{
    mPages.emplace_back();
    mPages.back().mName = parser.GetGroupName();
    TrophyInfo* trophy = nullptr;
    while (parser.ReadNext())
    {
        TrophyPage& page = mPages.back();
        switch (parser.GetType())
        {
        case ConfigParser::ITEM_GROUP_START:
            if (!parser.GroupTypeIs(L"Trophy", 2))
                parser.ErrorUnexpectedGroupType();
            trophy = new TrophyInfo;
            page.mTrophies.push_back(trophy);
            trophy->mName = parser.GetGroupName();
            // The pack follows from the index of the page just added, the last in mPages. This is
            // a default that a LevelPackVovoze key of the trophy replaces.
            trophy->mLevelPackVovoze = PackOfPage(static_cast<int>(mPages.size()) - 1);
            break;
        case ConfigParser::ITEM_KEY:
            if (trophy != nullptr)
                ReadTrophyConfig(parser, trophy);
            else if (parser.KeyIs(L"Desc"))
                page.mDesc = parser.GetValParser()->ReadString(false, true);
            else if (parser.KeyIs(L"SmallDesc"))
                page.mSmallDesc = parser.GetValParser()->ReadString(false, true);
            else
                parser.ErrorUnexpectedKey();
            break;
        case ConfigParser::ITEM_GROUP_END:
            if (trophy == nullptr)
                return;
            FinishTrophy(parser, trophy, page);
            trophy = nullptr;
            break;
        default:
            break;
        }
    }
}

// These checks wait for the end of the group because the id and the levels may stand anywhere in
// it. An id of 0 counts as not given, and ids must be unique across the pages, since they share
// one map.
void TrophyMgr::FinishTrophy(ConfigParser& parser, TrophyInfo* trophy, const TrophyPage& page)
{
    if (trophy->mId == 0)
        parser.Error(L"Must specifty trophy id.", false, true);
    if (mTrophyMap.count(trophy->mId) != 0)
        parser.Error(L"Id already exists: " + std::to_wstring(trophy->mId), false, true);
    // The challenge screens and the board start from the first level: a challenge needs one.
    if (trophy->mLevels.empty())
        parser.Error(L"Must specify trophy levels: " + std::to_wstring(trophy->mId), false, true);
    mTrophyMap[trophy->mId] = trophy;
    // The page text stands in only if its SmallDesc key came before this trophy ended; a later one
    // reaches just the trophies after it.
    if (trophy->mSmallDesc.empty())
        trophy->mSmallDesc = page.mSmallDesc;
}

void TrophyMgr::ReadTrophyConfig(ConfigParser& parser, TrophyInfo* trophy)
{
    StringParser* values = parser.GetValParser();
    const auto readInt = [values](int& field) { field = values->ReadInt(); };
    const auto readBool = [values](bool& field) { field = values->ReadBool(); };
    const auto readText = [values](std::wstring& field) { values->ReadString(field, false, true); };

    if (parser.KeyIs(L"Levels"))
        ReadLevels(parser, trophy);
    else if (parser.KeyIs(L"StyleShots"))
        ReadStyleShots(parser, trophy);
    else if (parser.KeyIs(L"Powerups"))
        ReadPowerups(parser, trophy);
    else if (parser.KeyIs(L"Characters"))
    {
        std::vector<std::wstring> names;
        StringParser_ReadStringList(*values, names, true);
        // Characters are appended, so a second Characters key extends the list, and Opponents
        // works the same way. A second Levels key replaces the earlier one.
        for (const std::wstring& name : names)
            trophy->mCharacters.push_back(ReadCharacterId(parser, name));
    }
    else if (parser.KeyIs(L"Opponents"))
    {
        std::vector<std::wstring> names;
        StringParser_ReadStringList(*values, names, true);
        // The difficulty stays 0 unless an OpponentDifficulty key follows.
        for (const std::wstring& name : names)
            trophy->mOpponents.push_back(OpponentInfo{ReadCharacterId(parser, name), 0});
    }
    else if (parser.KeyIs(L"OpponentDifficulty"))
        ReadOpponentDifficulty(parser, trophy);
    else if (parser.KeyIs(L"Id"))
        readInt(trophy->mId);
    else if (parser.KeyIs(L"Balls"))
        readInt(trophy->mBalls);
    else if (parser.KeyIs(L"NumOrange"))
        readInt(trophy->mNumOrange);
    else if (parser.KeyIs(L"Lives"))
        readInt(trophy->mLives);
    else if (parser.KeyIs(L"ScoreReset"))
        readBool(trophy->mScoreReset);
    else if (parser.KeyIs(L"ClearLevel"))
        readBool(trophy->mClearLevel);
    else if (parser.KeyIs(L"NoGreens"))
        readBool(trophy->mNoGreens);
    else if (parser.KeyIs(L"FreeballCovered"))
        readBool(trophy->mFreeballCovered);
    else if (parser.KeyIs(L"ScorePenaltyForNoOrange"))
        readInt(trophy->mScorePenaltyForNoOrange);
    else if (parser.KeyIs(L"ThumbnailOverride"))
        trophy->mThumbnailOverride = ReadImageName(parser);
    else if (parser.KeyIs(L"BackgroundOverride"))
        trophy->mBackgroundOverride = ReadImageName(parser);
    else if (parser.KeyIs(L"LevelPackVovoze"))
        readInt(trophy->mLevelPackVovoze);
    else if (parser.KeyIs(L"ScoreReq") || parser.KeyIs(L"ScoreCeil"))
    {
        int& field = parser.KeyIs(L"ScoreReq") ? trophy->mScoreReq : trophy->mScoreCeil;
        readInt(field);
        // A positive required score or ceiling switches the score reset off. The order of keys
        // matters: a ScoreReset key further down sets the flag again.
        if (field > 0)
            trophy->mScoreReset = false;
    }
    else if (parser.KeyIs(L"NoFreeballs"))
        readBool(trophy->mNoFreeballs);
    else if (parser.KeyIs(L"NoForceWin"))
        readBool(trophy->mNoForceWin);
    else if (parser.KeyIs(L"NoEndOnWin"))
        readBool(trophy->mNoEndOnWin);
    else if (parser.KeyIs(L"GravityMod"))
        trophy->mGravityMod = values->ReadFloat(1.0f);
    else if (parser.KeyIs(L"ProjSpeedMod"))
        trophy->mProjSpeedMod = values->ReadFloat(1.0f);
    else if (parser.KeyIs(L"StyleScoreReq"))
        readInt(trophy->mStyleScoreReq);
    else if (parser.KeyIs(L"UniqueStyleShotsReq"))
        readInt(trophy->mUniqueStyleShotsReq);
    else if (parser.KeyIs(L"Desc"))
        readText(trophy->mDesc);
    else if (parser.KeyIs(L"InGameDesc"))
        readText(trophy->mInGameDesc);
    else if (parser.KeyIs(L"SmallDesc"))
        readText(trophy->mSmallDesc);
    else
        parser.ErrorUnexpectedKey();
}

// Tells entries that stand for a choice of level from names of level files. For "rand" the first
// four letters decide, in either case, so a level file whose name begins that way would be taken
// for such an entry.
bool IsChosenLevelEntry(const std::string& entry)
{
    return StrPrefixNoCase(entry.c_str(), "rand", 4) || IsPickedLevelEntry(entry);
}

// Unlike "rand", the word must match as a whole: "Pick" qualifies, "pick2" does not.
bool IsPickedLevelEntry(const std::string& entry)
{
    return strcasecmp(entry.c_str(), "pick") == 0;
}

void TrophyMgr::ReadLevels(ConfigParser& parser, TrophyInfo* trophy)
{
    std::vector<std::wstring> entries;
    StringParser_ReadStringList(*parser.GetValParser(), entries, true);
    trophy->mLevels.clear();
    for (const std::wstring& entry : entries)
    {
        const std::string name = WStringToString(entry);
        trophy->mLevels.push_back(name);
        if (IsChosenLevelEntry(name))
            continue;
        // The name becomes part of a path: only a plain file name inside the levels folder will do.
        if (!IsPlainFileName(name))
            parser.Error(L"Invalid level name: " + entry, true, true);
        // Without a bundle the existence of the file is not checked, but the form of the name
        // still is.
        if (GetCatalogueBundle() != nullptr && !LevelFileExists(name))
            parser.Error(L"Level file not found: " + entry, true, true);
    }
}

void TrophyMgr::ReadStyleShots(ConfigParser& parser, TrophyInfo* trophy)
{
    std::vector<std::wstring> names;
    StringParser_ReadStringList(*parser.GetValParser(), names, true);
    for (const std::wstring& name : names)
    {
        const int shot = GetStyleShotByName(name);
        if (shot >= NUM_STYLESHOTS)
        {
            parser.Error(L"Style Shot not found: " + name, true, true);
            return;
        }
        // Each mention adds one, so a shot listed three times gets a count of 3.
        trophy->mStyleShotCounts[shot] = SaturatedAdd(trophy->mStyleShotCounts[shot], 1);
    }
}

// An entry is a name, optionally followed by "=" and a hexadecimal count. A power-up with "=10"
// has a count of 16 and adds 17; one without a count adds 2.
void TrophyMgr::ReadPowerups(ConfigParser& parser, TrophyInfo* trophy)
{
    std::vector<std::wstring> words;
    StringParser_ReadStringList(*parser.GetValParser(), words, true);
    for (const std::wstring& word : words)
    {
        int count = 1;
        std::wstring name = word;
        const size_t equals = word.find(L'=');
        // If no number follows the "=", NAME keeps the whole word, and the lookup below then
        // reports it as not found.
        if (equals != std::wstring::npos && ScanHex(WStringToString(word.substr(equals + 1)), count))
            name = word.substr(0, equals);
        else
            count = 1;

        // These two are counters of their own, outside the power-up table. They match in exact
        // case and take the count as it is, without the extra one, and a repeated entry overwrites
        // the earlier count.
        if (name == L"MagicHat")
            trophy->mMagicHatCount = count;
        else if (name == L"TripleScore")
            trophy->mTripleScoreCount = count;
        else
        {
            const int power = GetPowerupByName(name);
            if (power >= NUM_POWERUPS)
            {
                parser.Error(L"Powerup not found: " + name, true, true);
                return;
            }
            // Each entry grants one more than its count.
            trophy->mPowerupCounts[power] = SaturatedAdd(trophy->mPowerupCounts[power], int64_t{count} + 1);
        }
    }
}

int TrophyMgr::ReadCharacterId(ConfigParser& parser, const std::wstring& name)
{
    // "None" and "Rand" are handled before the lookup, so a character with one of these names
    // could not be chosen here.
    if (wcsicmp(name.c_str(), L"None") == 0)
        return TrophyInfo::kNoCharacter;
    if (wcsicmp(name.c_str(), L"Rand") == 0)
        return TrophyInfo::kRandomCharacter;
    const int id = mProgress != nullptr ? mProgress->GetCharacterIdByName(name) : -1;
    if (id < 0)
        parser.Error(L"Character not found: " + name, true, true);
    return id;
}

void TrophyMgr::ReadOpponentDifficulty(ConfigParser& parser, TrophyInfo* trophy)
{
    std::vector<int> difficulties;
    StringParser_ReadIntList(*parser.GetValParser(), difficulties, true);
    // Difficulties are paired with opponents by position, so the Opponents key has to come first.
    // Opponents A and B with difficulties 2 and 5 give A 2 and B 5.
    if (difficulties.size() != trophy->mOpponents.size())
    {
        parser.Error(L"OpponentDifficulty must have same number of entries as the number of opponents.  "
                     L"And be specified second.",
                     true, true);
        return;
    }
    for (size_t i = 0; i < difficulties.size(); ++i)
        trophy->mOpponents[i].mDifficulty = difficulties[i];
}

std::string TrophyMgr::ReadImageName(ConfigParser& parser)
{
    std::wstring text;
    parser.GetValParser()->ReadString(text, false, true);
    const std::string name = WStringToString(text);
    // The board and the screens load it from a folder of the bundle: a plain file name or none.
    if (!name.empty() && !IsPlainFileName(name))
        parser.Error(L"Invalid image name: " + text, true, true);
    return name;
}

// Pages live inside mPages, so pointers from GetTrophyPage are invalid after this, and after a new
// ReadConfig as well.
void TrophyMgr::Clear()
{
    mPages.clear();
    mTrophyMap.clear();
}

TrophyPage* TrophyMgr::GetTrophyPage(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= mPages.size())
        return nullptr;
    return &mPages[static_cast<size_t>(index)];
}

// Gives null for an unknown id. Using find instead of the index operator keeps a failed lookup
// from adding an empty entry to the map.
TrophyInfo* TrophyMgr::GetTrophyInfoById(int id)
{
    const auto it = mTrophyMap.find(id);
    return it != mTrophyMap.end() ? it->second.get() : nullptr;
}

int TrophyMgr::GetNumPagesCurGame() const
{
    // A gGameLevelPack other than 1 counts as pack 0, here and in GetNumTrophiesCurGame.
    return PagesOfPack(gGameLevelPack == 1 ? 1 : 0);
}

int TrophyMgr::GetNumTrophiesCurGame() const
{
    return TrophiesOfPack(gGameLevelPack == 1 ? 1 : 0);
}

int TrophyMgr::GetStyleShotByName(const std::wstring& name)
{
    // An unknown name gives the length of the table and not -1, so callers must test for the upper
    // bound before using the result as an index.
    return IndexOfName(styleshot_names, name);
}

int TrophyMgr::GetPowerupByName(const std::wstring& name)
{
    return IndexOfName(powerup_names, name);
}

} // namespace Veze
