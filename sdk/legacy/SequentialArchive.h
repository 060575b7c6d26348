// Sequential (unkeyed) archives: the platform's older stream of typed values, in which each
// object names its class chain once and then writes its values in order, without keys. The
// reader is as strict as the keyed one: only the platform's plain classes (texts, numbers, dates,
// data, lists, dictionaries) and the classes a caller names are accepted, size and nesting are
// bounded, every count is checked against the bytes left, every back reference against what was
// read, and an object must hold exactly the values its class reads. Any fault ends the whole read
// with nothing. The writer archives the same values, each record through its own encoder.
#pragma once

#include "sdk/legacy/ArchiveCoding.h"

#include <cstdint>
#include <vector>

namespace Dudeza
{

// The root object of the archive (nothing for a nil root); throws KeyedArchiveError for any fault.
KeyedArchiveValuePtr UnarchiveSequentialArchive(const std::vector<uint8_t>& bytes,
                                                const KeyedArchiveClasses& classes);

// A sequential archive of ROOT, little-endian: plain values as the platform's classes, records
// under their class names with the values their encoders write; an object met twice is archived
// once. Whole numbers beyond 32 bits are written as reals, which is all this stream holds.
std::vector<uint8_t> ArchiveSequentialArchive(const KeyedArchiveValuePtr& root);

} // namespace Dudeza
