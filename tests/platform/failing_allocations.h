#pragma once
// Allocation failures on demand, for showing what a function does when memory runs out. The
// platform tests' program replaces the global allocation functions (failing_allocations.cpp):
// they are malloc and free, except that one allocation of the calling thread can be made to
// throw std::bad_alloc.

// Makes the thread's allocation `n` from now (counting from 0) throw, once; -1 takes the
// failure back.
void FailAllocationAfter(long n);
// Whether the failure asked for has happened (and none is pending).
bool AllocationFailed();
