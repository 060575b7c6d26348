/*
 * Builds a page of tappable pictures from a list file shipped with the program, and leads from
 * there out to the web or back to the menu. The screen's constructor creates its widgets first and
 * then calls LoadGames, which passes each usable entry to the list widget through AddRow. Resize
 * has to come after loading, because it asks the list for the height of its rows and then tells
 * the scroll area about it. In the list, Draw and MouseUp walk the rows with the same running top,
 * so a tap lands on the picture seen there.
 */
#include "game/screens/MoreGamesScreen.h"

#include "framework/app/VezeAppBase.h"
#include "framework/data/XMLParser.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/platform/host/NativeServices.h"
#include "game/data/ScreenFlow.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/VezeApp.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/kit/ZozuvaScrollWidget.h"
#include "game/screens/FrontEndPage.h"

namespace Veze
{
namespace
{

// Picks the same entry of the offset tables in Resize and Draw, so the list starts to the right of
// where the character is drawn.
constexpr int kHaskeIndex = 7;

std::string ContentFolder()
{
    // The prefix and later the file name are appended with nothing between them, so the prefix has
    // to bring its own closing slash.
    return "net_content/" + VezeAppBase::mResPathPrefix;
}

// A file of the content the bundle ships, never one of the documents or caches folders; empty
// when the bundle has none, or for a name from the file that would leave the folder.
std::string ContentFile(const std::string& name)
{
    // Any ".." is refused, even inside a plain name such as "a..b.png".
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos)
        return std::string();
    return GetResourceDir(ContentFolder() + name);
}

// Only web addresses leave the application.
bool IsWebAddress(const std::string& link)
{
    return link.rfind("http://", 0) == 0 || link.rfind("https://", 0) == 0;
}

std::string Attribute(const XMLElement& element, const wchar_t* name)
{
    // A missing attribute comes back as an empty string, which LoadGames takes as a reason to skip
    // the entry.
    auto found = element.mAttributes.find(name);
    return found != element.mAttributes.end() ? WStringToString(found->second) : std::string();
}

} // namespace

MoreGamesListWidget::MoreGamesListWidget(VezeApp& app) : mApp(app) {}

MoreGamesListWidget::~MoreGamesListWidget()
{
    for (GameInfo& game : mGames)
        delete game.mImage;
}

void MoreGamesListWidget::AddRow(Image* image, const std::string& link)
{
    if (image != nullptr)
        mGames.push_back({image, link});
}

int MoreGamesListWidget::GetPreferredHeight()
{
    // Gaps lie only between rows: three pictures 100 high give 300 + 2 * 2 = 304. An empty list
    // gives 0.
    int height = 0;
    for (const GameInfo& game : mGames)
        height += game.mImage->GetHeight();
    if (!mGames.empty())
        height += kRowGap * (static_cast<int>(mGames.size()) - 1);
    return height;
}

void MoreGamesListWidget::Draw(Graphics* g)
{
    int top = 0;
    for (const GameInfo& game : mGames)
    {
        g->DrawImage(game.mImage, mWidth / 2 - game.mImage->GetWidth() / 2, top);
        top += game.mImage->GetHeight() + kRowGap;
    }
}

void MoreGamesListWidget::MouseUp(int x, int y, int clickCount)
{
    int top = 0;
    for (const GameInfo& game : mGames)
    {
        // The bounds are half open and leave the gap out: a first row 100 high takes y 0 to 99,
        // 100 and 101 hit nothing, and the second row starts at 102.
        const int height = game.mImage->GetHeight();
        if (y >= top && y < top + height)
        {
            if (IsWebAddress(game.mLink))
                mApp.OpenURL(game.mLink);
            return;
        }
        top += height + kRowGap;
    }
}

MoreGamesScreen::MoreGamesScreen(VezeApp& app, ScreenFlow& flow)
    : ZozuvaDialog(&app, kFrontEndPageId, true, Localized(&app, 323, L"More Games!"), L"", L"", 0), mApp(app),
      mFlow(flow), mBackButton(nullptr), mListWidget(new MoreGamesListWidget(app)),
      mScrollWidget(new ZozuvaScrollWidget())
{
    AddWidget(mScrollWidget);
    mScrollWidget->AddWidget(mListWidget);
    mBackButton = MakeOrangeButton(&mApp, 0, this, Localized(&mApp, 1008, L"BACK"));
    AddWidget(mBackButton);
    // Comes last because it adds rows to the list widget; a missing or unreadable file just leaves
    // the page without rows and description.
    LoadGames();
}

