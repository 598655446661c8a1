#include "qor/input/timer.h"

#include <algorithm>

#include "qor/kernel/kernel.h"
#include "qor/platform/host.h"

namespace qor {

namespace {

int32_t Now() {
  return the_kernel ? the_kernel->now : HostTicks();
}

// Hundredths of a second to ticks, rounded down and one short, so that a clock boundary that far
// ahead is never stepped over.
int32_t TicksBefore(int32_t hundredths) {
  return std::max<int32_t>(hundredths * 182 / 10000 - 1, 1);
}

}  // namespace

TIMER::TIMER() : EVENT_DEVICE(ID_TIMER) {
  type_id = ID_SCREEN_SAVER;  // TIMER and SCREEN_SAVER carry each other's number
  // Enabled only while a timer is registered, so an idle TIMER is not polled.
  flags = DF_ALWAYS | OF_AUTO_DELETE;
}

TIMER::~TIMER() {
  timers.Clear();
  removed.Clear();
}

TIMER_BLOCK* TIMER::AddTimer(uint16_t type, EVENT_OBJECT* target, const EVENT* message,
                             int32_t when, int16_t repeat, int16_t mode) {
  TIMER_BLOCK block;
  block.type = type;
  block.when = when;
  block.start = Now();
  block.target = target;
  if (message) block.message = *message;
  block.repeat = repeat;
  block.mode = mode;
  block.owner = this;
  // A time of day that has already come first fires tomorrow.
  if (type == TIMER_AT && block.start >= when) block.type = TIMER_AT_FIRED;
  if (!timers.Append(block)) return nullptr;
  flags |= DF_ENABLED;
  timers.Last();
  return &timers.Current();
}

bool TIMER::IsRemoved(TIMER_BLOCK* block) {
  if (!removed.First()) return false;
  do {
    if (removed.Current() == block) return true;
  } while (removed.Next());
  return false;
}

int16_t TIMER::RemoveTimer(TIMER_BLOCK* block) {
  if (!block || IsRemoved(block) || !Find(block)) return 0;
  if (poll_depth > 0) {
    // A poll is walking the list (this may be the block it is delivering): mark it now, free it
    // when the walk is done.
    block->target = nullptr;
    return removed.Append(block) ? 1 : 0;
  }
  timers.Remove();
  if (timers.Count() == 0) flags &= ~DF_ENABLED;
  return 1;
}

bool TIMER::Find(TIMER_BLOCK* block) {
  if (!timers.First()) return false;
  do {
    if (&timers.Current() == block) return true;
  } while (timers.Next());
  return false;
}

void TIMER::SweepRemoved() {
  if (removed.First()) {
    do {
      if (Find(removed.Current())) timers.Remove();
    } while (removed.Next());
  }
  removed.Clear();
  if (timers.Count() == 0) flags &= ~DF_ENABLED;
}

int16_t TIMER::HandleEvent(EVENT& event) {
  switch (event.code) {
    case EV_TIMER_QUERY: {
      EVENT_OBJECT* asker = event.source;
      if (!asker) return 1;
      event.code = EV_TIMER_REPLY;
      event.source = this;
      asker->HandleEvent(event);
      return 1;
    }
    case EV_TIMER_ADD: {
      // The message travels as the next event of the deferred queue, right behind the request.
      // Without one there is nothing to deliver, and no timer is made.
      EVENT message;
      auto** handle = reinterpret_cast<TIMER_BLOCK**>(event.window);
      TIMER_BLOCK* block = nullptr;
      if (the_kernel && the_kernel->TakeDeferred(message)) {
        const int32_t when = static_cast<uint16_t>(event.x) |
                             static_cast<int32_t>(static_cast<uint32_t>(event.y) << 16);
        block = AddTimer(static_cast<uint16_t>(event.value), event.source, &message, when,
                         event.aux, TIMER_DEFERRED);
      }
      if (handle) *handle = block;
      return 1;
    }
    case EV_TIMER_REMOVE:
      RemoveTimer(reinterpret_cast<TIMER_BLOCK*>(event.window));
      return 1;
    default:
      return 1;
  }
}

int16_t TIMER::Poll() {
  if (timers.Count() == 0) return POLL_NOTHING;
  const WALL_TIME clock = HostTime();
  const int32_t now = Now();

  ++poll_depth;
  // Blocks are walked by position: removals during the walk are only marked, so positions stay
  // put, and blocks added by a handler are appended behind.
  for (int16_t i = 0; i < timers.Count(); ++i) {
    TIMER_BLOCK* block = &timers.At(i);
    if (IsRemoved(block)) continue;
    if (block->type == TIMER_AT_FIRED && block->when >= now) block->type = TIMER_AT;

    bool fire = false;
    switch (block->type) {
      case TIMER_TICKS:
        fire = Elapsed(now, block->start) >= block->when;
        break;
      case TIMER_SECOND:
        fire = clock.second != last_second;
        break;
      case TIMER_MINUTE:
        fire = clock.minute != last_minute;
        break;
      case TIMER_AT:
        if (block->when < now) {
          fire = true;
          block->type = TIMER_AT_FIRED;
        }
        break;
      default:
        break;
    }
    if (!fire) continue;

    block->message.x = clock.hour;
    block->message.y = clock.minute;
    block->message.aux = clock.second;
    block->message.shift = clock.hundredths;
    if (block->mode == TIMER_DEFERRED || !block->target) {
      if (the_kernel) the_kernel->PostDeferred(block->message);
    } else {
      block->target->HandleEvent(block->message);
      // The handler may have removed this very block; it is only marked, so reading it is safe.
      if (IsRemoved(block)) continue;
    }
    if (block->repeat > 0) --block->repeat;
    if (block->repeat == 0) {
      RemoveTimer(block);
    } else {
      block->start = now;
    }
  }
  --poll_depth;
  if (poll_depth == 0 && removed.Count() > 0) SweepRemoved();

  last_hour = static_cast<uint8_t>(clock.hour);
  last_minute = static_cast<uint8_t>(clock.minute);
  last_second = static_cast<uint8_t>(clock.second);
  last_hundredths = static_cast<uint8_t>(clock.hundredths);
  return POLL_NOTHING;
}

int32_t TIMER::TicksUntilDue(int32_t now) {
  int32_t due = TICKS_PER_DAY;
  if (!(flags & DF_ENABLED)) return due;
  const WALL_TIME clock = HostTime();
  if (!timers.First()) return due;
  do {
    const TIMER_BLOCK& block = timers.Current();
    int32_t ticks = TICKS_PER_DAY;
    switch (block.type) {
      case TIMER_TICKS:
        ticks = block.when - Elapsed(now, block.start);
        break;
      case TIMER_SECOND:
        // A second already new since the last poll fires at the next one.
        ticks = clock.second != last_second ? 1 : TicksBefore(100 - clock.hundredths);
        break;
      case TIMER_MINUTE:
        ticks = clock.minute != last_minute
                    ? 1
                    : TicksBefore((59 - clock.second) * 100 + 100 - clock.hundredths);
        break;
      case TIMER_AT:
        ticks = block.when - now + 1;
        break;
      case TIMER_AT_FIRED:
        // Armed again once the count is back below its time (after midnight, which a skip never
        // passes).
        if (block.when >= now) ticks = block.when - now + 1;
        break;
      default:
        break;
    }
    due = std::min(due, std::max<int32_t>(ticks, 1));
  } while (timers.Next());
  return due;
}

}  // namespace qor
