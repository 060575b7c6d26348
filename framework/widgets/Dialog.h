// A dialog: a widget with a header, lines of text, a footer and yes/no buttons, shown and taken
// down by the application object under an integer id.
#pragma once

#include "framework/util/StringUtil.h"
#include "framework/widgets/Widget.h"

#include <climits>

namespace Veze
{

class Image;

class Dialog : public Widget
{
public:
    static constexpr int ID_YES = 1000;
    static constexpr int ID_NO = 1001;
    static constexpr int NO_RESULT = INT_MAX;

    Dialog(Image* frame, Image* buttonImage, int id, bool modal, const VezeString& header,
           const VezeString& lines, const VezeString& footer, int buttonMode);

    bool IsModal() const { return mIsModal; }
    virtual int GetPreferredHeight(int width);

    int mId;
    int mResult = NO_RESULT;
    bool mIsModal;
    VezeString mHeader;
    VezeString mLines;
    VezeString mFooter;
    int mButtonMode;
};

} // namespace Veze
