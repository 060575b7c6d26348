// A strict reader of keyed archives: a binary property list ("bplist00") holding an object table
// whose entries name their classes. Only the platform's plain classes (texts, numbers, dates,
// data, lists, dictionaries) and the classes a caller names are accepted; file size, counts
// and nesting depth are bounded, and shared or cyclic references cannot make it loop. Any fault
// ends the whole read with nothing. The writer archives the same values, each record through its
// own encoder.
#pragma once

#include "sdk/legacy/ArchiveCoding.h"

#include <cstdint>
#include <vector>

namespace Dudeza
{

// The root object of the archive (nothing for a nil root); throws KeyedArchiveError for any fault.
KeyedArchiveValuePtr UnarchiveKeyedArchive(const std::vector<uint8_t>& bytes,
                                           const KeyedArchiveClasses& classes);

// A keyed archive of ROOT: plain values as the platform's classes, records under their class
// names with the values their encoders write; an object met twice is archived once.
std::vector<uint8_t> ArchiveKeyedArchive(const KeyedArchiveValuePtr& root);

} // namespace Dudeza
