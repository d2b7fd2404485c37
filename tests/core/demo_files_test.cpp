/*
 * Exercises deleting and renaming demos and choosing their folder, with real files but scripted
 * dialogs that record each question and give a fixed answer. GameFolder builds the directory tree;
 * its tests fill it with Put, call DeleteSelectedDemos or RenameDemo, and compare the listings and
 * contents left behind. The SetDemoDirectory cases need no tree, since they check a Settings
 * value.
 */
#include "core/DemoFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/core/ScratchFolder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// Answers each box with the same button, however often it is asked, and logs the calls so that a
// test can check both their number and their wording.
class ScriptedBoxes : public MessageBoxes {
 public:
  explicit ScriptedBoxes(Answer answer) : answer_(answer) {}
  Answer Show(MessageKind kind, const std::string& text) override {
    kinds.push_back(kind);
    texts.push_back(text);
    return answer_;
  }
  // Both vectors grow together in Show: kinds[i] and texts[i] belong to the same box.
  std::vector<MessageKind> kinds;
  std::vector<std::string> texts;

 private:
  Answer answer_;
};

// Returns the same choice on each call; an empty optional plays the user cancelling the dialog.
class ScriptedBrowser : public FolderBrowser {
 public:
  explicit ScriptedBrowser(std::optional<std::string> choice) : choice_(std::move(choice)) {}
  std::optional<std::string> Browse(const std::string& prompt,
                                    const std::string& start_dir) override {
    prompts.push_back(prompt);
    start_dirs.push_back(start_dir);
    return choice_;
  }
  std::vector<std::string> prompts;
  std::vector<std::string> start_dirs;

 private:
  std::optional<std::string> choice_;
};

