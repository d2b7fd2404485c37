/*
 * Filters and sorts a list's rows for its views, taking both the searched text and the row order
 * from the source model.
 */
#include "app/DemoListProxy.h"

#include "views/LocalText.h"

namespace kv {

DemoListProxy::DemoListProxy(DemoListModel* model, QObject* parent)
    : QSortFilterProxyModel(parent), model_(model) {
  setSourceModel(model);
  // Rows whose facts arrive are filtered and sorted again at once.
  setDynamicSortFilter(true);
}

void DemoListProxy::SetFilterText(const QString& text) {
  filter_ = DemoFilter(Local(text));
  invalidateRowsFilter();
}

bool DemoListProxy::filterAcceptsRow(int source_row, const QModelIndex& source_parent) const {
  // An empty filter accepts the row before any search text is requested.
  if (filter_.Empty() || source_parent.isValid()) return true;
  return filter_.Matches(model_->SearchText(source_row));
}

bool DemoListProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  // Qt passes source-model indexes here, so the rows need no mapping.
  return model_->Less(left.column(), left.row(), right.row());
}

}  // namespace kv
