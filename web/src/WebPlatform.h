#pragma once

#include "PageDisplay.h"
#include "PageHost.h"
#include "PageKeys.h"
#include "present/Presenter.h"

namespace v5 {

// The devices of a run on a web page, made before the presenter over them.
struct PageDevices {
  explicit PageDevices(PageHost& page) : display(page), keys(page) {}
  PageDisplay display;
  PageKeys keys;
};

// The console on a web page: the screen on the page's terminal widget, the picture on a canvas
// over it, the keys from the widget. As on a terminal, what changed is sent only when the
// program is about to wait for a key, pause, wait for a file or end.
class WebPlatform : private PageDevices, public Presenter {
 public:
  explicit WebPlatform(PageHost& page) : PageDevices(page), Presenter(display, keys) {}
};

}  // namespace v5
