#pragma once
// A kernel on the virtual clock with one full-screen window that keeps every event the kernel
// hands it, so a test sees exactly what the devices posted and in which order.

#include <gtest/gtest.h>

#include <vector>

#include "qor/kernel/kernel.h"
#include "qor/platform/host.h"
#include "qor/platform/key_buffer.h"
#include "qor/window/window.h"
#include "tests/support/qor_test.h"

using namespace qor;

class PROBE_WINDOW : public WINDOW {
 public:
  PROBE_WINDOW() : WINDOW(gRECT{0, 0, 640, 480}) {}
  int16_t HandleEvent(EVENT& event) override {
    if (event.code >= EV_KEY) seen.push_back(event);
    return PR_HANDLED;
  }
  void Draw() override {}
  std::vector<EVENT> seen;
};

class InputTest : public QOR_TEST {
 protected:
  void SetUp() override {
    QOR_TEST::SetUp();
    HostUseVirtualClock(12, 0, 0, 2026, 1, 1);
    kernel = new KERNEL(16, 32);
    probe = new PROBE_WINDOW;
    probe->flags &= ~OF_AUTO_DELETE;
    kernel->OpenWindow(probe);
  }
  void TearDown() override {
    kernel->CloseWindow(probe);
    delete kernel;
    delete probe;
    QOR_TEST::TearDown();
  }

  // One polling pass with dispatch; returns the events the window received in it.
  std::vector<EVENT> Pass() {
    probe->seen.clear();
    kernel->Poll(1);
    return probe->seen;
  }
  // Passes until the event queue and the key buffer are empty; every event the window received.
  std::vector<EVENT> Drain() {
    std::vector<EVENT> all;
    do {
      for (const EVENT& e : Pass()) all.push_back(e);
    } while (kernel->EventsWaiting() || KeyBufferReady());
    return all;
  }
  // Fills the event queue to its capacity with events nobody takes.
  void FillQueue() {
    while (kernel->Post(EV_SAVER_STEP, 0, 1)) {
    }
  }

  KERNEL* kernel = nullptr;
  PROBE_WINDOW* probe = nullptr;
};
