// The C allocator's set-up for the program's own process, made once at the top of main before any
// thread starts. A fresh process pays for the first touch of each page it uses, and in a virtual
// machine a fault per 4 KB page is dear; most of what a start touches is texture storage that the
// GL driver allocates and clears, on the start-up thread, the loading thread and the picture
// worker alike. So every thread allocates from the one main heap, blocks up to 32 MB come from
// that heap rather than from mappings of their own, the heap keeps a large reserve above its top,
// and the kernel is asked to back it with 2 MB pages where it can: first touch then costs one
// fault per 2 MB. Code that runs inside another process (tests, benchmarks) leaves the allocator
// as it finds it.
#pragma once

namespace Veze
{

// Built with AddressSanitizer or ThreadSanitizer (gcc and clang tell it each their own way): the
// heap is left to the sanitizer's allocator.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitizerHeap = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr bool kSanitizerHeap = true;
#else
inline constexpr bool kSanitizerHeap = false;
#endif
#else
inline constexpr bool kSanitizerHeap = false;
#endif

// True when the heap has grown by its reserve and that reserve carries the large-page advice;
// false where the allocator is not glibc's own (another libc), in a sanitizer build (every block
// stays the sanitizer's to watch) or when the heap could not grow, and the process runs on as
// before.
bool PrepareProcessHeap();

// Once the start is over and pictures come and go, large blocks get mappings of their own again
// (once the heap's reserve has gone), so that the storage of a texture that goes is given back to
// the system at once: in a heap shared by every thread it would stay behind as a hole. The heap
// gives back only what lies free above a margin at its top: handing holes back (a trim) costs the
// frame that does it and the frames that touch the pages again. The first call counts; does
// nothing unless PrepareProcessHeap advised the heap.
void MapLargeBlocksApart();

// What the C allocator holds, in KB: the blocks handed out (from the heap and in mappings of their
// own) and what the heap keeps free between them and above its top, resident once touched.
struct HeapFigures
{
    long mInUseKB = 0;
    long mFreeKB = 0;
};

// False, with the figures left at 0, where the allocator is not glibc's own.
bool ReadHeapFigures(HeapFigures* figures);

} // namespace Veze
