#pragma once

// What the demo properties dialog needs from the main window that owns it.

#include <optional>

#include "archive/Assets.h"
#include "core/DemoEntry.h"
#include "core/ListKind.h"
#include "core/Platform.h"
#include "core/Settings.h"

namespace kv {

class PropertiesHost {
 public:
  virtual ~PropertiesHost() = default;

  virtual const Settings& CurrentSettings() const = 0;
  virtual const GamePaths& Paths() const = 0;
  virtual AssetLoader& Assets() = 0;
  virtual MessageBoxes& Messages() = 0;

  // The first selected entry of a list, if any.
  virtual std::optional<DemoEntry> FirstSelectedEntry(ListKind list) const = 0;
  // Moves the entry named `demo_name` from `from` to the other list: to the
  // end of the play list, or into its sorted place in the demo list. Nothing
  // happens when `from` holds no such entry.
  virtual void MoveToOtherList(ListKind from, const std::string& demo_name) = 0;
  // Whether dragging in the lists starts a drag (off while the dialog is open).
  virtual void SetAutoDrag(bool on) = 0;
  // The dialog is closing: the window forgets it.
  virtual void PropertiesClosed() = 0;
};

}  // namespace kv
