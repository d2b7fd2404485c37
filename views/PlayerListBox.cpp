/*
 * Shows player rows whose content lives in rows_, not in the list items. SetRows adds one empty
 * item per row, and the delegate looks the row up by the item's index when it paints, so the items
 * and rows_ must stay in step. The mouse handlers replace the list's own: a press selects a row
 * and emits RowPressed, a move only changes the cursor.
 */
#include "views/PlayerListBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "views/PropertiesBusy.h"
#include "views/QtTextSurface.h"
#include "views/SansFont.h"

namespace kv {
namespace {

class RowDelegate : public QStyledItemDelegate {
 public:
  explicit RowDelegate(PlayerListBox* list) : QStyledItemDelegate(list), list_(list) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return {option.rect.width(), PlayerListBox::kRowHeight};
  }

  // The row's background (silver, or the selection colour), its icon with
  // black left out, then the colour-coded text after the icon, each character
  // over a one-pixel dark shadow.
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const QRect& rect = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    painter->fillRect(rect, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
    const RosterRow& row = list_->Row(index.row());
    // Text starts 2 pixels in on a row without an icon. With an index from 0 to 6 it starts 22 in,
    // past the icon, even when that icon's picture is missing.
    int margin = PlayerListBox::kTextMargin;
    if (row.icon_index >= 0 && row.icon_index < kRowIconCount) {
      const QPixmap& icon = list_->Icon(row.icon_index);
      if (!icon.isNull()) painter->drawPixmap(rect.left() + 2, rect.top(), icon);
      margin = 16 + 6;
    }
    painter->save();
    painter->setFont(option.font);
    painter->setClipRect(rect);
    // All shadows first, then the colours over them, as the game draws names.
    QtTextSurface surface(*painter);
    ShadowSurface shadow(surface);
    // QRect's right and bottom are the last pixels inside, so 1 is added to pass the edges just
    // beyond: a row with top 32 and height 16 has bottom 47 and gives 48.
    const TextRect text_rect{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
    DrawColourCodedText(shadow, text_rect, row.text, margin, row.colour_codes);
    DrawColourCodedText(surface, text_rect, row.text, margin, row.colour_codes);
    painter->restore();
  }

 private:
  PlayerListBox* list_;
};

}  // namespace

PlayerListBox::PlayerListBox(QWidget* parent) : QListWidget(parent), icons_(RowIcons()) {
  setItemDelegate(new RowDelegate(this));
  setUniformItemSizes(true);
  // Without tracking, moves arrive only while a button is held and the cursor would not change on
  // hovering.
  setMouseTracking(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QPalette colours = palette();
  colours.setColor(QPalette::Base, QColor(192, 192, 192));
  setPalette(colours);
  setFont(SansFont(13, true));
}

void PlayerListBox::SetRows(const std::vector<RosterRow>& rows) {
  // The old items go before rows_ is replaced, so none is left pointing past the end of a shorter
  // list.
  clear();
  rows_ = rows;
  for (std::size_t i = 0; i < rows_.size(); ++i) addItem(QString());
}

void PlayerListBox::mousePressEvent(QMouseEvent* event) {
  if (properties_busy) return;
  const QModelIndex index = indexAt(event->position().toPoint());
  if (!index.isValid()) return;
  // The row is current before the signal goes out, so a receiver already finds it selected. Any
  // mouse button counts.
  setCurrentRow(index.row());
  emit RowPressed(index.row(), event->globalPosition().toPoint());
}

void PlayerListBox::mouseMoveEvent(QMouseEvent* event) {
  if (properties_busy) return;
  viewport()->setCursor(indexAt(event->position().toPoint()).isValid() ? Qt::PointingHandCursor
                                                                      : Qt::ArrowCursor);
}

// Releases and double-clicks change nothing; the press did all there is.
void PlayerListBox::mouseReleaseEvent(QMouseEvent*) {}
void PlayerListBox::mouseDoubleClickEvent(QMouseEvent*) {}

}  // namespace kv