// A game folder with its demo folder, and a folder of demo descriptions.
class GameFolder : public ::testing::Test {
 protected:
  // scratch_ is already constructed when this body runs, so the path helpers work here.
  // create_directories also makes the missing parents, such as quake3 and baseq3.
  GameFolder() {
    fs::create_directories(demos());
    fs::create_directories(descriptions());
  }
  std::string q3a() const { return scratch_ / "quake3"; }
  std::string demos() const { return q3a() + "/baseq3/demos"; }
  std::string descriptions() const { return scratch_ / "descriptions/maps"; }
  // Takes the name without its extension, as the DemoEntry lists in these tests do: "a" becomes
  // a.dm3.
  std::string Demo(const std::string& name) const { return demos() + "/" + name + ".dm3"; }
  std::string Description(const std::string& name) const {
    return descriptions() + "/" + name + ".description";
  }
  void Put(const std::string& path, const std::string& bytes) const {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // Gives bare names, subfolders included. A set is used because directory_iterator has no defined
  // order; a missing dir throws.
  std::set<std::string> FilesIn(const std::string& dir) const {
    std::set<std::string> names;
    for (const auto& item : fs::directory_iterator(dir)) names.insert(item.path().filename());
    return names;
  }

  // The test framework builds a new fixture for each test, so no test sees files left by another.
  test::ScratchFolder scratch_;
};

TEST_F(GameFolder, DeleteAsksAboutTheListedFolderAndDeletesOnYes) {
  for (const char* name : {"a", "b", "c", "d"}) Put(Demo(name), name);
  const std::vector<DemoEntry> list = {{"a", "", ""}, {"b", "", ""}, {"c", "", ""}, {"d", "", ""}};
  ScriptedBoxes yes(Answer::Yes);

  // The numbers are positions in list: 0, 2 and 3 pick a, c and d. The gap shows that b, lying
  // between selected entries, survives.
  EXPECT_TRUE(DeleteSelectedDemos(yes, demos(), list, std::vector<std::size_t>{0, 2, 3}));

  // Stops the test unless exactly one box was shown, which also guards the [0] accesses below.
  ASSERT_EQ(yes.texts.size(), 1u);
  EXPECT_EQ(yes.kinds[0], MessageKind::Confirmation);
  EXPECT_EQ(yes.texts[0],
            "Really delete the 3 selected file(s) from\r\n" + demos() + " ?");
  EXPECT_EQ(FilesIn(demos()), (std::set<std::string>{"b.dm3"}));
}

TEST_F(GameFolder, DeleteAnsweredNoChangesNothing) {
  Put(Demo("a"), "a");
  ScriptedBoxes no(Answer::No);
  EXPECT_FALSE(DeleteSelectedDemos(no, demos(), std::vector<DemoEntry>{{"a", "", ""}},
                                   std::vector<std::size_t>{0}));
  EXPECT_EQ(FilesIn(demos()), (std::set<std::string>{"a.dm3"}));
}

TEST_F(GameFolder, DeletePassesOverFilesThatAreNotThere) {
  Put(Demo("here"), "x");
  // A directory bearing a demo's file name has to stay, and "elsewhere" has no file at all.
  // Neither turns the result into a failure or keeps "here" from being deleted.
  fs::create_directory(Demo("folder"));
  const std::vector<DemoEntry> list = {{"elsewhere", "", ""}, {"folder", "", ""}, {"here", "", ""}};
  ScriptedBoxes yes(Answer::Yes);
  EXPECT_TRUE(DeleteSelectedDemos(yes, demos(), list, std::vector<std::size_t>{0, 1, 2}));
  EXPECT_EQ(FilesIn(demos()), (std::set<std::string>{"folder.dm3"}));
}

TEST_F(GameFolder, RenameMovesTheDemoAndItsDescription) {
  Put(Demo("old"), "demo bytes");
  Put(Description("old"), "notes");
  EXPECT_TRUE(RenameDemo(demos(), descriptions(), "old", "new"));
  EXPECT_EQ(FilesIn(demos()), (std::set<std::string>{"new.dm3"}));
  EXPECT_EQ(test::ReadWhole(Demo("new")), "demo bytes");
  EXPECT_EQ(FilesIn(descriptions()), (std::set<std::string>{"new.description"}));
  EXPECT_EQ(test::ReadWhole(Description("new")), "notes");
}

// A demo need not have a description; its absence does not make the rename fail, and none is
// created.
TEST_F(GameFolder, RenameWithoutDescriptionSucceeds) {
  Put(Demo("old"), "demo");
  EXPECT_TRUE(RenameDemo(demos(), descriptions(), "old", "New Name"));
  EXPECT_EQ(FilesIn(demos()), (std::set<std::string>{"New Name.dm3"}));
  EXPECT_TRUE(FilesIn(descriptions()).empty());
}

TEST_F(GameFolder, RenameOntoAnExistingDemoFailsAndKeepsBoth) {
  Put(Demo("old"), "one");
  Put(Demo("taken"), "two");
  Put(Description("old"), "notes");
  EXPECT_FALSE(RenameDemo(demos(), descriptions(), "old", "taken"));
  EXPECT_EQ(test::ReadWhole(Demo("old")), "one");
  EXPECT_EQ(test::ReadWhole(Demo("taken")), "two");
  // The description stays too: a refused demo rename must not separate it from its demo.
  EXPECT_EQ(FilesIn(descriptions()), (std::set<std::string>{"old.description"}));
}

TEST_F(GameFolder, RenameWhoseDescriptionNameIsTakenLeavesBothDescriptions) {
  Put(Demo("old"), "demo");
  Put(Description("old"), "mine");
  Put(Description("new"), "theirs");
  // The result follows the demo alone. It is renamed and true comes back, although the description
  // cannot follow without overwriting another one.
  EXPECT_TRUE(RenameDemo(demos(), descriptions(), "old", "new"));
  EXPECT_EQ(FilesIn(demos()), (std::set<std::string>{"new.dm3"}));
  EXPECT_EQ(test::ReadWhole(Description("old")), "mine");
  EXPECT_EQ(test::ReadWhole(Description("new")), "theirs");
}

TEST_F(GameFolder, RenameOfAMissingDemoFails) {
  Put(Description("ghost"), "notes");
  // The description by itself is not enough, and it is not renamed when the demo is absent.
  EXPECT_FALSE(RenameDemo(demos(), descriptions(), "ghost", "new"));
  EXPECT_EQ(FilesIn(descriptions()), (std::set<std::string>{"ghost.description"}));
}

TEST_F(GameFolder, RenameToAnInvalidNameIsRefusedAndMovesNothing) {
  Put(Demo("old"), "demo");
  Put(Description("old"), "notes");
  // With this folder present, "sub/old" would be a reachable target, so its refusal has to come
  // from the name and not from a missing directory.
  fs::create_directory(demos() + "/sub");
  // The length 4 keeps the zero byte inside the last name; without it the string would end at
  // "ab". Backslashes are refused as well as slashes.
  const std::string invalid[] = {"",         ".",    "..",    "sub/old", "../old",
                                 "/tmp/old", "a\\b", "..\\x", "old/",    std::string("ab\0c", 4)};
  for (const std::string& name : invalid) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(IsValidDemoName(name));
    EXPECT_FALSE(RenameDemo(demos(), descriptions(), "old", name));
    EXPECT_EQ(FilesIn(demos()), (std::set<std::string>{"old.dm3", "sub"}));
    EXPECT_TRUE(FilesIn(demos() + "/sub").empty());
    EXPECT_EQ(FilesIn(descriptions()), (std::set<std::string>{"old.description"}));
  }
  // Just "." and ".." are special: three dots, a leading dot, inner blanks and a leading dash are
  // accepted.
  for (const char* name : {"...", ".hidden", "a b", "a.b", "-x"})
    EXPECT_TRUE(IsValidDemoName(name));
}

