// One window per settings file: a second start hands its demo files over a
// local socket, and the running window opens them.

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <cstdlib>
#include <future>

#include "app/SingleInstance.h"
#include "tests/app/WindowFixture.h"

namespace kv::test {
namespace {

QString UniqueName() { return InstanceName("/kv-test/" + std::to_string(::getpid()) + "/" + std::to_string(std::rand())); }

TEST(SingleInstance, ASecondStartHandsItsFilesToTheRunningOne) {
  App();
  const QString name = UniqueName();
  EXPECT_FALSE(HandToRunningInstance(name, {"/demos/a.dm3"}));  // none runs yet

  InstanceServer server;
  ASSERT_TRUE(server.Listen(name));
  QSignalSpy received(&server, &InstanceServer::FilesReceived);
  for (const QStringList& files : {QStringList{"/demos/a.dm3", "/demos/b c.dm_68"}, QStringList{}}) {
    // The second start blocks while it waits for the answer; the window's
    // event loop runs here meanwhile.
    auto handed = std::async(std::launch::async, [&] { return HandToRunningInstance(name, files); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.count() == 1; }, 5000));
    EXPECT_TRUE(handed.get());
    EXPECT_EQ(received.takeFirst().at(0).toStringList(), files);
  }
  // Another window of the same settings cannot take the name over.
  InstanceServer second;
  EXPECT_FALSE(second.Listen(name));
}

TEST(SingleInstance, TheSocketOfAProgramThatEndedIsReplaced) {
  App();
  const QString name = UniqueName();
  const std::string path = (QDir::tempPath() + "/" + name).toStdString();
  // A socket file nobody listens on, as a killed program leaves it.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);

  InstanceServer server;
  ASSERT_TRUE(server.Listen(name));
  QSignalSpy received(&server, &InstanceServer::FilesReceived);
  auto handed = std::async(std::launch::async, [&] { return HandToRunningInstance(name, {"/x.dm3"}); });
  ASSERT_TRUE(QTest::qWaitFor([&] { return received.count() == 1; }, 5000));
  EXPECT_TRUE(handed.get());
}

TEST(SingleInstance, InstanceNamesDifferBySettingsFile) {
  EXPECT_EQ(InstanceName("/a/Kinoreel Vezidir.ini"), InstanceName("/a/Kinoreel Vezidir.ini"));
  EXPECT_NE(InstanceName("/a/Kinoreel Vezidir.ini"), InstanceName("/b/Kinoreel Vezidir.ini"));
  EXPECT_TRUE(InstanceName("/a/Kinoreel Vezidir.ini").contains(QString::number(::getuid())));
}

// Handed demos of another folder: that folder is listed, the first demo is
// selected and its properties are shown. Files that are no demos change nothing.
TEST_F(WindowTest, HandedDemosOpenTheirFolderAndTheFirstOnesProperties) {
  PointSettingsAtGame();
  AddDemo("home");
  TForm1& window = Open();
  const std::string other = root_ + "/other";
  std::filesystem::create_directories(other);
  for (const char* name : {"zeta.dm3", "alpha.dm3", "mid.dm3"})
    std::ofstream(other + "/" + name) << "\\mapname\\q3dm6\\" << std::string(100, 'x');
  std::ofstream(other + "/notes.txt") << "text";

  window.DemoFilesHanded({QString::fromStdString(other + "/notes.txt")});
  EXPECT_EQ(window.CurrentSettings().demos_dir, DemoDir());
  window.DemoFilesHanded({});
  EXPECT_EQ(window.CurrentSettings().demos_dir, DemoDir());

  window.DemoFilesHanded({QString::fromStdString(other + "/mid.dm3"), QString::fromStdString(other + "/zeta.dm3")});
  EXPECT_EQ(window.CurrentSettings().demos_dir, other);
  EXPECT_EQ(window.windowTitle().toStdString(), "Kinoreel Vezidir (" + other + ")");
  EXPECT_EQ(Names(window.ListView1), (std::vector<std::string>{"alpha", "mid", "zeta"}));
  EXPECT_EQ(window.ListView1->SelectedRows(), std::vector<std::size_t>{1});
  ASSERT_TRUE(window.PropForm);
  EXPECT_EQ(window.PropForm->windowTitle().toStdString(), "Properties of mid");
}

}  // namespace
}  // namespace kv::test
