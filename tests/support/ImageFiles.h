// The image file writers, under the names the reader tests use.
#pragma once

#include "tools/writers/ImageFileWriters.h"

namespace Veze::Test
{

using Veze::GifBytes;
using Veze::GifSpec;
using Veze::LzwStream;
using Veze::PngSpec;
using Veze::TgaBytes;
using Veze::WriteJPEG;
using Veze::WritePNG;

} // namespace Veze::Test
