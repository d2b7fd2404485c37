#pragma once

#include <QDialog>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "library/IndexedDemo.h"

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QTreeWidget;

namespace kv {

// "Find in all demo folders": the user types part of a player's name; the
// demos of every folder the demo library knows in which such a player plays
// are listed (demo, folder, map, date, score), newest first. Choosing one
// (double-click, Enter or OK) reports it and closes the dialog. It destroys
// itself when closed.
class TFindDemos : public QDialog {
  Q_OBJECT
 public:
  // `find` gives the demos with a player whose name holds the text.
  using Finder = std::function<std::vector<IndexedDemo>(const std::string& text)>;
  explicit TFindDemos(Finder find, QWidget* parent = nullptr);

  // Lists the matches of the text typed now; typing does it after a pause.
  void Search();

  QLineEdit* FindEdit = nullptr;
  QTreeWidget* ResultList = nullptr;
  QLabel* CountLabel = nullptr;
  QDialogButtonBox* Buttons = nullptr;

 signals:
  void Chosen(const std::string& folder, const std::string& demo_name);

 private:
  void Choose();

  Finder find_;
  QTimer typing_;
  std::vector<IndexedDemo> found_;
};

}  // namespace kv
