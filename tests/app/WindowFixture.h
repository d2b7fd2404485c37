#pragma once

// A main window on a scratch game installation, with fake desktop services
// that record what the window asked for and give scripted answers.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/TForm1.h"
#include "core/AboutText.h"
#include "core/Platform.h"
#include "tests/TestApplication.h"

namespace kv::test {

struct FakeMessages : MessageBoxes {
  std::vector<std::pair<MessageKind, std::string>> shown;
  std::deque<Answer> answers;  // given in turn; Yes when none is left
  Answer Show(MessageKind kind, const std::string& text) override {
    shown.emplace_back(kind, text);
    if (answers.empty()) return kind == MessageKind::Confirmation ? Answer::Yes : Answer::Ok;
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

struct FakeFolders : FolderBrowser {
  std::vector<std::string> prompts;
  std::optional<std::string> answer;
  std::optional<std::string> Browse(const std::string& prompt, const std::string&) override {
    prompts.push_back(prompt);
    return answer;
  }
};

struct FakeFiles : FileDialogs {
  std::vector<FileDialogRequest> asked;
  std::optional<std::string> answer;
  std::optional<std::string> Ask(const FileDialogRequest& request) override {
    asked.push_back(request);
    return answer;
  }
};

struct FakeProcesses : ProcessStarter {
  std::vector<std::string> started;
  bool StartDetached(const std::string& program, const std::vector<std::string>&,
                     const std::string&) override {
    started.push_back(program);
    return true;
  }
  std::optional<long long> StartDetachedWithOutput(const std::string& program, const std::vector<std::string>&,
                                                   const std::string&, const std::string&) override {
    started.push_back(program);
    return std::nullopt;
  }
};

struct FakeAudio : AudioOutput {
  int stops = 0;
  void Play(MemberImage, bool) override {}
  void Stop() override { ++stops; }
};

struct FakeDesktop : DesktopOpener {
  std::vector<std::string> opened;
  bool can_open = true;  // false: a desktop without an opener program
  bool Open(const std::string& target) override {
    opened.push_back(target);
    return can_open;
  }
};

struct FakeFonts : FontRegistry {
  bool RegisterFile(const std::string&) override { return true; }
  bool RegisterData(const std::vector<std::uint8_t>&) override { return true; }
  void Unregister() override {}
};

// A scratch folder holding the program's folder ("program", with the font the
// program ships) and a game installation ("game", with its executable and
// baseq3/demos). The program keeps its files beside the executable unless a
// test points program_folders_ elsewhere. The test runs inside the scratch
// folder, where the window writes its font file.
class WindowTest : public ::testing::Test {
 protected:
  WindowTest() {
    App();
    std::string pattern = (std::filesystem::temp_directory_path() / "kv-window-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    program_dir_ = root_ + "/program";
    game_dir_ = root_ + "/game";
    std::filesystem::create_directories(program_dir_);
    std::filesystem::copy_file(KV_FONT_FILE, FontFilePath(program_dir_));
    program_folders_ = {program_dir_, program_dir_, program_dir_, true};
    std::filesystem::create_directories(DemoDir());
    std::ofstream(game_dir_ + "/quake3") << "#!/bin/sh\n";
    std::filesystem::permissions(game_dir_ + "/quake3", std::filesystem::perms::owner_all);
    old_cwd_ = std::filesystem::current_path();
    std::filesystem::current_path(root_);
  }
  ~WindowTest() override {
    window_.reset();
    std::filesystem::current_path(old_cwd_);
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  std::string DemoDir() const { return game_dir_ + "/baseq3/demos"; }
  std::string SettingsFile() const { return program_folders_.settings_dir + "/Kinoreel Vezidir.ini"; }

  void WriteSettings(const std::string& text) { std::ofstream(SettingsFile()) << text; }
  // The game's engine is taken to play the ".dm3" demos the tests list.
  void PointSettingsAtGame() {
    WriteSettings("[Directories]\nq3a_dir=" + game_dir_ + "\ndemos_dir=" + DemoDir() +
                  "\ndemo_protocols=3 66 67 68 71\n");
  }

  // A demo file whose header names `map`.
  void AddDemo(const std::string& name, const std::string& map = "q3dm17", std::size_t size = 1000) {
    std::string bytes = "\\mapname\\" + map + "\\";
    bytes.resize(std::max(size, bytes.size()), 'x');
    std::ofstream(DemoDir() + "/" + name + ".dm3", std::ios::binary) << bytes;
  }
  void AddDemos(const std::vector<std::string>& names) {
    for (const std::string& name : names) AddDemo(name);
  }

  TForm1& Open() {
    WindowServices services{&messages_, &folders_, &files_, &processes_, &fonts_, &audio_,
                            program_folders_, &desktop_, places_};
    window_ = std::make_unique<TForm1>(std::move(services));
    return *window_;
  }
  // Shows the window and makes it active, so shortcut keys reach it.
  void ShowActive();
  void Close() { window_.reset(); }

  TForm1& Window() { return *window_; }
  QAction* Item(const char* name) { return window_->findChild<QAction*>(name); }

  static std::vector<std::string> Names(const DemoListView* list) {
    std::vector<std::string> names;
    for (const DemoEntry& entry : list->Model()->Entries()) names.push_back(entry.demo_name);
    return names;
  }
  // Selects the entries of `list` with the given names.
  static void Select(DemoListView* list, const std::vector<std::string>& names);

  std::string root_, program_dir_, game_dir_;
  ProgramFolders program_folders_;
  std::filesystem::path old_cwd_;
  FakeMessages messages_;
  FakeFolders folders_;
  FakeFiles files_;
  FakeProcesses processes_;
  FakeFonts fonts_;
  FakeAudio audio_;
  FakeDesktop desktop_;
  std::optional<GamePlaces> places_;  // where start-up looks for games; none by default
  std::unique_ptr<TForm1> window_;
};

}  // namespace kv::test
