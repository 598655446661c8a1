#include "qor/core/dllist.h"
#include "qor/core/cirque.h"

#include <gtest/gtest.h>

#include <vector>

using namespace qor;

static K_DLLIST<int>& Fill(K_DLLIST<int>& list, std::initializer_list<int> values) {
  for (int v : values) list.Append(v);
  return list;
}

static std::vector<int> Items(K_DLLIST<int>& list) {
  std::vector<int> out;
  const int16_t keep = list.Index();
  for (int16_t i = 0; i < list.Count(); ++i) out.push_back(list.At(i));
  list.Goto(keep);
  return out;
}

TEST(DlList, RemoveLeavesTheCursorWhereTheRulesSay) {
  struct Case {
    int16_t at;
    std::vector<int> left;
    int want_current;
    int16_t want_index;
  };
  // Head: the next node at the same index; tail: the previous node; middle: the next node.
  const Case cases[] = {{0, {2, 3, 4}, 2, 0}, {3, {1, 2, 3}, 3, 2}, {1, {1, 3, 4}, 3, 1}};
  for (const auto& c : cases) {
    K_DLLIST<int> list;
    Fill(list, {1, 2, 3, 4});
    ASSERT_EQ(list.Goto(c.at), 1);
    EXPECT_EQ(list.Remove(), 3);
    EXPECT_EQ(list.Current(), c.want_current) << "removing " << c.at;
    EXPECT_EQ(list.Index(), c.want_index) << "removing " << c.at;
    EXPECT_EQ(Items(list), c.left);
  }
  K_DLLIST<int> one;
  one.Append(7);
  EXPECT_EQ(one.Remove(), 0);
  EXPECT_EQ(one.Count(), 0);
  EXPECT_EQ(one.Current(), 0);  // the zero-filled empty value
  EXPECT_EQ(one.First(), 0);
  EXPECT_EQ(one.Remove(), 0);  // no cursor: count unchanged
}

TEST(DlList, NavigationAndFind) {
  K_DLLIST<int> list;
  EXPECT_EQ(list.First(), 0);
  EXPECT_EQ(list.Next(), 0);
  EXPECT_EQ(list.Goto(0), 0);
  EXPECT_EQ(list.At(3), 0);
  Fill(list, {10, 20, 30});
  EXPECT_EQ(list.Index(), 0);  // appending keeps the cursor on the first element
  EXPECT_EQ(list.Last(), 3);
  EXPECT_EQ(list.Next(), 0);  // past the tail: stays
  EXPECT_EQ(list.Index(), 2);
  EXPECT_EQ(list.Goto(-1), 0);
  EXPECT_EQ(list.Goto(3), 0);
  EXPECT_EQ(list.Index(), 2);
  EXPECT_EQ(list.Find(20), 1);
  EXPECT_EQ(list.Index(), 1);
  EXPECT_EQ(list.Find(99), 0);
  EXPECT_EQ(list.Index(), 2);  // a miss leaves the cursor on the tail
  EXPECT_EQ(list.Current(), 30);
}

TEST(DlList, InsertPrependAndMove) {
  K_DLLIST<int> list;
  EXPECT_EQ(list.InsertBefore(5), 1);  // empty: head, tail and cursor
  EXPECT_EQ(list.InsertAfter(6), 2);
  EXPECT_EQ(list.Index(), 1);
  EXPECT_EQ(list.InsertBefore(4), 3);  // before 6, same index
  EXPECT_EQ(list.Index(), 1);
  EXPECT_EQ(Items(list), (std::vector<int>{5, 4, 6}));
  EXPECT_EQ(list.Prepend(1), 4);  // the cursor stays on 4, one further along
  EXPECT_EQ(list.Current(), 4);
  EXPECT_EQ(list.Index(), 2);
  list.MoveToFront();
  EXPECT_EQ(list.Index(), 0);
  EXPECT_EQ(Items(list), (std::vector<int>{4, 1, 5, 6}));
  list.MoveToBack();
  EXPECT_EQ(list.Index(), 3);
  EXPECT_EQ(Items(list), (std::vector<int>{1, 5, 6, 4}));
  EXPECT_EQ(list.Replace(9), 1);
  EXPECT_EQ(Items(list), (std::vector<int>{1, 5, 6, 9}));
  list.Goto(0);
  list.MoveToFront();  // already the head: nothing
  EXPECT_EQ(Items(list), (std::vector<int>{1, 5, 6, 9}));
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Replace(3), 0);
}

TEST(CirQue, FillsRefusesAndWraps) {
  K_CIRQUE<int> q(16);
  for (int i = 0; i < 16; ++i) ASSERT_EQ(q.Put(i), 1);
  EXPECT_EQ(q.Put(16), 0);
  EXPECT_TRUE(q.IsFull());
  EXPECT_EQ(q.Count(), 16);
  int v = -1;
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(q.Get(v) && v == i);
  for (int i = 16; i < 22; ++i) ASSERT_EQ(q.Put(i), 1);  // write wraps past the end
  EXPECT_EQ(q.Count(), 12);
  ASSERT_EQ(q.PutFront(-5), 1);  // next out
  ASSERT_EQ(q.TakeBack(v), 1);   // newest
  EXPECT_EQ(v, 21);
  ASSERT_EQ(q.Get(v), 1);
  EXPECT_EQ(v, -5);
  for (int want = 10; want < 21; ++want) ASSERT_TRUE(q.Get(v) && v == want);
  EXPECT_TRUE(q.IsEmpty());
  EXPECT_EQ(q.Get(v), 0);
  EXPECT_EQ(q.TakeBack(v), 0);
  // PutFront from slot 0 wraps to the last slot.
  K_CIRQUE<int> small(2);
  ASSERT_EQ(small.PutFront(1), 1);
  ASSERT_EQ(small.PutFront(2), 1);
  EXPECT_EQ(small.PutFront(3), 0);
  ASSERT_TRUE(small.Get(v) && v == 2);
  ASSERT_TRUE(small.Get(v) && v == 1);
}

TEST(CirQue, NoStorageRefuses) {
  K_CIRQUE<int> none;
  int v = 0;
  EXPECT_EQ(none.Put(1), 0);
  EXPECT_EQ(none.PutFront(1), 0);
  EXPECT_EQ(none.Get(v), 0);
  EXPECT_TRUE(none.IsEmpty());
  K_CIRQUE<int> q(4);
  q.Put(1);
  EXPECT_EQ(q.SetCapacity(0), 0);
  EXPECT_EQ(q.Put(1), 0);
  EXPECT_EQ(q.Count(), 0);
}