// The folder passed in decides which files are touched. Both folders hold gone.dm3 and old.dm3, so
// a call that used the game's own folder would change the second listing.
TEST_F(GameFolder, DeleteAndRenameLeaveTheSameNamesInOtherFoldersAlone) {
  const std::string listed = scratch_ / "listed";
  fs::create_directories(listed);
  Put(listed + "/gone.dm3", "listed");
  Put(listed + "/old.dm3", "listed");
  Put(Demo("gone"), "the game's");
  Put(Demo("old"), "the game's");
  ScriptedBoxes yes(Answer::Yes);

  EXPECT_TRUE(DeleteSelectedDemos(yes, listed, std::vector<DemoEntry>{{"gone", "", ""}},
                                  std::vector<std::size_t>{0}));
  EXPECT_TRUE(RenameDemo(listed, descriptions(), "old", "new"));

  EXPECT_EQ(yes.texts.at(0), "Really delete the 1 selected file(s) from\r\n" + listed + " ?");
  EXPECT_EQ(FilesIn(listed), (std::set<std::string>{"new.dm3"}));
  EXPECT_EQ(FilesIn(demos()), (std::set<std::string>{"gone.dm3", "old.dm3"}));
}

TEST(SetDemoDirectory, StartsAtTheListedFolderAndStoresTheChosenOne) {
  Settings settings;
  settings.demos_dir = "/games/demos";
  ScriptedBrowser browser(std::string("/home/player/other demos"));
  EXPECT_TRUE(SetDemoDirectory(browser, settings));
  EXPECT_EQ(settings.demos_dir, "/home/player/other demos");
  ASSERT_EQ(browser.prompts.size(), 1u);
  EXPECT_EQ(browser.prompts[0],
            "Please search your Demo path. Remember, if you change the Demo path, you can not play "
            "demos!");
  EXPECT_EQ(browser.start_dirs[0], "/games/demos");  // where the listed demos are
}

TEST(SetDemoDirectory, CancelledChangesNothing) {
  // An empty optional and an empty path both count as cancelled, so demos_dir never becomes empty
  // this way.
  for (const std::optional<std::string>& choice :
       {std::optional<std::string>{}, std::optional<std::string>{""}}) {
    Settings settings;
    settings.demos_dir = "/games/demos";
    ScriptedBrowser browser(choice);
    EXPECT_FALSE(SetDemoDirectory(browser, settings));
    EXPECT_EQ(settings.demos_dir, "/games/demos");
  }
}

}  // namespace
}  // namespace kv
