// An image for the image cache tests that counts its deletion through a counter shared with the
// test.
#pragma once

#include "framework/graphics/MemoryImage.h"

namespace Veze::Test
{

class CountedImage : public DDImage
{
public:
    explicit CountedImage(int* deleted) : mDeleted(deleted) {}
    ~CountedImage() override { ++*mDeleted; }

    int* mDeleted;
};

} // namespace Veze::Test
