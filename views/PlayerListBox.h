#pragma once

#include <QListWidget>
#include <array>
#include <vector>

#include "analysis/Roster.h"
#include "views/Pictures.h"

namespace kv {

// The player list of the properties dialog: one owner-drawn row per player,
// its icon (black transparent) and its name in the game's colour codes. While
// properties_busy is set it ignores the mouse.
class PlayerListBox : public QListWidget {
  Q_OBJECT
 public:
  static constexpr int kRowHeight = 16;
  static constexpr int kTextMargin = 2;

  explicit PlayerListBox(QWidget* parent = nullptr);

  void SetRows(const std::vector<RosterRow>& rows);
  // The 8-bit text and icon index of row `row`.
  const RosterRow& Row(int row) const { return rows_[std::size_t(row)]; }
  const QPixmap& Icon(int index) const { return icons_[std::size_t(index)]; }

 signals:
  // A mouse button went down over row `row` at `pointer` (screen coordinates).
  void RowPressed(int row, QPoint pointer);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  std::vector<RosterRow> rows_;
  std::array<QPixmap, kRowIconCount> icons_;
};

}  // namespace kv
