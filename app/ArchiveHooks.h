#pragma once

// What the archive extraction needs from the Qt program: pending events run
// between its input blocks, so the windows keep drawing, and a way to ask
// whether the abort key (Escape, virtual key 27) is held down.

#include <QObject>
#include <QSet>
#include <cstdint>

class QCoreApplication;

namespace kv {

// Follows the key presses and releases that reach any object of the
// application, so it can tell which keys are held down at this moment.
class KeyStateFilter : public QObject {
  Q_OBJECT
 public:
  explicit KeyStateFilter(QObject* parent = nullptr) : QObject(parent) {}

  bool IsDown(int qt_key) const { return down_.contains(qt_key); }
  // Escape (27) is the one virtual key this program polls; others read as up.
  bool VirtualKeyDown(std::uint16_t virtual_key) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QSet<int> down_;
};

// Installs a KeyStateFilter on the application and the extraction's hooks:
// QCoreApplication::processEvents and that filter's answer. Gives the filter,
// which the application owns.
KeyStateFilter* InstallArchiveHooks(QCoreApplication& app);

}  // namespace kv
