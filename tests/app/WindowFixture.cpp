/*
 * Holds the window fixture's steps that use gtest assertions: activating the window and selecting
 * list entries by name.
 */
#include "tests/app/WindowFixture.h"

#include <QTest>
#include <algorithm>

namespace kv::test {

void WindowTest::ShowActive() {
  window_->show();
  window_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
}

void WindowTest::Select(DemoListView* list, const std::vector<std::string>& names) {
  std::vector<std::size_t> rows;
  const DemoList& entries = list->Model()->Entries();
  for (std::size_t row = 0; row < entries.size(); ++row)
    if (std::find(names.begin(), names.end(), entries[row].demo_name) != names.end())
      rows.push_back(row);
  // A name without an entry leaves fewer rows than names, so a misspelt one fails here.
  ASSERT_EQ(rows.size(), names.size());
  list->SelectRows(rows);
}

}  // namespace kv::test
