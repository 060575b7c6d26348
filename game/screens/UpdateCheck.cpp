// The update-available check of the loading screen: the version file under the documents folder
// names the newest content version and a notice text per language; a version newer than the one
// the player was told about, compared number by number as the content update compares its
// versions, is recorded with the text and offered three times on the main menu.
#include "framework/data/ConfigParser.h"
#include "framework/data/StringParser.h"
#include "framework/util/ContentUpdater.h"
#include "framework/util/Log.h"
#include "framework/util/StringUtil.h"
#include "framework/util/VersionCompare.h"
#include "game/data/GamePosition.h"
#include "game/data/PlayerFiles.h"
#include "game/data/PlayerInfo.h"
#include "game/kit/TextFilter.h"
#include "game/kit/VezeApp.h"
#include "game/screens/LoadingScreen.h"

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <filesystem>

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

// A version as the content updates write them: digits and dots, not longer than a player file
// keeps.
bool IsVersionText(const std::wstring& version)
{
    return !version.empty() && version.size() <= kMaxLatestVersionLength &&
           version.find_first_not_of(L"0123456789.") == std::wstring::npos;
}

} // namespace

void LoadingScreen::CheckUpdateAvailible()
{
    mApp.LoadingThreadCompleted();
    std::wstring version;
    std::wstring text;
    const std::wstring language = StringToWString(mApp.mOSLanguage);
    ConfigParser parser(true);
    const std::string path = GetPlayerDocumentsDir() + kLatestVersionNoticePath;
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    try
    {
        // The documents folder as the content update that places the file names it. A notice
        // larger than any notice is not read.
        if (!ec && size > kMaxLatestVersionNoticeBytes)
            LogFormat(LogLevel::Warning, "game",
                      "Version Number Error: the notice is larger than a notice may be");
        else
            parser.Open(path, true);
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
        LogFormat(LogLevel::Debug, "game", "Version Number Error: %s",
                  WStringToString(parser.GetError()).c_str());
    }

    PlayerInfo* player = mPosition.mCurPlayer;
    if (player == nullptr)
        return;
    if (!version.empty() && !IsVersionText(version))
    {
        LogFormat(LogLevel::Warning, "game",
                  "Version Number Error: the notice's version is not one a content update writes");
        version.clear();
    }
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
