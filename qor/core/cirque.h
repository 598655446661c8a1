/*
 * Put stores at `write` and Get takes from `read`, each then stepping forward and wrapping at
 * `capacity`; PutFront and TakeBack work the opposite ends, so the queue also serves as a
 * double-ended buffer. Since `read` equals `write` both when empty and when full, the `full` flag
 * tells the two apart: an insert that makes them meet sets it, and any removal clears it.
 * SetCapacity drops all contents and resets the indices.
 */
#pragma once
// K_CIRQUE: a fixed-capacity circular queue; every slot is usable.

#include <cstdint>
#include <new>

namespace qor {

template <typename T>
class K_CIRQUE {
 public:
  explicit K_CIRQUE(uint16_t n = 0) { SetCapacity(n); }
  ~K_CIRQUE() {
    delete[] buffer;
    buffer = nullptr;
    capacity = read = write = full = 0;
  }
  K_CIRQUE(const K_CIRQUE&) = delete;
  K_CIRQUE& operator=(const K_CIRQUE&) = delete;

  uint16_t SetCapacity(uint16_t n) {
    delete[] buffer;
    // The trailing () value-initialises every slot; a failed allocation leaves the buffer null,
    // and SetCapacity then returns 0.
    buffer = n ? new (std::nothrow) T[n]() : nullptr;
    capacity = n;
    read = write = full = 0;
    return buffer != nullptr;
  }
  uint16_t IsEmpty() const { return read == write && !full; }
  uint16_t IsFull() const { return full; }
  uint16_t Count() const {
    if (full) return capacity;
    // Once the elements wrap past the end, with capacity 8, read 6 and write 2, the count is 8 + 2
    // - 6 = 4.
    return write >= read ? uint16_t(write - read) : uint16_t(capacity + write - read);
  }

  // A queue without storage refuses to take anything.
  uint16_t Put(const T& value) {
    if (full || !buffer) return 0;
    buffer[write] = value;
    write = Step(write);
    if (write == read) full = 1;
    return 1;
  }
  uint16_t Get(T& value) {
    if (IsEmpty() || !buffer) return 0;
    full = 0;
    value = buffer[read];
    read = Step(read);
    return 1;
  }
  uint16_t PutFront(const T& value) {
    if (full || !buffer) return 0;
    // Steps `read` back one slot, so index 0 wraps to capacity - 1.
    read = read ? uint16_t(read - 1) : uint16_t(capacity - 1);
    buffer[read] = value;
    if (read == write) full = 1;
    return 1;
  }
  uint16_t TakeBack(T& value) {
    if (IsEmpty() || !buffer) return 0;
    full = 0;
    write = write ? uint16_t(write - 1) : uint16_t(capacity - 1);
    value = buffer[write];
    return 1;
  }
  void Clear() { read = write = full = 0; }
  uint16_t Capacity() const { return capacity; }

 private:
  uint16_t Step(uint16_t i) const { return uint16_t(i + 1) == capacity ? 0 : uint16_t(i + 1); }

  T* buffer = nullptr;
  uint16_t write = 0;
  uint16_t read = 0;
  uint16_t capacity = 0;
  uint16_t full = 0;
};

}  // namespace qor
