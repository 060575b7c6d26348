// The update-available check of the loading screen: the version file under the documents folder
// names the newest content version and a notice text per language; a version newer than the one
// the player was told about, compared number by number as the content update compares its
// versions, is recorded with the text and offered three times on the main menu.
#include "framework/app/ContentUpdater.h"
#include "framework/data/ConfigParser.h"
#include "framework/data/StringParser.h"
#include "framework/util/StringUtil.h"
#include "framework/util/VersionCompare.h"
#include "game/data/GameHost.h"
#include "game/data/PlayerFiles.h"
#include "game/data/PlayerInfo.h"
#include "game/kit/TextFilter.h"
#include "game/screens/LoadingScreen.h"

#include <cstdio>
#include <cwchar>

namespace Veze
{
namespace
{

constexpr int kKeyValueItem = 2;
constexpr int kNoticeCount = 3;
// The notice text is shown in a bubble: longer texts are cut.
constexpr size_t kMaxNoticeLength = 512;

struct LanguageKey
{
    const wchar_t* mLanguage;
    const wchar_t* mKey;
};

constexpr LanguageKey kTextKeys[] = {
    {L"en", L"text_en"}, {L"fr", L"text_fr"}, {L"es", L"text_es"}, {L"de", L"text_de"}, {L"it", L"text_it"},
};

// The text without control characters, at most kMaxNoticeLength long.
std::wstring CleanNoticeText(const std::wstring& text)
{
    std::wstring clean;
    for (const wchar_t c : text)
    {
        if (clean.size() >= kMaxNoticeLength)
            break;
        if (!IsControlChar(c))
            clean += c;
    }
    return clean;
}

} // namespace

void LoadingScreen::CheckUpdateAvailible()
{
    mApp->LoadingThreadCompleted();
    std::wstring version;
    std::wstring text;
    const std::wstring language = StringToWString(mApp->mOSLanguage);
    ConfigParser parser(true);
    try
    {
        // The documents folder as the content update that places the file names it.
        parser.Open(GetPlayerDocumentsDir() + kLatestVersionNoticePath, true);
        while (parser.ReadNext())
        {
            if (parser.GetType() != kKeyValueItem)
                continue;
            std::wstring value;
            if (parser.KeyIs(L"version"))
            {
                parser.GetValParser()->ReadString(value, true, true);
                version = value;
                continue;
            }
            for (const LanguageKey& key : kTextKeys)
            {
                if (wcsicmp(language.c_str(), key.mLanguage) == 0 && parser.KeyIs(key.mKey))
                {
                    parser.GetValParser()->ReadString(value, true, true);
                    text = value;
                }
            }
        }
    }
    catch (const ParserException&)
    {
        std::printf("Version Number Error: %s\n", WStringToString(parser.GetError()).c_str());
    }

    PlayerInfo* player = mApp->mCurPlayer;
    if (player == nullptr)
        return;
    if (!version.empty() &&
        CompareVersions(WStringToString(player->mLatestVersion), WStringToString(version)) < 0)
    {
        player->mLatestVersion = version;
        player->mUpdateNoticeCount = kNoticeCount;
        player->mUpdateNoticeText = CleanNoticeText(text);
    }
    else if (player->mUpdateNoticeCount > 0)
    {
        --player->mUpdateNoticeCount;
    }
}

} // namespace Veze
