/*
 * Looks demos up by player name through a function the caller hands in. Typing restarts a
 * single-shot timer whose timeout runs Search, and Enter runs it at once. Search keeps the matches
 * in found_ and stores in each list item its index there. Choose reads that index back, emits
 * Chosen and closes the dialog, so found_ and the items must change together.
 */
#include "views/TFindDemos.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "views/LocalText.h"

namespace kv {
namespace {

// The pause after a keystroke before the library is searched.
constexpr int kTypingPauseMs = 250;

}  // namespace

// The finder is kept and called on each search, so whatever it refers to must live as long as the
// dialog.
TFindDemos::TFindDemos(Finder find, QWidget* parent) : QDialog(parent), find_(std::move(find)) {
  setObjectName("FindDemos");
  setWindowTitle(QStringLiteral("Find in all demo folders"));
  setAttribute(Qt::WA_DeleteOnClose);
  resize(640, 400);

  auto* layout = new QVBoxLayout(this);
  auto* prompt = new QLabel(QStringLiteral("Player name (colour codes and letter case do not count):"), this);
  layout->addWidget(prompt);
  FindEdit = new QLineEdit(this);
  FindEdit->setObjectName("FindEdit");
  FindEdit->setClearButtonEnabled(true);
  FindEdit->setPlaceholderText(QStringLiteral("Part of a player's name"));
  prompt->setBuddy(FindEdit);
  layout->addWidget(FindEdit);

  ResultList = new QTreeWidget(this);
  ResultList->setObjectName("ResultList");
  ResultList->setRootIsDecorated(false);
  ResultList->setUniformRowHeights(true);
  ResultList->setAllColumnsShowFocus(true);
  ResultList->setHeaderLabels({QStringLiteral("Demo"), QStringLiteral("Folder"), QStringLiteral("Map"),
                               QStringLiteral("Recorded"), QStringLiteral("Score")});
  layout->addWidget(ResultList, 1);

  CountLabel = new QLabel(this);
  CountLabel->setObjectName("CountLabel");
  layout->addWidget(CountLabel);

  Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  Buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Go to Demo"));
  Buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
  layout->addWidget(Buttons);

  typing_.setSingleShot(true);
  typing_.setInterval(kTypingPauseMs);
  connect(&typing_, &QTimer::timeout, this, &TFindDemos::Search);
  // Starting a running timer begins its pause anew, so a burst of keystrokes leads to one search,
  // 250 ms after the last.
  connect(FindEdit, &QLineEdit::textChanged, this, [this] { typing_.start(); });
  // Enter in the field searches at once.
  connect(FindEdit, &QLineEdit::returnPressed, this, [this] {
    // Drops the pending search, which would only repeat this one.
    typing_.stop();
    Search();
  });
  // The button is enabled only while there is a current item, which is what Choose acts on.
  connect(ResultList, &QTreeWidget::currentItemChanged, this, [this] {
    Buttons->button(QDialogButtonBox::Ok)->setEnabled(ResultList->currentItem() != nullptr);
  });
  connect(ResultList, &QTreeWidget::itemActivated, this, &TFindDemos::Choose);
  connect(Buttons, &QDialogButtonBox::accepted, this, &TFindDemos::Choose);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Enter in the field must not press the default button before the search.
  for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(false);
}

void TFindDemos::Search() {
  const QString text = FindEdit->text().trimmed();
  // Text that is blank after trimming empties the list without calling the finder. The count label
  // then stays empty too, instead of saying that no demo was found.
  found_ = text.isEmpty() ? std::vector<IndexedDemo>{} : find_(Local(text));
  ResultList->clear();
  QList<QTreeWidgetItem*> items;
  items.reserve(qsizetype(found_.size()));
  const QLocale locale;
  for (std::size_t i = 0; i < found_.size(); ++i) {
    const IndexedDemo& demo = found_[i];
    // The texts must keep the order of the header labels. The items have no owner until
    // addTopLevelItems hands them to the list.
    auto* item = new QTreeWidgetItem(
        {Local(demo.demo_name), Local(demo.key.folder), Local(demo.map),
         locale.toString(QDateTime::fromSecsSinceEpoch(demo.recorded).date(), QLocale::ShortFormat),
         Local(demo.score_text)});
    // The link back to found_, which holds the full folder and demo name that Choose reports.
    item->setData(0, Qt::UserRole, qulonglong(i));
    items.append(item);
  }
  ResultList->addTopLevelItems(items);
  for (int column = 0; column < ResultList->columnCount(); ++column) ResultList->resizeColumnToContents(column);
  // Makes the first match current, so it can be chosen without picking a row first.
  if (!items.isEmpty()) ResultList->setCurrentItem(items.front());
  CountLabel->setText(text.isEmpty() ? QString()
                      : found_.empty() ? QStringLiteral("No demo found")
                                       : QStringLiteral("%1 demo(s) found").arg(found_.size()));
}

void TFindDemos::Choose() {
  const QTreeWidgetItem* item = ResultList->currentItem();
  // After a search without matches there is no current item; the dialog then stays open.
  if (!item) return;
  const IndexedDemo& demo = found_[std::size_t(item->data(0, Qt::UserRole).toULongLong())];
  emit Chosen(demo.key.folder, demo.demo_name);
  accept();
}

}  // namespace kv
