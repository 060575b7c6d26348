// One character drawn alone on a transparent square, for the checks that read its pixels.
#pragma once

#include "tools/content/Creature.h"

#include <cairo.h>

namespace Veze::Content
{

class CreatureCanvas
{
public:
    CreatureCanvas(int side, int index, double cx, double cy, double size, double turn)
        : mSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side))
    {
        cairo_t* cr = cairo_create(mSurface);
        DrawCreature(cr, index, cx, cy, size, turn, true);
        cairo_destroy(cr);
        cairo_surface_flush(mSurface);
        mData = cairo_image_surface_get_data(mSurface);
        mStride = cairo_image_surface_get_stride(mSurface);
    }
    ~CreatureCanvas() { cairo_surface_destroy(mSurface); }
    CreatureCanvas(const CreatureCanvas&) = delete;
    CreatureCanvas& operator=(const CreatureCanvas&) = delete;

    // Premultiplied B, G, R, A in memory.
    const unsigned char* Pixel(int x, int y) const { return mData + y * mStride + x * 4; }

private:
    cairo_surface_t* mSurface;
    const unsigned char* mData = nullptr;
    int mStride = 0;
};

} // namespace Veze::Content
