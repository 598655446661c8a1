#pragma once
// The base of every fixture that touches process-wide state: each test starts from a fresh
// process's state and leaves one behind. A fixture that overrides SetUp calls QOR_TEST::SetUp
// first; one that overrides TearDown calls QOR_TEST::TearDown last.

#include <gtest/gtest.h>

#include "tests/support/process_state.h"

class QOR_TEST : public ::testing::Test {
 protected:
  void SetUp() override { ResetProcessState(); }
  void TearDown() override { ResetProcessState(); }
};