MoreGamesScreen::~MoreGamesScreen()
{
    // The scroll area deletes its client.
    for (Widget* child : {static_cast<Widget*>(mScrollWidget), static_cast<Widget*>(mBackButton)})
    {
        RemoveWidget(child);
        delete child;
    }
}

void MoreGamesScreen::LoadGames()
{
    const std::string path = ContentFile("more_games.xml");
    if (path.empty())
        return;
    XMLParser parser;
    if (!parser.OpenFile(path))
        return;
    VezeString text;
    XMLElement element;
    while (parser.NextElement(&element))
    {
        switch (element.mKind)
        {
        case XMLElement::KIND_START_TAG:
            // Dropped at each start and end tag, so the description holds only the text directly
            // before its own closing tag.
            text.clear();
            if (element.mToken == L"entry")
            {
                const std::string image = Attribute(element, L"image");
                const std::string link = Attribute(element, L"link");
                // Leaves the switch, not the loop: this entry is skipped and reading goes on.
                if (image.empty() || link.empty())
                    break;
                const std::string picture = ContentFile(image);
                if (!picture.empty())
                    mListWidget->AddRow(mApp.GetImage(picture, false), link);
            }
            break;
        case XMLElement::KIND_END_TAG:
            if (element.mToken == L"lexText")
                mGamesText = text;
            text.clear();
            break;
        case XMLElement::KIND_TEXT:
            text += element.mToken;
            break;
        default:
            break;
        }
    }
}

void MoreGamesScreen::Resize(int x, int y, int width, int height)
{
    ZozuvaDialog::Resize(x, y, width, height);
    const int left = CHARACTER_IMAGE_STORY_SCREEN_OFFSET_X[kHaskeIndex] +
                     (IMAGE_HASKE_LARGE != nullptr ? IMAGE_HASKE_LARGE->GetWidth() : 0) +
                     DIALOG_MORE_GAMES_GAP_X;
    Font* font = FONT_PLAINOUTLINE;
    // Two of the three lines hold the description that Draw wraps there; the third keeps it apart
    // from the list.
    const int top = GetTop() + 3 * (font != nullptr ? font->GetLineSpacing() : 0);
    const int listWidth = (width - left) - DIALOG_MORE_GAMES_GAP_X;
    // The list gets its full height before the scroll area is told that its client's size changed.
    mListWidget->Resize(0, 0, listWidth, mListWidget->GetPreferredHeight());
    mScrollWidget->Resize(left, top, listWidth, height - top - mContentInsets.mBottom);
    mScrollWidget->ClientSizeChanged();
    mBackButton->Move(MOREGAMES_BACK_BUTTON_X, MOREGAMES_BACK_BUTTON_Y);
}

void MoreGamesScreen::Draw(Graphics* g)
{
    ZozuvaDialog::Draw(g);
    if (IMAGE_HASKE_LARGE != nullptr)
        g->DrawImage(IMAGE_HASKE_LARGE, CHARACTER_IMAGE_STORY_SCREEN_OFFSET_X[kHaskeIndex],
                     CHARACTER_IMAGE_STORY_SCREEN_OFFSET_Y[kHaskeIndex]);
    if (Font* font = FONT_PLAINOUTLINE)
    {
        g->SetFont(font);
        g->SetColor(Color(255, 255, 255));
        WriteWordWrapped(
            g, TRect<int>(mScrollWidget->mX, GetTop(), mScrollWidget->mWidth, 2 * font->GetLineSpacing()),
            mGamesText, -1, 0);
    }
    DrawScrollAreaFrame(g, *mScrollWidget);
}

void MoreGamesScreen::ButtonDepress(int)
{
    // The id is not looked at: whichever button reports here leads to the menu.
    mFlow.DoToMenu();
}

} // namespace Veze
