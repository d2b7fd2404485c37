#pragma once

#include "app/Application.h"

namespace kv::test {

// The one application object of a test program, made on first use.
inline Application& App() {
  static int argc = 1;
  static char name[] = "kv_tests";
  static char* argv[] = {name, nullptr};
  static Application* app = new Application(argc, argv);
  return *app;
}

}  // namespace kv::test
