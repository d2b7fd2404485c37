/*
 * Keeps the set of keys held down, fed by an event filter on the whole application, and gives the
 * extraction its two hooks. The first runs pending events, which lets key events reach the filter
 * during an extraction; the second reads the set.
 */
#include "app/ArchiveHooks.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

#include "archive/Unzip.h"

namespace kv {

bool KeyStateFilter::VirtualKeyDown(std::uint16_t virtual_key) const {
  return virtual_key == kEscapeKey && IsDown(Qt::Key_Escape);
}

bool KeyStateFilter::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      down_.insert(static_cast<QKeyEvent*>(event)->key());
      break;
    case QEvent::KeyRelease: {
      // A key held down repeats as release-press pairs; it stays down.
      const auto* key = static_cast<QKeyEvent*>(event);
      if (!key->isAutoRepeat()) down_.remove(key->key());
      break;
    }
    case QEvent::ApplicationDeactivate:
      // Releases made in another application never arrive here.
      down_.clear();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

KeyStateFilter* InstallArchiveHooks(QCoreApplication& app) {
  auto* filter = new KeyStateFilter(&app);
  app.installEventFilter(filter);
  // The hooks can outlive the filter, which goes with the application; the guarded pointer is null
  // from then on and the key reads as up.
  const QPointer<KeyStateFilter> keys(filter);
  SetUnzipHooks({[] { QCoreApplication::processEvents(); },
                 [keys](std::uint16_t key) { return keys && keys->VirtualKeyDown(key); }});
  return filter;
}

}  // namespace kv
