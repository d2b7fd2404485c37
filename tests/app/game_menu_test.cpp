// Start-up finding the game in the usual places, and the "Game" menu that
// switches between the games found.

#include <QAction>
#include <QColor>
#include <QMenu>
#include <filesystem>
#include <fstream>

#include "core/SettingsFile.h"
#include "tests/app/WindowFixture.h"

namespace kv::test {
namespace {

namespace fs = std::filesystem;

class GameMenuTest : public WindowTest {
 protected:
  GameMenuTest() {
    places_ = GamePlaces{root_ + "/system", root_ + "/home"};
    // Debian's OpenArena, with a demo recorded into the user's home.
    Executable(System("/usr/games/openarena"));
    fs::create_directories(System("/usr/lib/openarena/baseoa"));
    std::ofstream(System("/usr/lib/openarena/baseoa/pak0.pk3")) << "PK";
    fs::create_directories(OpenArenaDemos());
    std::ofstream(OpenArenaDemos() + "/duel.dm_71") << "demo";
  }

  std::string System(const std::string& path) const { return root_ + "/system" + path; }
  std::string OpenArenaDemos() const { return root_ + "/home/.openarena/baseoa/demos"; }
  std::string OpenArenaTitle() const { return "OpenArena (" + System("/usr/lib/openarena") + ")"; }

  static void Executable(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << "#!/bin/sh\n";
    fs::permissions(path, fs::perms::owner_all);
  }
  // A self-contained Quake III Arena at the game's own default folder.
  void AddQuake3() {
    Executable(System("/usr/local/games/quake3/quake3"));
    fs::create_directories(System("/usr/local/games/quake3/baseq3/demos"));
    std::ofstream(System("/usr/local/games/quake3/baseq3/pak0.pk3")) << "PK";
  }

  // The "Game" menu's items as "[x] title" or "[ ] title".
  std::vector<std::string> GameItems() {
    std::vector<std::string> items;
    for (QAction* action : Window().findChild<QMenu*>("Game1")->actions()) {
      items.push_back((action->isChecked() ? "[x] " : "[ ] ") + action->text().toStdString());
    }
    return items;
  }
};

TEST_F(GameMenuTest, WithNothingConfiguredOpenArenaIsFoundWithTheUsersDemos) {
  TForm1& window = Open();
  ASSERT_TRUE(window.GameFound());
  EXPECT_TRUE(folders_.prompts.empty());
  EXPECT_TRUE(messages_.shown.empty());
  EXPECT_EQ(window.windowTitle().toStdString(), "Kinoreel Vezidir (" + OpenArenaDemos() + ")");
  EXPECT_EQ(Names(window.ListView1), (std::vector<std::string>{"duel.dm_71"}));
  EXPECT_EQ(window.Paths().pak0_path, System("/usr/lib/openarena/baseoa/pak0.pk3"));
  EXPECT_EQ(GameItems(), (std::vector<std::string>{"[x] " + OpenArenaTitle()}));

  // The launch file goes home, where the engine looks first.
  Select(window.ListView1, {"duel.dm_71"});
  Item("Movetoplaylist1")->trigger();
  Item("PlayCurrentList1")->trigger();
  ASSERT_EQ(processes_.started, (std::vector<std::string>{System("/usr/games/openarena")}));
  EXPECT_TRUE(fs::exists(root_ + "/home/.openarena/baseoa/~demos.cfg"));
}

// OpenArena's engine plays no .dm_68 and no .dm3 demo.
TEST_F(GameMenuTest, DemosTheGameCannotPlayAreGreyWithTheReasonAndAreRefused) {
  std::ofstream(OpenArenaDemos() + "/duel.dm_68") << "demo";
  std::ofstream(OpenArenaDemos() + "/old.dm3") << "\\mapname\\Q3DM6\\";
  TForm1& window = Open();
  const DemoListModel& model = *window.ListView1->Model();
  ASSERT_EQ(Names(window.ListView1), (std::vector<std::string>{"duel.dm_68", "duel.dm_71", "old"}));
  const auto tooltip = [&](int row) { return model.index(row, 0).data(Qt::ToolTipRole).toString().toStdString(); };
  EXPECT_NE(tooltip(0).find("it is a .dm_68 demo"), std::string::npos) << tooltip(0);
  EXPECT_EQ(tooltip(1), "");
  EXPECT_NE(tooltip(2).find("it is a .dm3 demo"), std::string::npos) << tooltip(2);
  EXPECT_EQ(model.index(0, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
  EXPECT_FALSE(model.index(1, 1).data(Qt::ForegroundRole).isValid());

  Select(window.ListView1, {"duel.dm_71", "duel.dm_68"});
  Item("Movetoplaylist1")->trigger();
  EXPECT_EQ(window.ListView2->Model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
  Item("PlayCurrentList1")->trigger();
  EXPECT_TRUE(processes_.started.empty());
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_NE(messages_.shown[0].second.find("\"duel.dm_68\" cannot be played: it is a .dm_68 demo"),
            std::string::npos) << messages_.shown[0].second;
  EXPECT_FALSE(fs::exists(root_ + "/home/.openarena/baseoa/~demos.cfg"));
}

TEST_F(GameMenuTest, QuakeIIIWinsAndTheMenuChoicePersists) {
  AddQuake3();
  const std::string quake3_title = "Quake III Arena (" + System("/usr/local/games/quake3") + ")";
  Open();
  EXPECT_EQ(GameItems(), (std::vector<std::string>{"[x] " + quake3_title, "[ ] " + OpenArenaTitle()}));
  EXPECT_TRUE(Names(Window().ListView1).empty());

  Window().findChild<QMenu*>("Game1")->actions()[1]->trigger();
  EXPECT_EQ(GameItems(), (std::vector<std::string>{"[ ] " + quake3_title, "[x] " + OpenArenaTitle()}));
  EXPECT_EQ(Names(Window().ListView1), (std::vector<std::string>{"duel.dm_71"}));
  EXPECT_EQ(Window().windowTitle().toStdString(), "Kinoreel Vezidir (" + OpenArenaDemos() + ")");
  EXPECT_EQ(Window().Paths().pak0_path, System("/usr/lib/openarena/baseoa/pak0.pk3"));
  Close();

  Open();
  EXPECT_EQ(GameItems(), (std::vector<std::string>{"[ ] " + quake3_title, "[x] " + OpenArenaTitle()}));
  EXPECT_EQ(Window().CurrentSettings().q3a_dir, System("/usr/lib/openarena"));
  EXPECT_EQ(Window().CurrentSettings().base_folder, "baseoa");
}

}  // namespace
}  // namespace kv::test
