#pragma once

// How the process's allocator treats memory freed at the top of its heap.
namespace ProcessHeap {

// Keeps up to 16 MB freed at the top of the heap for the next use, and takes blocks of
// up to 8 MB from the heap too. Left to itself the allocator gives back what lies free at
// the top beyond its threshold (128 KB at first), and a list's page or a search's
// temporary tables ask for it again a moment later: a page fault for every 4 KB and, on a
// virtual machine, a flush of every processor's address cache. The same action then took
// half again as long, or twice, from one run to the next.
void keepFreedMemory();

} // namespace ProcessHeap
