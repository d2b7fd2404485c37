/*
 * Checks the fade arithmetic and four display widgets, by calling them directly or by grabbing
 * their pixels. The label and picture tests set a widget up and read its state back at once. The
 * cross-fade test instead samples a pixel from a timer while StartFade is still running, which
 * works because message processing is turned on first. The list box test scans a grabbed image for
 * text, shadow and background colours.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "tests/TestApplication.h"
#include "views/AnimatedPicture.h"
#include "views/CrossFadeImage.h"
#include "views/FadingLabel.h"
#include "views/PlayerListBox.h"

namespace kv {
namespace {

TEST(FadeLevel, ClimbsAndFallsInBetweenColorsLessOneSteps) {
  struct Case {
    long long steps;
    int between;
    bool showing;
    bool all_the_time;
    int level;
  };
  // The level runs up and down with a period of 2 * (between - 1) steps. With 64 colours that is
  // 126: step 63 gives 63, step 64 gives 62, step 126 gives 0. Showing starts at the top instead,
  // and without all_the_time the level stays at 63 once reached. One colour gives a period of 0
  // and must still yield level 0.
  const Case cases[] = {
      {0, 64, false, true, 0},     {1, 64, false, true, 1},    {63, 64, false, true, 63},
      {64, 64, false, true, 62},   {126, 64, false, true, 0},  {127, 64, false, true, 1},
      {0, 64, true, true, 63},     {63, 64, true, true, 0},    {500, 64, false, false, 63},
      {10, 64, false, false, 10},  {0, 2, false, true, 0},     {1, 2, false, true, 1},
      {2, 2, false, true, 0},      {5, 1, false, true, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FadeLevel(c.steps, c.between, c.showing, c.all_the_time), c.level)
        << c.steps << " steps of " << c.between << (c.showing ? " showing" : "")
        << (c.all_the_time ? " always" : "");
}

TEST(FadingLabel, CaptionStartsAtTheBackgroundWhenNotShowing) {
  test::App();
  FadingLabel label;
  QPalette colours = label.palette();
  colours.setColor(QPalette::Window, Qt::black);
  label.setPalette(colours);
  label.SetFontColour(Qt::white);
  label.SetFadeSpeed(1000);
  label.SetBetweenColors(64);
  label.SetFade(true);
  // With fading on, the first colour read is the background; turning it off gives the plain font
  // colour.
  EXPECT_EQ(label.CaptionColour(), QColor(Qt::black));
  label.SetFade(false);
  EXPECT_EQ(label.CaptionColour(), QColor(Qt::white));
}

QImage Filled(QSize size, QColor colour) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(colour);
  return image;
}

// The fade is sampled while it runs (ProcessMsgs lets a timer in): it leaves
// the fill colour, passes through many blends, never goes back, and ends on
// the end picture.
TEST(CrossFadeImage, FadesSmoothlyFromTheFillColourToTheEndPicture) {
  test::App();
  CrossFadeImage image;
  image.resize(153, 128);
  image.SetStretchToFit(true);
  image.SetProcessMsgs(true);
  image.SetColorTo(Qt::black);
  image.SetPicTo(Filled({64, 64}, QColor(250, 250, 250)));
  // A null start picture makes the fade begin at the colour set by SetColorTo, here black.
  image.SetPicFrom(QImage());
  image.show();
  std::vector<int> reds;
  QTimer sampler;
  QObject::connect(&sampler, &QTimer::timeout,
                   [&] { reds.push_back(qRed(image.grab().toImage().pixel(76, 64))); });
  // A zero interval fires whenever events are processed, so samples are taken as often as the fade
  // lets them in. Pixel (76, 64) is the centre of the 153 x 128 control.
  sampler.start(0);
  image.StartFade();
  sampler.stop();
  ASSERT_GE(reds.size(), 10u);
  EXPECT_LT(reds.front(), 30);
  for (std::size_t i = 1; i < reds.size(); ++i) ASSERT_GE(reds[i], reds[i - 1]) << i;
  std::vector<int> distinct = reds;
  // Removes equal neighbours only, which is enough because the loop above has shown that the
  // values never fall.
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  EXPECT_GE(distinct.size(), 10u);
  EXPECT_EQ(image.grab().toImage().pixel(76, 64), QColor(250, 250, 250).rgb());
}

TEST(CrossFadeImage, WithoutStretchingTakesTheEndPictureSize) {
  test::App();
  CrossFadeImage image;
  image.resize(10, 10);
  image.SetPicTo(Filled({640, 480}, Qt::red));
  EXPECT_EQ(image.size(), QSize(640, 480));
  image.SetStretchToFit(true);
  image.resize(153, 128);
  image.SetPicTo(Filled({640, 480}, Qt::red));
  EXPECT_EQ(image.size(), QSize(153, 128));
}

TEST(AnimatedPicture, FramesComeFromTheStripWidth) {
  test::App();
  AnimatedPicture picture;
  picture.resize(150, 160);
  // The strip is 1840 pixels wide: 1840 / 150 gives 12 whole frames, and the 40 left over must not
  // count as a thirteenth.
  QPixmap strip(150 * 12 + 40, 160);
  strip.fill(Qt::blue);
  picture.SetFrames(strip, 150);
  EXPECT_EQ(picture.FrameCount(), 12);
  picture.SetFrames(QPixmap(), 150);  // a missing picture draws nothing
  EXPECT_EQ(picture.FrameCount(), 0);
  picture.show();
  EXPECT_FALSE(picture.grab().isNull());
}

// Names are drawn as the game draws them: every character over a one-pixel
// black shadow, right and down of it, which keeps the light colours readable
// on the silver rows; the colours and the silver stay.
TEST(PlayerListBox, NamesKeepTheirColoursOverADarkShadowOnSilver) {
  test::App();
  PlayerListBox list;
  list.resize(200, 3 * PlayerListBox::kRowHeight);
  list.SetRows({{"^3Yellow", -1}, {"White", -1}, {"^5Cyan", -1}});
  const QImage image = list.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QColor silver(192, 192, 192);
  const QColor colours[] = {Qt::yellow, Qt::white, Qt::cyan};
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    int ink = 0;
    int shadow = 0;
    // Both scans start one pixel in, so the look up and left at (x - 1, y - 1) stays inside the
    // image and inside this row.
    for (int y = row * PlayerListBox::kRowHeight + 1; y < (row + 1) * PlayerListBox::kRowHeight; ++y) {
      for (int x = 1; x < image.width(); ++x) {
        const QColor pixel = image.pixelColor(x, y);
        if (pixel == colours[row]) ++ink;
        // All three channels must be dark; silver and the three name colours each have a channel
        // of at least 192 and cannot pass for shadow.
        if (std::max({pixel.red(), pixel.green(), pixel.blue()}) < 48) {
          ++shadow;
          EXPECT_NE(image.pixelColor(x - 1, y - 1), silver) << "no character up and left of " << x << "," << y;
        }
      }
    }
    EXPECT_GT(ink, 20) << "the name keeps its colour";
    EXPECT_GT(shadow, 20) << "the name has its shadow";
    EXPECT_EQ(image.pixelColor(image.width() - 1, row * PlayerListBox::kRowHeight + 8), silver);
  }
}

}  // namespace
}  // namespace kv
