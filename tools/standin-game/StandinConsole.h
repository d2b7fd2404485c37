#pragma once

// The console of the stand-in game: a command buffer that runs "exec", "set",
// "vstr", "timedemo", "demo", "echo" and "quit" with the game's rules, and plays
// demos by logging them. When a demo ends, the text of the variable nextdemo is
// taken, the variable cleared and the text run, so play lists chain as in the
// game. What the game's console prints goes to a stream of its own: echoed
// text, a missing demo's error, and under "timedemo 1" the result line of each
// played demo, in ioquake3's form, or in Quake III 1.32's when the variable
// standin_result_form is "q3".
// It keeps the engine's limits (ioquake3's and OpenArena's): a command buffer
// of 128 KiB, room for 2048 variables of which the game takes about 700,
// command words split at blanks and at every byte from 0x80 on; it searches
// the home game folder (fs_homepath, else ~/.q3a) before the base folder, and
// plays only the demo formats the variable standin_protocols lists, when set.

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace kv {

class StandinConsole {
 public:
  // base_dir is the game's baseq3 folder; the log receives one line per event,
  // the console what the game prints; after max_demos demos a chain is cut off.
  StandinConsole(std::string base_dir, std::ostream& log, std::ostream& console, int max_demos);

  // Appends command text to the buffer.
  void AddText(const std::string& text);

  // Runs the buffer, then plays demo after demo until the chain ends, the
  // bound is reached or "quit" runs.
  void Run();

 private:
  void ExecuteBuffer();
  void InsertText(const std::string& text);
  void Execute(const std::vector<std::string>& words);
  void Exec(const std::string& file);
  void PlayDemo(const std::string& name);
  void PrintTimedemoResult();
  std::string DemoFile(const std::string& name) const;
  bool PlaysFormat(int format) const;
  std::string HomeBaseDir() const;
  std::string Variable(const std::string& name) const;
  void SetVariable(const std::string& name, const std::string& value);

  std::string base_dir_;
  std::ostream& log_;
  std::ostream& console_;
  int max_demos_;
  std::string buffer_;
  std::map<std::string, std::string> variables_;
  bool demo_playing_ = false;
  long demo_size_ = 0;  // the playing demo's file size, from which its made-up figures come
  bool quit_ = false;
  int demos_started_ = 0;
  long commands_run_ = 0;
};

// The words of one console command: blanks, control characters and bytes
// from 0x80 on separate words, a double-quoted text is one word, "//" starts a comment.
std::vector<std::string> TokenizeCommand(const std::string& line);

}  // namespace kv
