// A dialog widget.
#include "framework/widgets/Dialog.h"

namespace Veze
{

Dialog::Dialog(Image* frame, Image* buttonImage, int id, bool modal, const VezeString& header,
               const VezeString& lines, const VezeString& footer, int buttonMode)
    : mId(id), mIsModal(modal), mHeader(header), mLines(lines), mFooter(footer), mButtonMode(buttonMode)
{
}

int Dialog::GetPreferredHeight(int width)
{
    return width / 2;
}

} // namespace Veze
