#pragma once

// The properties dialog on a scratch game installation, with a host that
// stands in for the main window and records what the dialog asked of it.

#include <gtest/gtest.h>

#include <QLabel>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive/Unzip.h"
#include "core/DemoListing.h"
#include "core/GameInstall.h"
#include "tools/DemoBuilder.h"
#include "tests/archive/JpegWriter.h"
#include "tests/archive/ZipWriter.h"
#include "tests/core/ScratchFolder.h"
#include "tests/TestApplication.h"
#include "views/TPropForm.h"

namespace kv::test {

struct RecordingMessages : MessageBoxes {
  std::vector<std::string> shown;
  Answer Show(MessageKind, const std::string& text) override {
    shown.push_back(text);
    return Answer::Ok;
  }
};

struct RecordingAudio : AudioOutput {
  int stops = 0;
  int plays = 0;
  void Play(MemberImage, bool) override { ++plays; }
  void Stop() override { ++stops; }
};

struct FakeHost : PropertiesHost {
  explicit FakeHost(const std::string& root) {
    settings.q3a_dir = root + "/game";
    settings.demos_dir = settings.q3a_dir + "/baseq3/demos";
    const std::string program = root + "/program";
    paths = DeriveGamePaths({program, program, program, true}, InstallFromSettings(settings));
    std::filesystem::create_directories(settings.demos_dir);
    std::filesystem::create_directories(program);
    CreateDescriptionDirs(paths);
  }

  const Settings& CurrentSettings() const override { return settings; }
  const GamePaths& Paths() const override { return paths; }
  AssetLoader& Assets() override { return assets; }
  MessageBoxes& Messages() override { return messages; }
  std::optional<DemoEntry> FirstSelectedEntry(ListKind list) const override {
    return list == ListKind::DemoList ? demo_selected : play_selected;
  }
  void MoveToOtherList(ListKind from, const std::string& demo_name) override {
    moves.emplace_back(from, demo_name);
  }
  void SetAutoDrag(bool on) override { auto_drag = on; }
  void PropertiesClosed() override { ++closed; }

  Settings settings;
  GamePaths paths;
  RecordingAudio audio;
  AssetLoader assets{settings, audio};
  RecordingMessages messages;
  std::optional<DemoEntry> demo_selected;
  std::optional<DemoEntry> play_selected;
  std::vector<std::pair<ListKind, std::string>> moves;
  bool auto_drag = true;
  int closed = 0;
};

// A picture of the given size whose JPEG is well over one 2048-byte input
// block of the extraction, so extracting it lets pending events run.
inline std::string NoisyJpeg(int width, int height) {
  Picture picture{width, height, std::vector<std::uint32_t>(std::size_t(width) * height)};
  std::uint32_t seed = 12345;
  for (std::uint32_t& pixel : picture.pixels) {
    seed = seed * 1103515245 + 12345;
    pixel = Argb(255, (seed >> 16) & 255, (seed >> 8) & 255, seed & 255);
  }
  const std::vector<std::uint8_t> bytes = EncodeJpeg(picture);
  return std::string(bytes.begin(), bytes.end());
}

// The usual server and system info of a recorded match, with `extra`
// (backslash-separated pairs, leading backslash) in front so it wins.
inline std::string ServerInfo(const std::string& extra = "") {
  return extra +
         "\\sv_hostname\\Kino Arena\\g_gametype\\0\\gamename\\baseq3\\timelimit\\15"
         "\\fraglimit\\20\\capturelimit\\0\\sv_maxclients\\8\\version\\Q3 1.32c linux-i386"
         "\\protocol\\68\\sv_pure\\1\\g_needpass\\0\\sv_privateClients\\0\\sv_maxRate\\25000"
         "\\sv_floodProtect\\1\\sv_maxPing\\0\\sv_minPing\\0\\g_maxGameClients\\0";
}

class PropertiesTest : public ::testing::Test {
 protected:
  PropertiesTest() : host_(folder_.path()) {
    App();
    SetUnzipHooks({[this] {
                     QCoreApplication::processEvents();
                     if (during_fill_) std::exchange(during_fill_, nullptr)();
                   },
                   {}});
  }
  ~PropertiesTest() override {
    delete dialog_.data();
    SetUnzipHooks({});
  }

  std::string Game() const { return host_.settings.q3a_dir; }
  std::string Pak0() const { return host_.paths.pak0_path; }

  // A demo file named `name` in the demo folder; gives its entry, whose
  // length is an estimate, as the list gives it.
  DemoEntry AddDemo(const std::string& name, const std::string& map, const std::string& bytes) {
    WriteBytes(DemoFilePath(host_.settings.demos_dir, name), bytes);
    return DemoEntry{name, map, "00:01:05", true};
  }
  DemoEntry AddDemo(const std::string& name, const std::string& map = "q3dm17") {
    return AddDemo(name, map, DemoBuilder().Filler().String(ServerInfo()).Filler().Bytes());
  }
  // An archive at `path` (relative to the game folder) holding `members`.
  void AddArchive(const std::string& path, const std::vector<ZipMember>& members) {
    std::filesystem::create_directories(std::filesystem::path(Game() + "/" + path).parent_path());
    ZipWriter zip;
    for (const ZipMember& member : members) zip.Add(member);
    zip.WriteTo(Game() + "/" + path);
  }
  void AddLevelShot(const std::string& archive, const std::string& map, int width = 640,
                    int height = 480) {
    AddArchive(archive, {{.name = "levelshots/" + map + ".jpg", .data = NoisyJpeg(width, height)}});
  }

  // Opens the dialog (once) and fills it from `entry` of `list`.
  TPropForm& Fill(const DemoEntry& entry, ListKind list = ListKind::DemoList) {
    (list == ListKind::DemoList ? host_.demo_selected : host_.play_selected) = entry;
    if (!dialog_) dialog_ = new TPropForm(host_);
    dialog_->FillProperties(list);
    return *dialog_;
  }
  QString Label(const char* name) const {
    const auto* label = dialog_->findChild<QLabel*>(name);
    return label ? label->text() : QStringLiteral("<no label>");
  }

  ScratchFolder folder_;
  FakeHost host_;
  QPointer<TPropForm> dialog_;
  // Runs once, from inside the first extraction step of a fill.
  std::function<void()> during_fill_;
};

}  // namespace kv::test
