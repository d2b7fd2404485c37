#include "app/Application.h"

#include <QMessageBox>
#include <exception>

// Pictures and the font are compiled into the kv_app library; a static
// library's resources must be registered by name.
static void InitAppResources() { Q_INIT_RESOURCE(resources); }

namespace kv {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  InitAppResources();
  setApplicationName("Kinoreel Vezidir");
}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ReportError(QString::fromLocal8Bit(error.what()));
  } catch (...) {
    ReportError(QStringLiteral("Unknown error"));
  }
  return false;
}

void Application::ReportError(const QString& message) {
  if (reporter_) {
    reporter_(message);
    return;
  }
  QMessageBox::critical(activeWindow(), applicationName(), message);
}

}  // namespace kv
