/*
 * Checks the credits text, the scrolling credits widget and the about box as a whole. The first
 * tests call plain functions or a bare widget, while the fixture gives the form a small archive,
 * author settings, and an audio output and desktop opener that record calls instead of playing or
 * opening anything. Link clicks go to the form, and the tests read their effect back from those
 * two recorders. The credits are moved by calling Tick by hand, but the pulse test lets real time
 * pass.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <memory>
#include <set>

#include "archive/Assets.h"
#include "core/AboutText.h"
#include "tests/archive/ArchiveTestSupport.h"
#include "tests/archive/WaveWriter.h"
#include "tests/archive/ZipWriter.h"
#include "tests/TestApplication.h"
#include "views/FadingLabel.h"
#include "views/ScrollingCredits.h"
#include "views/TFormAbout.h"

namespace kv {
namespace {

// Ignores the sample bytes and keeps the order of calls, so a test can compare the whole sequence
// and see a stop that comes before a start.
struct RecordingAudio : AudioOutput {
  std::vector<std::string> calls;  // "play", "loop" or "stop", in order
  void Play(MemberImage, bool looped) override { calls.push_back(looped ? "loop" : "play"); }
  void Stop() override { calls.push_back("stop"); }
};

// Reports success for every target, so a click takes the path of a link that opened although
// nothing is launched.
struct RecordingDesktop : DesktopOpener {
  std::vector<std::string> opened;
  bool Open(const std::string& target) override {
    opened.push_back(target);
    return true;
  }
};

// An about box over a pak0.pk3 that holds the mail link's sound and a map
// music, but not the web link's sound.
class AboutBoxTest : public ::testing::Test {
 protected:
  AboutBoxTest() {
    // Qt needs its application object before the first widget is built, so this must stay ahead of
    // any Open.
    test::App();
    paths_.pak0_path = dir_ / "pak0.pk3";
    test::ZipWriter zip;
    zip.Add({.name = "sound/misc/nightmare.wav", .data = test::MakeWave(50)});
    zip.Add({.name = "music/sonic1.wav", .data = test::MakeWave(50)});
    zip.WriteTo(paths_.pak0_path);
    settings_.author_email = "someone@host.example";
    settings_.author_web_site = "www.host.example";
  }

  // Overwrites about_ without deleting the form it held, so a test that opens several must delete
  // each one first.
  TFormAbout& Open() {
    about_ = new TFormAbout(settings_, paths_, assets_, desktop_);
    about_->show();
    return *about_;
  }
  // Runs before the members are destroyed, so the form goes while the settings, loader and opener
  // it was given still exist. After a close that already deleted the form, about_ is null and the
  // delete does nothing.
  ~AboutBoxTest() override { delete about_; }

  test::ScratchDir dir_;
  Settings settings_;
  GamePaths paths_;
  RecordingAudio audio_;
  // Must stay below settings_ and audio_, since members are built in declaration order and both
  // are passed in here.
  AssetLoader assets_{settings_, audio_};
  RecordingDesktop desktop_;
  QPointer<TFormAbout> about_;
};

TEST(CreditLines, ThirtyEightLinesWithTheAuthorInCapitals) {
  Settings settings;
  settings.author_credit = "Written by Ann";
  settings.author_email = "ann@mail.example";
  settings.author_web_site = "www.ann.example";
  const std::vector<std::string> lines = CreditLines(settings);
  ASSERT_EQ(lines.size(), 38u);
  for (int i = 0; i < 17; ++i) EXPECT_EQ(lines[i], "") << "line " << i + 1;
  const std::pair<int, const char*> expected[] = {
      {18, "KINOREEL CREATOR "}, {19, "VERSION 1.0 BETA "}, {20, "APRIL 2000"},
      {22, "WRITTEN BY ANN"},    {24, "ANN@MAIL.EXAMPLE"},  {26, "LOOK AT "},
      {27, "WWW.ANN.EXAMPLE "},  {28, "FOR UPDATES"},       {33, "FOR USE WITH"},
      {35, "QUAKE III ARENA "},  {36, "(C) 1999-2000 "},    {37, "ID SOFTWARE INC. "},
      {38, ""},
  };
  for (const auto& [line, text] : expected) EXPECT_EQ(lines[line - 1], text) << "line " << line;
  EXPECT_EQ(lines[29].back(), ' ') << "line 30 keeps its trailing blank";
}

TEST(AboutTexts, MailLinkAndReadMePath) {
  EXPECT_EQ(MailLink("a@b.example"), "mailto:a@b.example?cc=&subject=Kinoreel Vezidir&Body=");
  EXPECT_EQ(ReadMePath("/opt/kv"), "/opt/kv/Kinoreel Vezidir 1.0 Beta.txt");
}

// The position climbs one pixel a tick up to (lines - 1) * line height, then
// the next tick starts again at 0.
TEST(ScrollingCredits, CyclesBackToTheTopAfterTheLastLine) {
  test::App();
  ScrollingCredits credits;
  credits.SetLines({"A", "B", "C", "D"});
  // Four lines give three line heights. No event loop runs in this test, so a timer cannot add
  // ticks to the counted ones.
  const int end = 3 * credits.LineHeight();
  for (int i = 0; i < end; ++i) credits.Tick();
  EXPECT_EQ(credits.Position(), end);
  credits.Tick();
  EXPECT_EQ(credits.Position(), 0);
  credits.Tick();
  EXPECT_EQ(credits.Position(), 1);
  EXPECT_EQ(NextCreditsPosition(5, 1, 20), 0) << "a single line never moves";
}

// A picture whose bottom-left pixel is green: green is not drawn; the first
// non-empty line appears at the top of the text area once scrolled there.
TEST(ScrollingCredits, DrawsThePictureKeyedAndTheLineAtThePosition) {
  test::App();
  ScrollingCredits credits;
  credits.resize(300, 200);
  QPalette colours = credits.palette();
  // A dark red that occurs neither in the picture nor in its key colour, so text pixels can be
  // counted by exact match.
  colours.setColor(QPalette::WindowText, QColor(128, 0, 0));
  credits.setPalette(colours);
  QImage picture(20, 40, QImage::Format_ARGB32);
  picture.fill(Qt::green);
  picture.setPixelColor(10, 10, Qt::white);
  credits.SetPicture(picture);
  // Ten blank lines put the text at index 10, so 10 * LineHeight() ticks bring it to the top. That
  // is also the last position for 11 lines; one more tick would wrap to 0.
  credits.SetLines({"", "", "", "", "", "", "", "", "", "", "WWWWWWWWWW"});
  const auto redPixelsInFirstLine = [&] {
    const QImage shot = credits.grab().toImage();
    int count = 0;
    // The picture is expected at x 7 and is 20 wide, so the count starts at 27, just right of it.
    for (int y = 4; y < 4 + credits.LineHeight(); ++y)
      for (int x = 27; x < 296; ++x) count += shot.pixelColor(x, y) == QColor(128, 0, 0);
    return count;
  };
  const QImage first = credits.grab().toImage();
  EXPECT_EQ(first.pixelColor(7 + 5, 80 + 5), QColor(Qt::black)) << "the key colour is transparent";
  EXPECT_EQ(first.pixelColor(7 + 10, 80 + 10), QColor(Qt::white));
  EXPECT_EQ(redPixelsInFirstLine(), 0);
  for (int i = 0; i < 10 * credits.LineHeight(); ++i) credits.Tick();
  EXPECT_GT(redPixelsInFirstLine(), 20);
}

TEST_F(AboutBoxTest, LinksShowTheAuthorSettingsAndPulseFromBlackToRedIn63Steps) {
  TFormAbout& about = Open();
  EXPECT_EQ(about.Label1->text(), "someone@host.example");
  EXPECT_EQ(about.Label2->text(), "www.host.example");
  std::set<int> ladder;
  // The allowed red values are 0, 4, 8 and so on up to 255, with integer division: step 2 gives
  // 510 / 63 = 8.
  for (int s = 0; s <= 63; ++s) ladder.insert(255 * s / 63);
  std::vector<int> reds;
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 400) {
    const QColor colour = about.Label1->CaptionColour();
    EXPECT_EQ(colour.green(), 0);
    EXPECT_EQ(colour.blue(), 0);
    EXPECT_TRUE(ladder.count(colour.red())) << colour.red() << " is not a step";
    // Equal neighbours are merged, which is why the check at the end can ask for a strict climb.
    // It also needs the pulse to stay below its turning point for the 400 ms sampled.
    if (reds.empty() || reds.back() != colour.red()) reds.push_back(colour.red());
    QTest::qWait(5);
  }
  EXPECT_EQ(reds.front(), 0) << "starts from black";
  EXPECT_GE(reds.size(), 5u);
  for (std::size_t i = 1; i < reds.size(); ++i) EXPECT_GT(reds[i], reds[i - 1]) << "climbs first";
}

TEST_F(AboutBoxTest, ClicksOpenTheMailLinkAndTheWebSite) {
  TFormAbout& about = Open();
  QTest::mouseClick(about.Label1, Qt::LeftButton);
  QTest::mouseClick(about.Label2, Qt::LeftButton);
  QTest::mouseClick(about.Label1, Qt::RightButton);
  EXPECT_EQ(desktop_.opened,
            (std::vector<std::string>{
                "mailto:someone@host.example?cc=&subject=Kinoreel Vezidir&Body=",
                "www.host.example"}));
}

// The map music loops; a link's sound ends it when model sounds are on, and
// leaves it alone when they are off. A missing sound still ends the music.
// The link opens in every case.
TEST_F(AboutBoxTest, LinkSoundsFollowPlayModelSoundAndEndTheMapMusic) {
  struct Case {
    bool play_sounds;
    int label;
    std::vector<std::string> calls;
  };
  // Starting the music gives "stop", "loop". The click then adds "stop", "play" for label 1, but
  // "stop" alone for label 2, whose sound the archive lacks.
  const Case cases[] = {
      {true, 1, {"stop", "loop", "stop", "play"}},
      {false, 1, {"stop", "loop"}},
      {true, 2, {"stop", "loop", "stop"}},
  };
  for (const Case& c : cases) {
    settings_.play_sounds = c.play_sounds;
    audio_.calls.clear();
    desktop_.opened.clear();
    TFormAbout& about = Open();
    // The name has a backslash where the archive member has a slash; the lookup must treat them as
    // the same.
    ASSERT_TRUE(assets_.PlayArchiveMusic(paths_.pak0_path, "music\\sonic1.wav"));
    QTest::mouseClick(c.label == 1 ? about.Label1 : about.Label2, Qt::LeftButton);
    EXPECT_EQ(audio_.calls, c.calls) << "sounds " << c.play_sounds << ", label " << c.label;
    EXPECT_EQ(desktop_.opened.size(), 1u);
    delete about_;
  }
}

TEST_F(AboutBoxTest, IsAModalToolWindowOnTopThatGoesWhenClosed) {
  TFormAbout& about = Open();
  EXPECT_EQ(about.windowTitle(), "Kinoreel Vezidir 1.0 Beta");
  EXPECT_EQ(about.frameGeometry().size(), QSize(536, 450)) << "the outer size";
  EXPECT_TRUE(about.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(about.windowModality(), Qt::ApplicationModal);
  EXPECT_EQ(about.Credits->geometry(), QRect(0, 0, about.width(), about.height() - 21));
  EXPECT_EQ(about.Credits->font().family(), "QUAKE");
  about.close();
  // Closing leaves the form to a deferred delete, which waits for an event loop; none runs here,
  // so the event is delivered by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(about_.isNull());
}

}  // namespace
}  // namespace kv
