#pragma once

#include "app/Application.h"

namespace kv::test {

// The one application object of the test program, made on first use.
inline Application& ViewsApp() {
  static int argc = 1;
  static char name[] = "views_tests";
  static char* argv[] = {name, nullptr};
  static Application* app = new Application(argc, argv);
  return *app;
}

}  // namespace kv::test
