#pragma once
// The purchase message that event bindings open: a package message window with caption and
// message ("Succesfull!!!" / "Product received successfull."). ShowSelfClosingMesssage closes a
// window from the template after showTime seconds (a delay bound to the window, so a window closed
// earlier by hand leaves nothing to close); without a template the default window stays open.
// The package GUI is found again whenever the cached one is gone.
#include "engine/core/Object.h"
#include "game/slot/kestrom/GuiController.h"

#include <string>

namespace Kestrom {

class ShowSelfClosingMessage {
 public:
  // Key of the message window's template (empty: none).
  std::string messageTemplate;
  std::string caption = "Succesfull!!!";
  std::string message = "Product received successfull.";
  float showTime = 3;

  void ShowMesssage();
  void ShowSelfClosingMesssage();

 private:
  GuiController* Gui();
  eng::Ref<GuiController> mGui;
};

}  // namespace Kestrom
