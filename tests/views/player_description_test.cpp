/*
 * Drives the player description dialog through its texts, icon, taunt, drawn name and saved notes.
 * The fixture builds a small archive and a description folder in a scratch directory, records
 * audio calls and collects error messages, so that tests can check files, sounds and errors after
 * each click or key. Most tests make a dialog, fill it for a row and, where input matters, show it
 * without blocking; a few use OpenAt, which blocks, and act from a queued timer. Closed dialogs
 * delete themselves, so they are held through guarded pointers.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "analysis/PlayerFacts.h"
#include "archive/Assets.h"
#include "tests/archive/TgaWriter.h"
#include "tests/archive/WaveWriter.h"
#include "tests/archive/ZipWriter.h"
#include "tests/core/ScratchFolder.h"
#include "tests/TestApplication.h"
#include "views/CrossFadeImage.h"
#include "views/DescriptionText.h"
#include "views/Pictures.h"
#include "views/TPlayerDescription.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// Records what plays: each start with its bytes, and each stop.
class FakeAudio : public AudioOutput {
 public:
  void Play(MemberImage image, bool looped) override {
    calls.push_back(looped ? "loop" : "once");
    // Copies the bytes, because the image is a parameter and its view must not be used after this
    // call.
    played.emplace_back(image.View().begin(), image.View().end());
  }
  void Stop() override { calls.push_back("stop"); }

  std::vector<std::string> calls;
  std::vector<std::string> played;
};

// The defaults describe a human without a team, using the sarge model. The tests pass the entry's
// position in the list as `row`, the same number they later give to FillFromPlayer.
PlayerInf Player(std::string name, int row, std::string model = "sarge", int skill = -1,
                 int team = -1, int score = 0) {
  PlayerInf p;
  p.name = std::move(name);
  p.model = std::move(model);
  p.skill = skill;
  p.team = team;
  p.score = score;
  p.row_index = row;
  p.placed = 1;
  return p;
}

// A picture of one flat colour, so a single pixel tells which archive member was loaded.
std::string Icon(QRgb colour, int width = 64, int height = 64) {
  Picture picture{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, colour)};
  const std::vector<std::uint8_t> bytes = test::EncodeTga(picture, {});
  return std::string(bytes.begin(), bytes.end());
}

// A TGA header claiming 65535 x 65535 pixels of 32 bits, and no pixels.
std::string HugeTgaHeader() {
  std::string header(18, '\0');
  header[2] = 2;
  // Bytes 12 to 15 hold the width and height. At four bytes a pixel the claimed picture would need
  // about 17 GB, so the decoder has to refuse it rather than allocate it.
  header[12] = header[13] = header[14] = header[15] = '\xFF';
  header[16] = 32;
  header[17] = 0x28;
  return header;
}

// As long as the part of a skin name that counts: a model text with more characters after these
// 100 still finds this icon.
const std::string kLongSkin(100, 'k');
constexpr QRgb kDefaultIcon = 0xFF10A010;
constexpr QRgb kRedIcon = 0xFFC01010;
constexpr QRgb kLongSkinIcon = 0xFF1010C0;
constexpr QRgb kEmptySkinIcon = 0xFF808000;

// The game's pak0.pk3 in small: sarge's icons and taunt, keel's taunt only,
// and an icon that is no picture.
std::string Pak0() {
  test::ZipWriter zip;
  const auto add = [&zip](std::string name, std::string data) {
    test::ZipMember member;
    member.name = std::move(name);
    member.data = std::move(data);
    // Method 8 is deflate, so reading a member also goes through decompression.
    member.method = 8;
    zip.Add(member);
  };
  add("models/players/sarge/icon_default.tga", Icon(kDefaultIcon));
  add("models/players/sarge/icon_red.tga", Icon(kRedIcon));
  add("models/players/sarge/icon_" + kLongSkin + ".tga", Icon(kLongSkinIcon));
  add("models/players/sarge/icon_.tga", Icon(kEmptySkinIcon));
  add("models/players/sarge/icon_large.tga", Icon(kRedIcon, 128, 96));
  add("models/players/sarge/icon_small.tga", Icon(kRedIcon, 32, 40));
  // This model has a bad icon but a working taunt, while "huge" below has no taunt; the cases tell
  // the two apart by what plays.
  add("models/players/broken/icon_default.tga", "no picture at all");
  add("models/players/huge/icon_default.tga", HugeTgaHeader());
  add("sound/player/sarge/taunt.wav", "sarge taunt");
  add("sound/player/keel/taunt.wav", "keel taunt");
  add("sound/player/broken/taunt.wav", "broken taunt");
  return zip.Build();
}

class PlayerDescriptionTest : public ::testing::Test {
 protected:
  PlayerDescriptionTest() {
    // Collects the messages in `errors`, where tests can count them. The lambda holds `this`, so
    // the destructor has to remove it: the application object outlives the fixture.
    test::App().SetErrorReporter([this](const QString& m) { errors.push_back(m.toStdString()); });
    paths.data_dir = folder.path();
    paths.player_description_dir = folder / "description/player";
    paths.pak0_path = folder.Write("pak0.pk3", Pak0());
    fs::create_directories(paths.player_description_dir);
  }
  ~PlayerDescriptionTest() override {
    // Dialogs that closed and were deleted have become null here; the ones a test left open are
    // deleted now, while the loader and paths still exist.
    for (const QPointer<TPlayerDescription>& d : made)
      if (d) delete d.data();
    test::App().SetErrorReporter({});
  }

  // Returns a guarded pointer, so a test can see from isNull() that the dialog has deleted itself.
  QPointer<TPlayerDescription> Make(std::vector<PlayerInf> players,
                                    std::string game_type = "Free for All") {
    made.emplace_back(new TPlayerDescription(std::move(players), std::move(game_type), paths, assets));
    return made.back();
  }

  // A dialog filled for the player of row 0, shown without blocking.
  QPointer<TPlayerDescription> Shown(const std::string& name) {
    QPointer<TPlayerDescription> dialog = Make({Player(name, 0)});
    dialog->FillFromPlayer(0);
    dialog->show();
    return dialog;
  }

  // The name goes in unchanged, colour codes included: "^1Sarge^7" gives "^1Sarge^7.description".
  std::string DescriptionFile(const std::string& name) const {
    return paths.player_description_dir + "/" + name + ".description";
  }

  // Collects paths of files and folders at any depth. Comparing two results shows what was created
  // or removed, but not a change of contents.
  std::set<std::string> FilesUnder(const std::string& dir) const {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) files.insert(entry.path().string());
    return files;
  }

  // Delivers pending deleteLater requests, which would otherwise wait for an event loop. Tests
  // call it before they expect a closed dialog to be null.
  static void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  test::ScratchFolder folder;
  Settings settings;
  FakeAudio audio;
  AssetLoader assets{settings, audio};
  GamePaths paths;
  std::vector<QPointer<TPlayerDescription>> made;
  std::vector<std::string> errors;
};

QColor TextColour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

TEST_F(PlayerDescriptionTest, ClassScoreAndTeamTexts) {
  struct Case {
    int skill, team, score;
    std::string game_type, class_text, score_text, team_text;
    QColor team_colour;
  };
  const QColor red(255, 0, 0), blue(0, 0, 255), yellow(255, 255, 0);
  // Skill -1 is a human, 1 to 5 are the named bot levels, and 0, 6 and -2 fall outside and read
  // UNKNOWN. RED and BLUE need a team game whose name matches by case: "team deathmatch" gives
  // N/A. The two special scores read N/A, and team 3 is called SPECTATOR in Free for All but N/A
  // in Team Deathmatch.
  const std::vector<Case> cases = {
      {-1, 1, 12, "Team Deathmatch", "HUMAN", "12", "RED", red},
      {1, 2, -5, "Capture the Flag", "BOT (I Can Win)", "-5", "BLUE", blue},
      {2, -1, 0, "Team Deathmatch", "BOT (Bring It On)", "0", "N/A", yellow},
      {3, 3, SpectatorScore, "Team Deathmatch", "BOT (Hurt Me Plenty)", "N/A", "N/A", yellow},
      {4, 3, SpectatorScore, "Free for All", "BOT (Hardcore)", "N/A", "SPECTATOR", yellow},
      {5, 1, NoScore, "Free for All", "BOT (Nightmare)", "N/A", "N/A", yellow},
      {0, 1, 7, "Tournament", "UNKNOWN", "7", "N/A", yellow},
      {6, 2, 7, "team deathmatch", "UNKNOWN", "7", "N/A", yellow},
      {-2, 1, 7, "3", "UNKNOWN", "7", "N/A", yellow},
  };
  for (const Case& c : cases) {
    QPointer<TPlayerDescription> dialog = Make({Player("Someone", 0, "sarge", c.skill, c.team, c.score)}, c.game_type);
    dialog->FillFromPlayer(0);
    const std::string what = "skill " + std::to_string(c.skill) + " team " + std::to_string(c.team) +
                             " score " + std::to_string(c.score) + " in " + c.game_type;
    EXPECT_EQ(dialog->L_Class->text().toStdString(), c.class_text) << what;
    EXPECT_EQ(dialog->L_Score->text().toStdString(), c.score_text) << what;
    EXPECT_EQ(dialog->L_Team->text().toStdString(), c.team_text) << what;
    EXPECT_EQ(TextColour(dialog->L_Team), c.team_colour) << what;
    EXPECT_EQ(TextColour(dialog->L_Class), QColor(0, 255, 255)) << what;
    EXPECT_EQ(TextColour(dialog->L_Score), red) << what;
  }
}

TEST_F(PlayerDescriptionTest, IconAndTauntComeFromTheModelText) {
  struct Case {
    std::string model;
    std::optional<QRgb> icon;  // the colour of the icon found, none for our own player picture
    std::string taunt;         // what plays, empty for nothing
    QSize size{64, 64};        // of the icon control
  };
  // Text before the slash names the model directory and text after it the skin; without a slash
  // the skin is "default". A 128 x 96 icon is halved to 64 x 48 to keep its shape, while a 32 x 40
  // one is not enlarged.
  const std::vector<Case> cases = {
      {"sarge", kDefaultIcon, "sarge taunt"},
      {"sarge/red", kRedIcon, "sarge taunt"},
      {"SARGE/Red", kRedIcon, "sarge taunt"},  // archive names compare without case
      {"sarge/" + kLongSkin + "extra", kLongSkinIcon, "sarge taunt"},
      {"sarge/", kEmptySkinIcon, "sarge taunt"},
      {"sarge/large", kRedIcon, "sarge taunt", {64, 48}},  // too large for its room: fitted
      {"sarge/small", kRedIcon, "sarge taunt", {32, 40}},
      {"/sarge", std::nullopt, ""},  // the whole text is the model directory
      {"keel/blue", std::nullopt, "keel taunt"},  // a model the archives lack
      {"-1", std::nullopt, ""},
      {"broken", std::nullopt, "broken taunt"},  // an icon that is no picture
      {"huge", std::nullopt, ""},                // a header claiming 65535 x 65535
  };
  for (const Case& c : cases) {
    audio.calls.clear();
    audio.played.clear();
    QPointer<TPlayerDescription> dialog = Make({Player("Someone", 0, c.model)});
    dialog->FillFromPlayer(0);
    dialog->Image1->StartFade();
    if (c.icon) {
      ASSERT_FALSE(dialog->Image1->PicTo().isNull()) << c.model;
      // Pixel (16, 16) lies inside all the icons used, the smallest being 32 x 40.
      EXPECT_EQ(dialog->Image1->PicTo().pixel(16, 16), *c.icon) << c.model;
      EXPECT_EQ(dialog->Image1->size(), c.size) << c.model;
    } else {
      EXPECT_EQ(dialog->Image1->PicTo(), DefaultPlayerIcon()) << c.model;
      EXPECT_EQ(dialog->Image1->size(), QSize(64, 64)) << c.model;
    }
    // The taunt stops what played first, map music included.
    ASSERT_FALSE(audio.calls.empty()) << c.model;
    // The stop is expected even where no taunt follows, as for "-1".
    EXPECT_EQ(audio.calls.front(), "stop") << c.model;
    EXPECT_EQ(audio.played, c.taunt.empty() ? std::vector<std::string>{}
                                            : std::vector<std::string>{c.taunt})
        << c.model;
  }

  // A slash in first place leaves no directory name before it, so the whole text becomes the
  // directory and the skin falls back to "default".
  const ModelMembers leading_slash = PlayerModelMembers("/sarge/red");
  EXPECT_EQ(leading_slash.icon, "models\\players\\/sarge/red\\icon_default.tga");
  EXPECT_EQ(leading_slash.taunt, "sound\\player\\/sarge/red\\taunt.wav");
}

TEST_F(PlayerDescriptionTest, TauntIsGatedByTheSoundOption) {
  settings.play_sounds = false;
  // Seeding one entry makes the comparison below show that filling added neither a start nor a
  // stop, so the music plays on.
  audio.calls = {"loop"};  // map music playing
  QPointer<TPlayerDescription> dialog = Make({Player("Someone", 0)});
  dialog->FillFromPlayer(0);
  EXPECT_EQ(audio.calls, std::vector<std::string>{"loop"});
  EXPECT_EQ(dialog->Image1->PicTo().pixel(0, 0), kDefaultIcon);
}

// Red where the name is drawn, nothing white: the final "^7" is dropped, and
// the codes themselves are not drawn.
TEST_F(PlayerDescriptionTest, NameIsDrawnInItsColours) {
  QPointer<TPlayerDescription> dialog = Shown("^1Sarge^7");
  const QImage name = dialog->NameBox->grab().toImage();
  int red = 0, white = 0;
  for (int y = 0; y < name.height(); ++y)
    for (int x = 0; x < name.width(); ++x) {
      const QColor c = name.pixelColor(x, y);
      // The thresholds leave room for blended glyph edges, so only clearly red or clearly white
      // pixels are counted.
      if (c.red() > 200 && c.green() < 60 && c.blue() < 60) ++red;
      if (c.red() > 200 && c.green() > 200 && c.blue() > 200) ++white;
    }
  EXPECT_GT(red, 20);
  EXPECT_EQ(white, 0);
  // The row keeps its raw text; the codes are left out in drawing only.
  EXPECT_EQ(dialog->NameBox->Rows(), std::vector<std::string>{"^1Sarge^7"});

  // The shortest inputs for the colour code parser: no text, one character, a caret with nothing
  // after it, and a code with no text to colour. Each is painted by the grab.
  for (const std::string name_text : {"", "x", "^", "^1"}) {
    dialog->NameBox->Clear();
    dialog->NameBox->AddRow(name_text);
    EXPECT_FALSE(dialog->NameBox->grab().isNull()) << name_text;
  }
}

TEST_F(PlayerDescriptionTest, ApplyWritesTheDescriptionAndOkWithoutChangeWritesNothing) {
  QPointer<TPlayerDescription> dialog = Shown("^1Sarge^7");
  EXPECT_FALSE(dialog->Button3->isEnabled());
  EXPECT_EQ(dialog->Memo1->toPlainText(), "");

  QTest::mouseClick(dialog->Button1, Qt::LeftButton);  // OK, nothing changed
  FlushDeletes();
  EXPECT_TRUE(dialog.isNull());
  EXPECT_FALSE(fs::exists(DescriptionFile("^1Sarge^7")));

  dialog = Shown("^1Sarge^7");
  dialog->Memo1->setFocus();
  // Real key events are sent, so that Apply is enabled by typing as a user would do it.
  QTest::keyClicks(dialog->Memo1, "camps the rail");
  QTest::keyClick(dialog->Memo1, Qt::Key_Return);
  QTest::keyClicks(dialog->Memo1, "gun");
  EXPECT_TRUE(dialog->Button3->isEnabled());
  QTest::mouseClick(dialog->Button3, Qt::LeftButton);
  EXPECT_FALSE(dialog->Button3->isEnabled());
  // The Return key's line break is stored as CR LF in the file.
  EXPECT_EQ(test::ReadWhole(DescriptionFile("^1Sarge^7")), "camps the rail\r\ngun");

  // Applied and unchanged since: OK does not write it again.
  fs::remove(DescriptionFile("^1Sarge^7"));
  QTest::mouseClick(dialog->Button1, Qt::LeftButton);
  EXPECT_FALSE(fs::exists(DescriptionFile("^1Sarge^7")));
  EXPECT_TRUE(errors.empty());
}

TEST_F(PlayerDescriptionTest, EscapeClosesWithoutSavingAndStopsPlayback) {
  QPointer<TPlayerDescription> dialog = Shown("Visor");
  dialog->Memo1->setFocus();
  QTest::keyClicks(dialog->Memo1, "changed");
  // Drops the stop and the taunt recorded while filling, so what remains comes from closing.
  audio.calls.clear();
  // The key goes to the memo, which has the focus, and must still close the dialog.
  QTest::keyClick(dialog->Memo1, Qt::Key_Escape);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(audio.calls, std::vector<std::string>{"stop"});
  FlushDeletes();
  EXPECT_TRUE(dialog.isNull());
  EXPECT_FALSE(fs::exists(DescriptionFile("Visor")));
}

TEST_F(PlayerDescriptionTest, SamePlayerInAnotherDemoFindsItsDescription) {
  QPointer<TPlayerDescription> first =
      Make({Player("Visor", 0), Player("Anarki", 1), Player("^1Sarge^7", 2)}, "Team Deathmatch");
  // The player is in row 2 here and in row 0 of the second dialog: the notes are found by name,
  // whatever the row or game type.
  first->FillFromPlayer(2);
  first->Memo1->setPlainText("first line\nsecond line\n");
  QTest::mouseClick(first->Button3, Qt::LeftButton);

  QPointer<TPlayerDescription> second = Make({Player("^1Sarge^7", 0), Player("Visor", 1)});
  second->FillFromPlayer(0);
  EXPECT_EQ(second->Memo1->toPlainText(), "first line\nsecond line\n");
  EXPECT_FALSE(second->Button3->isEnabled());
  EXPECT_EQ(second->PlayerName(), "^1Sarge^7");

  // Any line end reads; a player without a file starts empty.
  std::ofstream(DescriptionFile("Visor"), std::ios::binary) << "a\rb\r\nc\nd";
  // The same dialog is refilled for other players. A lone CR, a CR LF and a lone LF each count as
  // one line end, giving four lines.
  second->FillFromPlayer(1);
  EXPECT_EQ(second->Memo1->toPlainText(), "a\nb\nc\nd");
  second->FillFromPlayer(0);
  EXPECT_EQ(second->Memo1->toPlainText(), "first line\nsecond line\n");
  fs::remove(DescriptionFile("^1Sarge^7"));
  // With the file gone the same player comes up empty, so each fill reads the disk again and no
  // earlier text is kept.
  second->FillFromPlayer(0);
  EXPECT_EQ(second->Memo1->toPlainText(), "");
}

// Names that cannot be a file name directly in the folder have no file:
// nothing is read for them, and saving reports the file it cannot create.
TEST_F(PlayerDescriptionTest, NamesWithoutAFileAreNeverReadOrWritten) {
  // The folder is description/player, so "../../outside" would reach this file and "..\outside",
  // read as a path, the next one. If either were read, "secret" would show in the memo.
  folder.Write("outside.description", "secret");
  folder.Write("description/outside.description", "secret");
  // The length 8 is given because a plain literal would end at the NUL. With the 12 characters of
  // ".description", 250 letters make 262, over the usual limit of 255 for a file name; the 200
  // tried later make 212 and fit.
  const std::vector<std::string> names = {
      "../../outside", "..\\outside", "a/b", "c:d", ".", "..", "", std::string("nul\0byte", 8),
      std::string(250, 'n')};
  for (const std::string& name : names) {
    const std::set<std::string> before = FilesUnder(folder.path());
    errors.clear();
    QPointer<TPlayerDescription> dialog = Shown(name);
    EXPECT_EQ(dialog->Memo1->toPlainText(), "") << name;
    dialog->Memo1->setPlainText("notes");
    QTest::mouseClick(dialog->Button3, Qt::LeftButton);
    EXPECT_TRUE(dialog->Button3->isEnabled()) << name;
    QTest::mouseClick(dialog->Button1, Qt::LeftButton);  // the text is unsaved: OK tries again
    EXPECT_TRUE(dialog->isVisible()) << name;
    QTest::mouseClick(dialog->Button2, Qt::LeftButton);
    // One error from Apply and one from OK; Cancel closes without saving and adds none.
    ASSERT_EQ(errors.size(), 2u) << name;
    // rfind with position 0 tests for a prefix: the message must start with this text and name the
    // description folder.
    EXPECT_EQ(errors[0].rfind("Cannot create file " + paths.player_description_dir + "/", 0), 0u)
        << errors[0];
    EXPECT_EQ(FilesUnder(folder.path()), before) << name;
    // Equal sets of paths would not reveal an overwritten file, so the contents are checked as
    // well.
    EXPECT_EQ(test::ReadWhole(folder / "outside.description"), "secret");
  }
  // A long name that still fits is an ordinary file.
  errors.clear();
  QPointer<TPlayerDescription> dialog = Shown(std::string(200, 'n'));
  dialog->Memo1->setPlainText("fits");
  QTest::mouseClick(dialog->Button1, Qt::LeftButton);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(test::ReadWhole(DescriptionFile(std::string(200, 'n'))), "fits");
}

// A failed save loses nothing: after Apply it stays enabled, OK keeps the
// dialog open with the text, and once the file can be written OK saves it.
TEST_F(PlayerDescriptionTest, FailedSaveKeepsTheTextUnsavedAndTheDialogOpen) {
  const std::string file = DescriptionFile("Visor");
  std::ofstream(file) << "old";
  // The missing write bits make the save fail while reading still works. This needs a user bound
  // by them, as root may write anyway.
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  QPointer<TPlayerDescription> dialog = Shown("Visor");
  EXPECT_EQ(dialog->Memo1->toPlainText(), "old");
  dialog->Memo1->setPlainText("new");
  QTest::mouseClick(dialog->Button3, Qt::LeftButton);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(file), std::string::npos) << errors[0];
  EXPECT_TRUE(dialog->Button3->isEnabled());
  QTest::mouseClick(dialog->Button1, Qt::LeftButton);
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->Memo1->toPlainText(), "new");
  EXPECT_EQ(test::ReadWhole(file), "old");

  fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
  QTest::mouseClick(dialog->Button1, Qt::LeftButton);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(test::ReadWhole(file), "new");
  // Still the two errors from before, so the third attempt reported nothing.
  EXPECT_EQ(errors.size(), 2u);
}

// A line too long to edit shows read-only after a note; the file is kept.
TEST_F(PlayerDescriptionTest, ALineTooLongToEditIsShownReadOnly) {
  const std::string bytes = std::string(20000, 'w') + "\r\nend";
  std::ofstream(DescriptionFile("Visor"), std::ios::binary) << bytes;
  QPointer<TPlayerDescription> dialog = Shown("Visor");
  EXPECT_TRUE(dialog->Memo1->isReadOnly());
  // The note stands in the memo in front of the file's text, so a save would put it into the file;
  // OK must therefore close without writing.
  EXPECT_TRUE(dialog->Memo1->toPlainText().startsWith(ReadOnlyDescriptionNote()));
  QTest::mouseClick(dialog->Button1, Qt::LeftButton);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(test::ReadWhole(DescriptionFile("Visor")), bytes);
}

TEST(PlayerDescriptionPosition, RightOfAndAboveThePointerInsideItsScreen) {
  struct Case {
    QPoint pointer;
    QPoint expected;
  };
  const QSize size(338, 277);
  const QRect screen(1280, 0, 1024, 768);  // a second screen right of the first
  // The place is 20 right of the pointer and 277 + 20 above it: (1600, 500) gives (1620, 203). The
  // right limit is 1280 + 1024 - 338 = 1966 and the top limit is 0.
  const std::vector<Case> cases = {
      {{1600, 500}, {1620, 203}},  // the usual place
      {{1600, 100}, {1620, 0}},    // would leave the top
      {{2200, 500}, {1966, 203}},  // would leave the right edge
      {{2303, 10}, {1966, 0}},     // both
      {{1280, 767}, {1300, 470}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlayerDescriptionPosition(c.pointer, size, screen), c.expected)
        << c.pointer.x() << "," << c.pointer.y();
}

TEST_F(PlayerDescriptionTest, OpensModallyAtThePointerWithTheDescriptionFocused) {
  QPointer<TPlayerDescription> dialog = Make({Player("Visor", 0), Player("^1Sarge^7", 1, "sarge/red")});
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // The centre keeps the dialog clear of the screen edges, so the position expected below has no
  // limit applied.
  const QPoint pointer = screen.center();
  bool checked = false;
  // Queued before OpenAt, which blocks until the dialog closes; the checks run inside its event
  // loop. The click on Button2 at their end is what lets OpenAt return.
  QTimer::singleShot(0, [&] {
    checked = true;
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(dialog->pos(), QPoint(pointer.x() + 20, pointer.y() - dialog->height() - 20));
    EXPECT_EQ(dialog->size(), QSize(338, 277));
    EXPECT_EQ(dialog->focusWidget(), dialog->Memo1);
    EXPECT_EQ(dialog->Image1->grab().toImage().pixel(32, 32), kRedIcon);
    EXPECT_EQ(audio.played, std::vector<std::string>{"sarge taunt"});
    audio.calls.clear();
    QTest::mouseClick(dialog->Button2, Qt::LeftButton);
  });
  dialog->OpenAt(1, pointer);
  // Without this the test would pass even if the queued checks had never run.
  EXPECT_TRUE(checked);
  EXPECT_EQ(audio.calls, std::vector<std::string>{"stop"});
  FlushDeletes();
  EXPECT_TRUE(dialog.isNull());
}

// An unreadable description: the error goes on, the rest of the fill is
// skipped and the dialog is gone unshown.
TEST_F(PlayerDescriptionTest, FailedFillShowsNoDialog) {
  // A folder under the file's name exists but cannot be read as a file, which forces the error.
  fs::create_directory(DescriptionFile("Visor"));  // present but no file to read
  QPointer<TPlayerDescription> unreadable = Make({Player("Visor", 0)});
  EXPECT_THROW(unreadable->OpenAt(0, {100, 400}), std::runtime_error);
  // No FlushDeletes here: the dialog must be gone by the time the exception arrives, not at a
  // later event.
  EXPECT_TRUE(unreadable.isNull());
  EXPECT_TRUE(audio.played.empty());
}

// An icon the decoder refuses hides nothing: the dialog opens with our own
// player picture.
TEST_F(PlayerDescriptionTest, AnIconThatCannotBeDecodedStillOpensTheDialog) {
  for (const char* model : {"huge", "broken"}) {
    QPointer<TPlayerDescription> dialog = Make({Player("Anarki", 0, model)});
    bool shown = false;
    QTimer::singleShot(0, [&] {
      // The dialog may already be gone if opening failed; `shown` then stays false and the check
      // after OpenAt reports it.
      shown = dialog && dialog->isVisible();
      if (dialog) {
        EXPECT_EQ(dialog->Image1->PicTo(), DefaultPlayerIcon()) << model;
        // Ends the blocking OpenAt below.
        dialog->reject();
      }
    });
    dialog->OpenAt(0, {100, 400});
    EXPECT_TRUE(shown) << model;
    EXPECT_TRUE(errors.empty()) << model;
  }
}

}  // namespace
}  // namespace kv
