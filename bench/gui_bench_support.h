#pragma once

// What the window benchmarks share: the application object on the offscreen
// platform, a game folder with a demo folder of a given size, and a main
// window on it with services that ask nothing.

#include <QAction>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "app/Application.h"
#include "app/TForm1.h"
#include "archive/AudioOutput.h"
#include "core/Platform.h"

namespace kv::bench {

inline Application& App() {
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  static Application* app = [] {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::setlocale(LC_ALL, "");
    return new Application(argc, argv);
  }();
  return *app;
}

struct Quiet : MessageBoxes, FolderBrowser, FileDialogs, ProcessStarter, FontRegistry, AudioOutput, DesktopOpener {
  Answer Show(MessageKind, const std::string&) override { return Answer::No; }
  std::optional<std::string> Browse(const std::string&, const std::string&) override { return {}; }
  std::optional<std::string> Ask(const FileDialogRequest&) override { return {}; }
  bool StartDetached(const std::string&, const std::vector<std::string>&, const std::string&) override {
    return true;
  }
  std::optional<long long> StartDetachedWithOutput(const std::string&, const std::vector<std::string>&,
                                                   const std::string&, const std::string&) override {
    return std::nullopt;
  }
  bool RegisterFile(const std::string&) override { return true; }
  bool RegisterData(const std::vector<std::uint8_t>&) override { return true; }
  void Unregister() override {}
  void Play(MemberImage, bool) override {}
  void Stop() override {}
  bool Open(const std::string&) override { return true; }
};

// A game installation whose demo folder holds `count` demo files, and a main
// window showing it. Removed with the object.
class GameWithDemos {
 public:
  explicit GameWithDemos(int count) {
    App();
    StartDirectory();
    std::string pattern = (std::filesystem::temp_directory_path() / "kv-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    root_ = pattern;
    demos_ = root_ + "/game/baseq3/demos";
    std::filesystem::create_directories(demos_);
    std::filesystem::create_directories(root_ + "/program");
    std::ofstream(root_ + "/game/quake3") << "#!/bin/sh\n";
    for (int i = 0; i < count; ++i) {
      const std::string name = "Demo " + std::to_string(i * 7919 % count) + ".dm3";
      std::ofstream(demos_ + "/" + name, std::ios::binary)
          << std::string(20, '\0') + "\\mapname\\Q3DM" + std::to_string(i % 19) + "\\" +
                 std::string(300, 'x');
    }
    std::ofstream(root_ + "/program/Kinoreel Vezidir.ini")
        << "[Directories]\nq3a_dir=" << root_ << "/game\ndemos_dir=" << demos_ << "\n";
    // The window puts its font file into the working directory at start and
    // removes it at the end: both happen in this game's own folder, and the
    // directory the program started in is the one restored, since the
    // folder of another game may be gone by then.
    std::error_code ignored;
    std::filesystem::current_path(root_, ignored);
    window_ = std::make_unique<TForm1>(
        WindowServices{&quiet_, &quiet_, &quiet_, &quiet_, &quiet_, &quiet_, ProgramFolders{root_ + "/program", root_ + "/program", root_ + "/program", true}, &quiet_, {}});
    window_->show();
    std::filesystem::current_path(StartDirectory(), ignored);
  }
  ~GameWithDemos() {
    std::error_code ignored;
    std::filesystem::current_path(root_, ignored);
    window_.reset();
    std::filesystem::current_path(StartDirectory(), ignored);
    std::filesystem::remove_all(root_, ignored);
  }

  TForm1& Window() { return *window_; }
  const std::string& DemoDir() const { return demos_; }
  void Trigger(const char* item) { window_->findChild<QAction*>(item)->trigger(); }

 private:
  // The working directory of the program before the first game was made.
  static const std::filesystem::path& StartDirectory() {
    static const std::filesystem::path start = std::filesystem::current_path();
    return start;
  }

  std::string root_, demos_;
  Quiet quiet_;
  std::unique_ptr<TForm1> window_;
};

inline std::map<int, std::unique_ptr<GameWithDemos>>& Games() {
  static std::map<int, std::unique_ptr<GameWithDemos>> games;
  return games;
}

// The game with `count` demos, made on first use and kept until CloseGames.
inline GameWithDemos& Game(int count) {
  std::unique_ptr<GameWithDemos>& game = Games()[count];
  if (!game) game = std::make_unique<GameWithDemos>(count);
  return *game;
}

// Closes every window while Qt still runs; gui_bench_main.cpp calls it after
// the benchmarks. Windows left to the exit handlers would outlive Qt's own globals.
inline void CloseGames() { Games().clear(); }

}  // namespace kv::bench
