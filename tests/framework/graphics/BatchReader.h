// Reads back what the drawing code put into the vertex batch, in logical units and texture
// fractions, and a texture-less test image whose texture coordinates are its pixel fractions.
#pragma once

#include "framework/graphics/Image.h"
#include "framework/graphics/VertexBatch.h"

#include <cstdint>
#include <vector>

namespace Veze::Test
{

struct BatchVert
{
    float mX;
    float mY;
    float mU;
    float mV;
    uint32_t mColour;
};

inline std::vector<BatchVert> BatchVertices()
{
    std::vector<BatchVert> out;
    for (int i = 0; i < VertexCount; ++i)
    {
        const BatchVertex& v = Vertices[i];
        out.push_back({v.x / 8.0f, v.y / 8.0f, (v.s + 32768) / 2048.0f, (v.t + 32768) / 2048.0f,
                       ColorsCount > 0 ? VertexColors[i] : GlobalColor});
    }
    return out;
}

struct Box
{
    float mLeft;
    float mTop;
    float mRight;
    float mBottom;
};

// The bounding box of vertices [first, first + count).
inline Box BoundsOf(const std::vector<BatchVert>& verts, size_t first, size_t count)
{
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (size_t i = first; i < first + count && i < verts.size(); ++i)
    {
        b.mLeft = std::min(b.mLeft, verts[i].mX);
        b.mTop = std::min(b.mTop, verts[i].mY);
        b.mRight = std::max(b.mRight, verts[i].mX);
        b.mBottom = std::max(b.mBottom, verts[i].mY);
    }
    return b;
}

// An image of w x h pixels filling texture 5, so u and v are x / w and y / h.
inline void MakeTestImage(Image& img, int w, int h, int columns = 1, int rows = 1)
{
    img.mWidth = img.mFullWidth = w;
    img.mHeight = img.mFullHeight = h;
    img.mNumCols = columns;
    img.mNumRows = rows;
    img.mMaxU = img.mMaxV = 1;
    img.mTexture = 5;
}

} // namespace Veze::Test
