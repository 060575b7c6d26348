// The float vertex the polygon code works in, and a growable list of them that keeps up to 100
// without touching the heap.
#pragma once

#include <algorithm>
#include <cstring>

namespace Veze
{

// Stores polygon corners in an array that starts in the mInside buffer and moves to the heap when
// reserve needs more room. mData points at the block in use, and comparing it with mInside tells
// whether there is a heap block to delete. push_back and assignment both grow through reserve,
// which never shrinks the list.
struct VERTEX
{
    float x;
    float y;
    unsigned int color; // 0xAARRGGBB, not premultiplied
    float u;
    float v;
};

class VertexList
{
public:
    VertexList() : mData(mInside), mSize(0), mCapacity(kInsideCapacity) {}
    // Starts as an empty list so that mData points at this object's own buffer before the
    // assignment copies elements.
    VertexList(const VertexList& other) : VertexList() { *this = other; }
    ~VertexList()
    {
        if (mData != mInside)
            delete[] mData;
    }

    VertexList& operator=(const VertexList& other)
    {
        if (this == &other)
            return *this;
        reserve(other.mSize);
        std::copy(other.mData, other.mData + other.mSize, mData);
        mSize = other.mSize;
        return *this;
    }

    void push_back(const VERTEX& v)
    {
        // The 101st vertex moves the list to a block of 200.
        if (mSize == mCapacity)
            reserve(mCapacity * 2);
        mData[mSize++] = v;
    }

    void reserve(int n)
    {
        if (mCapacity >= n)
            return;
        VERTEX* const block = new VERTEX[n];
        std::copy(mData, mData + mSize, block);
        if (mData != mInside)
            delete[] mData;
        mData = block;
        mCapacity = n;
    }

    // Keeps the block, so refilling up to the same capacity allocates nothing.
    void clear() { mSize = 0; }
    int size() const { return mSize; }
    int capacity() const { return mCapacity; }
    VERTEX& operator[](int i) { return mData[i]; }
    const VERTEX& operator[](int i) const { return mData[i]; }

private:
    static constexpr int kInsideCapacity = 100;

    VERTEX mInside[kInsideCapacity];
    VERTEX* mData;
    int mSize;
    int mCapacity;
};

} // namespace Veze
