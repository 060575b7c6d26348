// Filling a localized format with numbers and texts without trusting the format: only "%S" (a
// text), "%d" (a number) and "%%" are understood, and a translation that asks for other
// conversions, or for the arguments in another kind or number than the English default does, is
// not used: the default is filled instead.
#pragma once

#include "framework/util/StringUtil.h"

#include <utility>
#include <vector>

namespace Veze
{

class AppServices;

struct FormatArg
{
    FormatArg(int number) : mIsText(false), mNumber(number) {}
    FormatArg(VezeString text) : mIsText(true), mText(std::move(text)) {}

    bool mIsText;
    int mNumber = 0;
    VezeString mText;
};

// The longest text a fill gives; the rest is cut.
constexpr size_t kMaxFormattedLength = 2047;

// FORMAT filled with ARGS when its conversions are those of DEFAULTFORMAT, else DEFAULTFORMAT
// filled with them.
VezeString FillFormat(const VezeString& format, const VezeString& defaultFormat,
                      const std::vector<FormatArg>& args);
// The localized text ID (DEFAULTFORMAT when the language has none) filled with ARGS.
VezeString FormatLocalized(const AppServices* app, int id, const VezeString& defaultFormat,
                           const std::vector<FormatArg>& args);

} // namespace Veze
