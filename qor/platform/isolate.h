#pragma once
// Work done in a throw-away copy of the program: whatever it changes in memory stays in the copy,
// and only the bytes it writes into a shared buffer come back. The repaint check uses it to paint
// the whole screen afresh without disturbing a single object of the running program.

#include <cstddef>
#include <cstdint>
#include <functional>

namespace qor {

// Runs `work` in a copy of this process and copies the `size` bytes it wrote into `out`. The
// copy ends as soon as the work returns, without running any exit code. False when no copy could
// be made or it did not end normally; `out` is then left as it was.
bool HostRunInCopy(const std::function<void(uint8_t* out)>& work, uint8_t* out, size_t size);

}  // namespace qor
