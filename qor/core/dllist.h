#pragma once
// K_DLLIST: a doubly linked list with one built-in cursor.
//
// Holds children, devices, windows, regions, fonts, timers and ticket lines. A list of pointers
// never owns what they point to: Clear, Remove and the destructor free nodes only. Invariant:
// `cursor` is null exactly when the list is empty, and `index` is the cursor's position.

#include <cstdint>
#include <cstring>
#include <new>

namespace qor {

template <typename T>
class K_DLLIST {
 public:
  K_DLLIST() { std::memset(static_cast<void*>(&empty), 0, sizeof(T)); }
  ~K_DLLIST() { Clear(); }
  K_DLLIST(const K_DLLIST&) = delete;
  K_DLLIST& operator=(const K_DLLIST&) = delete;

  int16_t First() {
    if (!head) return 0;
    cursor = head;
    index = 0;
    return count;
  }
  int16_t Last() {
    if (!tail) return 0;
    cursor = tail;
    index = int16_t(count - 1);
    return count;
  }
  int16_t Next() {
    if (!cursor || !cursor->next) return 0;
    cursor = cursor->next;
    ++index;
    return 1;
  }
  int16_t Prev() {
    if (!cursor || !cursor->prev) return 0;
    cursor = cursor->prev;
    --index;
    return 1;
  }
  int16_t Goto(int16_t i) {
    if (!cursor || i < 0 || i >= count) return 0;
    while (index < i) Next();
    while (index > i) Prev();
    return 1;
  }
  T& Current() { return cursor ? cursor->value : empty; }
  T& At(int16_t i) {
    Goto(i);
    return Current();
  }
  int16_t Count() const { return count; }
  int16_t Index() const { return index; }

  void Clear() {
    while (head) {
      Node* next = head->next;
      delete head;
      head = next;
    }
    head = tail = cursor = nullptr;
    count = index = 0;
  }

  // Compares stored values byte for byte; without a match the cursor ends on the tail.
  int16_t Find(const T& value) {
    if (!head) return 0;
    First();
    for (;;) {
      if (std::memcmp(static_cast<const void*>(&cursor->value), static_cast<const void*>(&value),
                      sizeof(T)) == 0)
        return 1;
      if (!Next()) return 0;
    }
  }

  int16_t Remove() {
    if (!cursor) return count;
    Node* gone = cursor;
    if (gone->prev)
      gone->prev->next = gone->next;
    else
      head = gone->next;
    if (gone->next)
      gone->next->prev = gone->prev;
    else
      tail = gone->prev;
    if (gone->next) {
      cursor = gone->next;  // index unchanged
    } else {
      cursor = gone->prev;
      index = cursor ? int16_t(index - 1) : int16_t(0);
    }
    delete gone;
    --count;
    return count;
  }

  int16_t InsertAfter(const T& value) {
    Node* n = new (std::nothrow) Node{value, nullptr, nullptr};
    if (!n) return 0;
    if (!cursor) return Adopt(n);
    n->prev = cursor;
    n->next = cursor->next;
    if (cursor->next)
      cursor->next->prev = n;
    else
      tail = n;
    cursor->next = n;
    cursor = n;
    ++index;
    return ++count;
  }

  int16_t InsertBefore(const T& value) {
    Node* n = new (std::nothrow) Node{value, nullptr, nullptr};
    if (!n) return 0;
    if (!cursor) return Adopt(n);
    n->next = cursor;
    n->prev = cursor->prev;
    if (cursor->prev)
      cursor->prev->next = n;
    else
      head = n;
    cursor->prev = n;
    cursor = n;
    return ++count;
  }

  int16_t Replace(const T& value) {
    if (!cursor) return 0;
    cursor->value = value;
    return 1;
  }

  int16_t Append(const T& value) {
    Node* n = new (std::nothrow) Node{value, nullptr, tail};
    if (!n) return 0;
    if (!tail) return Adopt(n);
    tail->next = n;
    tail = n;
    return ++count;
  }

  int16_t Prepend(const T& value) {
    Node* n = new (std::nothrow) Node{value, head, nullptr};
    if (!n) return 0;
    if (!head) return Adopt(n);
    head->prev = n;
    head = n;
    ++index;
    return ++count;
  }

  void MoveToFront() {
    if (!cursor || cursor == head) return;
    Unlink(cursor);
    cursor->prev = nullptr;
    cursor->next = head;
    head->prev = cursor;
    head = cursor;
    index = 0;
  }

  void MoveToBack() {
    if (!cursor || cursor == tail) return;
    Unlink(cursor);
    cursor->next = nullptr;
    cursor->prev = tail;
    tail->next = cursor;
    tail = cursor;
    index = int16_t(count - 1);
  }

 private:
  struct Node {
    T value;
    Node* next;
    Node* prev;
  };

  // The first node of an empty list becomes head, tail and cursor.
  int16_t Adopt(Node* n) {
    n->next = n->prev = nullptr;
    head = tail = cursor = n;
    index = 0;
    return count = 1;
  }

  // Takes a node out of the chain; the caller relinks it.
  void Unlink(Node* n) {
    if (n->prev)
      n->prev->next = n->next;
    else
      head = n->next;
    if (n->next)
      n->next->prev = n->prev;
    else
      tail = n->prev;
  }

  Node* head = nullptr;
  Node* tail = nullptr;
  Node* cursor = nullptr;
  int16_t count = 0;
  int16_t index = 0;
  T empty;
};

}  // namespace qor
