// The stand-in game: started like the game, with "+command arguments" on its
// command line and the game folder as working directory. It runs the commands,
// plays the chain of demos they set up and appends what it did to
// baseq3/standin.log, then exits. What the game's console prints goes to the
// standard output, as the game's own does.

#include <fstream>
#include <iostream>
#include <string>

#include "tools/standin-game/StandinConsole.h"

namespace {

// A looped play list never ends; the stand-in stops it after this many demos.
constexpr int kMaxDemos = 20;

}  // namespace

int main(int argc, char** argv) {
  const std::string base_dir = "baseq3";
  std::ofstream log(base_dir + "/standin.log", std::ios::app | std::ios::binary);
  if (!log) {
    std::cerr << "q3-standin: cannot write " << base_dir << "/standin.log\n";
    return 1;
  }
  kv::StandinConsole console(base_dir, log, std::cout, kMaxDemos);

  // As in the game, the command line is one text in which every "+" at the
  // start of a word begins a command.
  std::string commands;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word.starts_with("+")) {
      commands += "\n" + word.substr(1);
    } else {
      commands += " " + word;
    }
  }
  console.AddText(commands + "\n");
  console.Run();
  log << "exit\n";
  return 0;
}
