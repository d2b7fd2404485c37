#pragma once

#include <QApplication>
#include <functional>

namespace kv {

// The application object. An exception that escapes an event handler goes to
// the default error handler: its message is shown in a message box, the event
// is abandoned and the program carries on.
class Application : public QApplication {
  Q_OBJECT
 public:
  using ErrorReporter = std::function<void(const QString& message)>;

  Application(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // Replaces the message box of the default error handler (tests watch it).
  void SetErrorReporter(ErrorReporter reporter) { reporter_ = std::move(reporter); }

 private:
  void ReportError(const QString& message);

  ErrorReporter reporter_;
};

}  // namespace kv
