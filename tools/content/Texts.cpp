// Properties documents and the more-games list.
#include "tools/content/Texts.h"

#include "tools/content/Canvas.h"
#include "tools/content/Creature.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace Veze::Content
{
namespace
{

// XML text: the five special characters as character references, line breaks as the entity the
// game's reader turns back into a line break ("&cr;"; it does not decode numeric references), and
// spaces at either end and every space after another as "&nbsp;", which it turns back into a space
// (it drops blanks at either end and folds a run of blanks into one).
std::string Escape(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == ' ' && (first == std::string::npos || i < first || i > last || text[i - 1] == ' '))
        {
            out += "&nbsp;";
            continue;
        }
        switch (c)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        case '\n':
            out += "&cr;";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

bool WriteText(const std::string& path, const std::string& text)
{
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out);
}

struct OtherGame
{
    const char* mName;
    const char* mImage;
    const char* mLink;
    int mCreature;
    uint32_t mColour;
};

// Make-believe sister games of the same studio, each with a picture of its own.
constexpr OtherGame kOtherGames[3] = {
    {"Marble Glen", "game_marbleglen.png", "https://example.invalid/marbleglen", 4, 0x2EC4B6},
    {"Sky Hopper", "game_skyhopper.png", "https://example.invalid/skyhopper", 1, 0xFF7FAE},
    {"Lantern Pond", "game_lanternpond.png", "https://example.invalid/lanternpond", 6, 0xF7D046},
};

// A tile of the more-games list: the game's creature on the left, its name beside it (the list
// draws the pictures alone, so the name is part of the picture).
constexpr int kTileWidth = 480;
constexpr int kTileHeight = 128;

void PaintGameTile(cairo_t* cr, const OtherGame& game)
{
    Panel(cr, 0, 0, kTileWidth, kTileHeight, 18, RgbOf(game.mColour));
    DrawCreature(cr, game.mCreature, kTileHeight / 2, kTileHeight / 2, 100, 0.3, true);
    Text(cr, game.mName, (kTileHeight + kTileWidth) / 2.0, kTileHeight / 2.0, 36, RgbOf(0xFFFFFF), true, 3,
         kTileWidth - kTileHeight - 24);
}

} // namespace

bool WriteTexts(const std::string& root, const std::string& prefix,
                const std::vector<std::pair<std::string, int>>& integers, std::string* error)
{
    std::ostringstream props;
    props << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- The game's texts by number and its tunable "
             "values. -->\n<Properties>\n";
    for (const LocalizedText& text : AllLocalizedTexts())
        props << "  <String id=\"" << text.mId << "\">" << Escape(text.mText) << "</String>\n";
    for (const auto& [name, value] : integers)
        props << "  <Integer id=\"" << Escape(name) << "\">" << value << "</Integer>\n";
    props << "</Properties>\n";
    if (!WriteText(root + "properties/default.xml", props.str()))
    {
        *error = "cannot write properties/default.xml";
        return false;
    }
    // No update site is configured: the shipped content is current.
    const std::string content = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Properties>\n"
                                "  <String id=\"ContentCurrentVersion\">1.0</String>\n</Properties>\n";
    if (!WriteText(root + "properties/content.xml", content))
    {
        *error = "cannot write properties/content.xml";
        return false;
    }

    const std::string folder = root + "net_content/" + prefix;
    std::ostringstream list;
    list << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<moreGames>\n";
    list << "  <lexText>More bouncy fun from the same little studio: roll marbles down misty glens, hop "
            "between floating islands or light lanterns on a quiet pond.</lexText>\n";
    for (const OtherGame& game : kOtherGames)
    {
        Canvas picture(kTileWidth, kTileHeight);
        PaintGameTile(picture.Cr(), game);
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (!picture.WritePng(folder + game.mImage))
        {
            *error = std::string("cannot write ") + game.mImage;
            return false;
        }
        list << "  <entry image=\"" << game.mImage << "\" link=\"" << game.mLink << "\"/>\n";
    }
    list << "</moreGames>\n";
    if (!WriteText(folder + "more_games.xml", list.str()))
    {
        *error = "cannot write more_games.xml";
        return false;
    }
    return true;
}

} // namespace Veze::Content
