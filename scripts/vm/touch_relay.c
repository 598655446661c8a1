/* touch_relay: gives the guest a touch screen. QEMU 7.2 has no touch-screen device, so this
 * takes the virtual tablet (an absolute pointer) for itself and re-emits it through uinput as a
 * single-touch screen: BTN_LEFT becomes BTN_TOUCH, ABS_X and ABS_Y keep the tablet's range, and
 * the device is marked INPUT_PROP_DIRECT as touch screens are. It prints "touch_relay: ready"
 * once the touch screen exists, then runs until killed. */
#include <fcntl.h>
#include <linux/input.h>
#include <linux/uinput.h>
#include <stdio.h>
#include <string.h>
#include <sys/ioctl.h>
#include <unistd.h>

static int fail(const char* what) {
  perror(what);
  return 1;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: touch_relay /dev/input/eventN (the tablet)\n");
    return 2;
  }
  int tablet = open(argv[1], O_RDONLY);
  if (tablet < 0) return fail(argv[1]);
  struct input_absinfo ax, ay;
  if (ioctl(tablet, EVIOCGABS(ABS_X), &ax) < 0 || ioctl(tablet, EVIOCGABS(ABS_Y), &ay) < 0)
    return fail("EVIOCGABS");
  if (ioctl(tablet, EVIOCGRAB, 1) < 0) return fail("EVIOCGRAB");

  int out = open("/dev/uinput", O_WRONLY | O_NONBLOCK);
  if (out < 0) return fail("/dev/uinput");
  ioctl(out, UI_SET_EVBIT, EV_KEY);
  ioctl(out, UI_SET_KEYBIT, BTN_TOUCH);
  ioctl(out, UI_SET_EVBIT, EV_ABS);
  ioctl(out, UI_SET_ABSBIT, ABS_X);
  ioctl(out, UI_SET_ABSBIT, ABS_Y);
  ioctl(out, UI_SET_PROPBIT, INPUT_PROP_DIRECT);
  struct uinput_abs_setup abs;
  memset(&abs, 0, sizeof abs);
  abs.code = ABS_X;
  abs.absinfo = ax;
  if (ioctl(out, UI_ABS_SETUP, &abs) < 0) return fail("UI_ABS_SETUP");
  abs.code = ABS_Y;
  abs.absinfo = ay;
  if (ioctl(out, UI_ABS_SETUP, &abs) < 0) return fail("UI_ABS_SETUP");
  struct uinput_setup setup;
  memset(&setup, 0, sizeof setup);
  setup.id.bustype = BUS_VIRTUAL;
  setup.id.vendor = 0x1234;
  setup.id.product = 0x5678;
  strcpy(setup.name, "QOR test touch screen");
  if (ioctl(out, UI_DEV_SETUP, &setup) < 0 || ioctl(out, UI_DEV_CREATE) < 0)
    return fail("UI_DEV_CREATE");
  printf("touch_relay: ready\n");
  fflush(stdout);

  struct input_event ev;
  while (read(tablet, &ev, sizeof ev) == (ssize_t)sizeof ev) {
    if (ev.type == EV_KEY) {
      if (ev.code != BTN_LEFT) continue;
      ev.code = BTN_TOUCH;
    } else if (ev.type == EV_ABS) {
      if (ev.code != ABS_X && ev.code != ABS_Y) continue;
    } else if (ev.type != EV_SYN) {
      continue;
    }
    if (write(out, &ev, sizeof ev) != (ssize_t)sizeof ev) return fail("uinput write");
  }
  return fail("tablet read");
}
