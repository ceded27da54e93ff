#pragma once

// How the process's allocator treats memory freed at the top of its heap.
namespace ProcessHeap {

// Keeps up to a few megabytes freed at the top of the heap for the next use. Left to
// itself the allocator gives back whatever lies free above 128 KB there, and a list's
// page or a search's temporary tables ask for it again a moment later: a page fault for
// every 4 KB and, on a virtual machine, a flush of every processor's address cache. The
// same action then takes half again as long, or twice, from one run to the next.
void keepFreedMemory();

} // namespace ProcessHeap
