// The installed image cache.
#include "game/app/ImageMgr.h"

namespace Veze
{

namespace
{

ImageMgr* gImageMgr = nullptr;

} // namespace

ImageMgr* GetImageMgr()
{
    return gImageMgr;
}

void SetImageMgr(ImageMgr* imageMgr)
{
    gImageMgr = imageMgr;
}

} // namespace Veze
