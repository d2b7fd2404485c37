#pragma once

#include <QSortFilterProxyModel>

#include "app/DemoListModel.h"
#include "library/DemoFilter.h"

namespace kv {

// The rows of a list as its views show them: those the filter lets through,
// in the order of the column the user sorts by (the list's own order when
// none). The model's rows stay as they are; the list maps between the two.
class DemoListProxy : public QSortFilterProxyModel {
  Q_OBJECT
 public:
  explicit DemoListProxy(DemoListModel* model, QObject* parent = nullptr);

  // Shows the rows that match the filter text (library/DemoFilter.h).
  void SetFilterText(const QString& text);
  bool Filtering() const { return !filter_.Empty(); }

 protected:
  bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

 private:
  DemoListModel* model_;
  DemoFilter filter_{""};
};

}  // namespace kv
