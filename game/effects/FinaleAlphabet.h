// The letters the finale's banner is made of ("ultra", "extreme", "fever"), in the order of the
// cels of its letter picture: a letter's place here is its cel. A translation may name other
// letters; the generated picture follows this default.
#pragma once

namespace Veze
{

inline constexpr wchar_t kFinaleAlphabet[] = L"ultraexmfv";

} // namespace Veze
