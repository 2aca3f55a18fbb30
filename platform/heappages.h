#pragma once

#include <cstddef>

// Fresh heap memory in huge pages. A project of a hundred thousand rows takes hundreds of
// megabytes of small objects; every 4 KB of them costs a page fault when first written, which
// is most of a large build's time in a fresh process. Code that adds many objects calls this
// now and then: the heap grows in large steps, and the part of it not yet written is asked
// for in 2 MB pages (one fault per 2 MB). It costs a comparison when the heap has not grown.
// The large steps last until EndHeapGrowth or ReleaseFreeHeap.
void AdviseHeapHugePages();

// Ends the large steps: every heap, the worker threads' too, again gives back what is freed at
// its top. The step is a setting of the whole allocator, and a worker's heap that frees while it
// holds keeps up to 64 MB that no trim reaches; so the steps end with the bulk change that
// needed them, and before a project and its pictures are freed. A look when they have ended.
void EndHeapGrowth();

// Gives the free memory at the heap's top and in its free pages back to the system: after
// work that freed hundreds of megabytes (an open of large pictures), so that the process does
// not keep them resident. Ends the large steps first; and the heap written so far is no longer
// asked for in huge pages, or the kernel's background collapse would fill the given-back holes
// again while the window sits idle.
void ReleaseFreeHeap();

// Asks for the whole 2 MB pages inside [ABegin, ABegin + ASize) to be huge pages, for a large
// buffer filled right after it is made (a page fault per 2 MB instead of one per 4 KB).
void AdviseHugePages(void* ABegin, std::size_t ASize);

