/*
 * Sends an object events whose handler throws, and checks that the application passes the
 * exception's text to the error reporter and goes on delivering events afterwards.
 */
#include <QEvent>
#include <stdexcept>

#include "tests/app/WindowFixture.h"

namespace kv::test {
namespace {

class Throwing : public QObject {
 public:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::User) throw std::runtime_error("Cannot open file \"x.dm3\"");
    return QObject::event(event);
  }
};

TEST(ApplicationTest, ShowsTheMessageOfAnEscapedExceptionAndCarriesOn) {
  Application& app = App();
  std::vector<QString> reported;
  app.SetErrorReporter([&](const QString& message) { reported.push_back(message); });
  Throwing target;
  QEvent first(QEvent::User);
  EXPECT_FALSE(QCoreApplication::sendEvent(&target, &first));
  QEvent second(QEvent::User);
  QCoreApplication::sendEvent(&target, &second);
  // The reporter refers to the local vector, so it is removed before that vector goes away.
  app.SetErrorReporter({});
  EXPECT_EQ(reported, (std::vector<QString>{"Cannot open file \"x.dm3\"", "Cannot open file \"x.dm3\""}));
}

}  // namespace
}  // namespace kv::test
