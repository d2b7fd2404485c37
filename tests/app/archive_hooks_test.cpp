// The extraction's hooks in the Qt program: the abort key as an application-wide
// filter sees it, and pending events run while a member is extracted.

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <string>

#include "app/ArchiveHooks.h"
#include "archive/Unzip.h"
#include "archive/ZipRead.h"
#include "tests/app/WindowFixture.h"
#include "tests/archive/ArchiveTestSupport.h"
#include "tests/archive/ZipWriter.h"

namespace kv {
namespace {

// Installs the hooks once for the whole suite and shares the key filter among its tests; each test
// sends its key events to a widget of its own.
class ArchiveHooks : public testing::Test {
 protected:
  static void SetUpTestSuite() { keys_ = InstallArchiveHooks(test::App()); }
  // Empty hooks keep later suites in the same process from polling this filter.
  static void TearDownTestSuite() { SetUnzipHooks({}); }

  // The filter outlives each test, so Escape is released here even after a failed check; otherwise
  // the next extraction would abort.
  void TearDown() override { QTest::keyRelease(&widget_, Qt::Key_Escape); }

  // Extracts a stored member of 100 bytes, whose extraction polls the abort key.
  int ExtractSmallStoredMember() {
    test::ScratchDir dir;
    test::ZipMember member;
    member.name = "sound/misc/menu1.wav";
    member.data = std::string(100, 'w');
    test::ZipWriter zip;
    zip.Add(member);
    const std::string path = dir / "pak0.pk3";
    zip.WriteTo(path);
    std::string out(100, '\0');
    std::int32_t capacity = 100;
    return UnzipToMemory(path, reinterpret_cast<std::uint8_t*>(out.data()), capacity, kEscapeKey, nullptr, 0);
  }

  static inline KeyStateFilter* keys_ = nullptr;
  QWidget widget_;
};

TEST_F(ArchiveHooks, EscapeReadsDownFromPressToRelease) {
  QTest::keyPress(&widget_, Qt::Key_Escape);
  // The filter is asked with virtual key codes, not Qt's: 27 is Escape and 13 is Enter.
  EXPECT_TRUE(keys_->VirtualKeyDown(27));
  EXPECT_FALSE(keys_->VirtualKeyDown(13));

  // The last argument marks the release as an auto-repeat, which a held key sends between its
  // repeated presses.
  QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, QString(), true);
  QCoreApplication::sendEvent(&widget_, &repeat);
  EXPECT_TRUE(keys_->VirtualKeyDown(27)) << "an auto-repeat release keeps it down";

  QTest::keyRelease(&widget_, Qt::Key_Escape);
  EXPECT_FALSE(keys_->VirtualKeyDown(27));
}

TEST_F(ArchiveHooks, LeavingTheApplicationForgetsHeldKeys) {
  // No release follows, as when the user lets go of the key in another program. Without the reset
  // Escape would read as held from then on.
  QTest::keyPress(&widget_, Qt::Key_Escape);
  QEvent deactivate(QEvent::ApplicationDeactivate);
  QCoreApplication::sendEvent(&test::App(), &deactivate);
  EXPECT_FALSE(keys_->VirtualKeyDown(27));
}

TEST_F(ArchiveHooks, EscapeHeldDownAbortsAnExtraction) {
  QTest::keyPress(&widget_, Qt::Key_Escape);
  EXPECT_EQ(ExtractSmallStoredMember(), kUnzipAborted);
  // The same extraction succeeds after the release, so the key caused the abort and nothing of it
  // lingers.
  QTest::keyRelease(&widget_, Qt::Key_Escape);
  EXPECT_EQ(ExtractSmallStoredMember(), kUnzipOk);
}

TEST_F(ArchiveHooks, PendingEventsRunDuringAnExtraction) {
  bool ran = false;
  // A zero timer fires only when events are processed. The test runs no event loop itself, so the
  // flag can only be set from within the extraction.
  QTimer::singleShot(0, [&] { ran = true; });
  EXPECT_EQ(ExtractSmallStoredMember(), kUnzipOk);
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace kv
