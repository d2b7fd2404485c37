/*
 * Builds the menu bar and the pop-up menus of the two lists, and enables or disables their items
 * to suit the lists' contents and selections. The actions made here belong to the window and are
 * known by object name: AddItem sets the name, and Item finds the action again for the enabling
 * rules and the command handlers. ApplyEnablingRules looks up items of the menu bar and of both
 * pop-up menus, so all three must be built before it first runs, whether from an opening menu or
 * from a list change.
 */
#include "app/TForm1.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include "core/MenuRules.h"

namespace kv {
namespace {

// A hint's LF CR line break is one line break in a tooltip.
QString HintText(const char* hint) { return QString::fromLatin1(hint).replace("\n\r", "\n"); }

}  // namespace

// The caption is read as Latin-1, so a character stored as two UTF-8 bytes would show as two
// characters. A null handler leaves the item unconnected; the returned action lets the caller go
// on to make it checkable or the default.
QAction* TForm1::AddItem(QMenu* menu, const char* name, const char* caption,
                         const QKeySequence& key, void (TForm1::*handler)()) {
  auto* action = new QAction(QString::fromLatin1(caption), this);
  action->setObjectName(name);
  action->setShortcut(key);
  if (handler) connect(action, &QAction::triggered, this, handler);
  menu->addAction(action);
  return action;
}

// The search goes by exact, case-sensitive name and gives null when nothing matches. Callers use
// the result unchecked, so a renamed item must be renamed in each lookup too.
QAction* TForm1::Item(const char* name) const { return findChild<QAction*>(name); }

// Shortcuts set here keep Qt's default context and work anywhere in the window, unlike those of
// the pop-up menus.
void TForm1::BuildMainMenu() {
  DemoPlay = menuBar()->addMenu("Demo Play");
  DemoPlay->setObjectName("DemoPlay");
  AddItem(DemoPlay, "PlayCurrentList1", "Play Current List", QKeySequence("Ctrl+P"),
          &TForm1::Play1Click);
  // The doubled "&" shows as one ampersand; a single one would mark the next character as the menu
  // key.
  AddItem(DemoPlay, "PlayCurrentListExitKinoreelCreator1",
          "Play Current List && Exit Kinoreel Vezidir", QKeySequence("Ctrl+Q"),
          &TForm1::PlayListandExitKinoreelCreator1Click);
  DemoPlay->addSeparator();
  AddItem(DemoPlay, "CreateShortcutforPlaylist1", "Create Shortcut for Playlist...",
          QKeySequence("Ctrl+T"), &TForm1::CreateShortcutforPlayList1Click);
  DemoPlay->addSeparator();
  AddItem(DemoPlay, "SavePlayList1", "Save Play List...", QKeySequence("Ctrl+S"),
          &TForm1::SavePlayList1Click);
  AddItem(DemoPlay, "LoadPlayList1", "Load Play List...", QKeySequence("Ctrl+L"),
          &TForm1::LoadPlayList1Click);
  DemoPlay->addSeparator();
  // Qt flips a checkable item before it sends triggered, so the handler reads the new state from
  // isChecked.
  AddItem(DemoPlay, "Loopdemos1", "Loop demos", {}, &TForm1::loopdemos1Click)->setCheckable(true);
  AddItem(DemoPlay, "Timedemo1", "Hardware Stress Test (Timedemo)", {}, &TForm1::timedemo1Click)
      ->setCheckable(true);
  AddItem(DemoPlay, "TimedemoResults1", "Timedemo Results...", {}, &TForm1::TimedemoResults1Click);
  DemoPlay->addSeparator();
  AddItem(DemoPlay, "ExitProgram1", "Exit", {}, &TForm1::ExitProgram1Click);
  // Of the menu bar's menus only this one has items under the enabling rules, so the others need
  // no such connection.
  connect(DemoPlay, &QMenu::aboutToShow, this, &TForm1::ApplyEnablingRules);

  QMenu* options = menuBar()->addMenu("&Options");
  options->setObjectName("Options1");
  // For the two sound items the handler sets the check mark itself from the toggle's result, which
  // may differ from what the click did. setChecked does not send triggered, so the handler is not
  // run again.
  AddItem(options, "PlaySounds1", "Play Model Sound", {}, &TForm1::PlaySounds1Click)
      ->setCheckable(true);
  AddItem(options, "PlayMusics1", "Play Map Music", {}, &TForm1::PlayMusics1Click)
      ->setCheckable(true);
  options->addSeparator();
  AddItem(options, "nohints1", "No more Hints at my Cursor", {}, &TForm1::nohints1Click)
      ->setCheckable(true);
  options->addSeparator();
  // The submenu stays empty here; FillGameMenu adds the games and needs Game1 to exist by then.
  Game1 = options->addMenu("Game");
  Game1->setObjectName("Game1");
  QMenu* advanced = options->addMenu("Advanced");
  advanced->setObjectName("Advanced1");
  AddItem(advanced, "SetDemoDirectorybaseq3demosisactive1", "Set Demo Directory", {},
          &TForm1::SetDemoDirectorybaseq3demosisactive1Click);

  // Ctrl+F anywhere in the window goes to the demo list's filter field.
  auto* find = new QAction(this);
  find->setObjectName("FocusFilter1");
  find->setShortcut(QKeySequence::Find);
  connect(find, &QAction::triggered, this, [this] { ListView1->FocusFilter(); });
  // This action is in no menu, and a shortcut works only once its action has been added to a
  // widget.
  addAction(find);

  QMenu* help = menuBar()->addMenu("&?");
  help->setObjectName("about1");
  AddItem(help, "howtouse1", "&Read me", {}, &TForm1::howtouse1Click);
  AddItem(help, "About2", "&About", {}, &TForm1::about1Click);
}

// The names must come in the order of captions and styles: names[1] is the item that sets
// SmallIcons.
void TForm1::AddViewItems(QMenu* menu, DemoListView* list, const char* const names[4]) {
  static const char* const captions[4] = {"Big Icons", "Small Icons", "List", "Detailed List"};
  static const ListViewStyle styles[4] = {ListViewStyle::BigIcons, ListViewStyle::SmallIcons,
                                          ListViewStyle::List, ListViewStyle::Detailed};
  // Each call makes its own group, so choosing a style for one list leaves the other list's check
  // mark alone.
  auto* group = new QActionGroup(this);
  group->setExclusive(true);
  for (int i = 0; i < 4; ++i) {
    auto* action = new QAction(captions[i], this);
    action->setObjectName(names[i]);
    action->setCheckable(true);
    // This sets the mark only: setChecked does not send triggered, so SetStyle is not called and
    // the list must already be in the detailed style.
    action->setChecked(styles[i] == ListViewStyle::Detailed);
    group->addAction(action);
    menu->addAction(action);
    const ListViewStyle style = styles[i];
    connect(action, &QAction::triggered, this, [list, style] { list->SetStyle(style); });
  }
}

// The tail both pop-up menus share: the view items, the default "Properties"
// item, the enabling rules on opening, the menu's keys while its list has the
// focus, and the menu itself on a right-click in the list.
void TForm1::FinishPopupMenu(QMenu* menu, DemoListView* list, const char* const view_names[4],
                             const char* properties_name, void (TForm1::*properties_handler)()) {
  menu->addSeparator();
  AddViewItems(menu, list, view_names);
  menu->addSeparator();
  menu->setDefaultAction(AddItem(menu, properties_name, "Properties", {}, properties_handler));
  connect(menu, &QMenu::aboutToShow, this, &TForm1::ApplyEnablingRules);

  // The list gets the actions the menu holds at this moment, so that their keys work while the
  // menu is closed. An item added to the menu later would miss both this and the shortcut context
  // set next, so this function has to come last in building a menu.
  list->addActions(menu->actions());
  // Both lists have a Ctrl+A item. With the window-wide context Qt would find the key ambiguous
  // and trigger neither.
  for (QAction* action : menu->actions()) action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  list->setContextMenuPolicy(Qt::CustomContextMenu);
  // The signal gives the position within the list, while popup expects screen coordinates.
  connect(list, &QWidget::customContextMenuRequested, this,
          [menu, list](const QPoint& at) { menu->popup(list->mapToGlobal(at)); });
}

void TForm1::BuildPopupMenu2() {
  PopupMenu2 = new QMenu(this);
  PopupMenu2->setObjectName("PopupMenu2");
  AddItem(PopupMenu2, "Movetoplaylist1", "Move to Playlist", {}, &TForm1::Movetoplaylist1Click);
  PopupMenu2->addSeparator();
  AddItem(PopupMenu2, "Delete1", "Delete...", {}, &TForm1::Delete1Click);
  AddItem(PopupMenu2, "Rename1", "Rename", {}, &TForm1::Rename1Click);
  AddItem(PopupMenu2, "SelectAll1", "Select All", QKeySequence("Ctrl+A"), &TForm1::SelectAll1Click);
  PopupMenu2->addSeparator();
  AddItem(PopupMenu2, "RefreshList1", "Refresh List", QKeySequence(Qt::Key_F5),
          &TForm1::RefreshList1Click);
  // ApplyEnablingRules does not touch this item, so an empty demo list does not disable it.
  AddItem(PopupMenu2, "FindinAllDemoFolders1", "Find in all demo folders...", QKeySequence("Ctrl+Shift+F"),
          &TForm1::FindinAllDemoFolders1Click);
  // ApplyEnablingRules repeats these four names and has to change along with them.
  static const char* const views[4] = {"BigIcons1", "SmallIcons1", "List1", "DetailedList1"};
  FinishPopupMenu(PopupMenu2, ListView1, views, "properties1", &TForm1::properties1Click);
}

void TForm1::BuildPopupMenu3() {
  PopupMenu3 = new QMenu(this);
  PopupMenu3->setObjectName("PopupMenu3");
  AddItem(PopupMenu3, "Remove1", "Remove from Play List", {}, &TForm1::Remove1Click);
  // Caption and key match the demo list's item, so the object name is what keeps the two apart in
  // Item.
  AddItem(PopupMenu3, "SelectAll2", "Select All", QKeySequence("Ctrl+A"), &TForm1::SelectAll2Click);
  static const char* const views[4] = {"BigIcons2", "SmallIcons2", "List2", "DetailedList2"};
  FinishPopupMenu(PopupMenu3, ListView2, views, "Properties2", &TForm1::Properties2Click);
}

// The enabling rules of all three menus. They run whenever a menu opens and
// whenever a list or its selection changes, so a command's shortcut key finds
// its item in the state the rule gives and a disabled command's key does nothing.
void TForm1::ApplyEnablingRules() {
  // Only the number of play list entries decides these items; the selections play no part.
  const DemoPlayMenuState play = DemoPlayMenuRules(play_model_->Entries().size());
  Item("PlayCurrentList1")->setEnabled(play.play_current_list);
  Item("PlayCurrentListExitKinoreelCreator1")->setEnabled(play.play_and_exit);
  Item("CreateShortcutforPlaylist1")->setEnabled(play.create_shortcut);
  Item("SavePlayList1")->setEnabled(play.save_play_list);
  Item("LoadPlayList1")->setEnabled(play.load_play_list);
  Item("Loopdemos1")->setEnabled(play.loop_demos);
  Item("Timedemo1")->setEnabled(play.time_demos);
  Item("ExitProgram1")->setEnabled(play.exit);

  // The pop-up menus' rules take the selection count as well as the number of entries, which is
  // why selection changes lead here too.
  const DemoListMenuState demo =
      DemoListMenuRules(demo_model_->Entries().size(), std::size_t(ListView1->SelectedCount()));
  Item("Movetoplaylist1")->setEnabled(demo.move_to_playlist);
  Item("Delete1")->setEnabled(demo.delete_files);
  Item("Rename1")->setEnabled(demo.rename);
  Item("SelectAll1")->setEnabled(demo.select_all);
  Item("RefreshList1")->setEnabled(demo.refresh_list);
  for (const char* name : {"BigIcons1", "SmallIcons1", "List1", "DetailedList1"})
    Item(name)->setEnabled(demo.views);
  Item("properties1")->setEnabled(demo.properties);

  const PlayListMenuState list =
      PlayListMenuRules(play_model_->Entries().size(), std::size_t(ListView2->SelectedCount()));
  Item("Remove1")->setEnabled(list.remove);
  Item("SelectAll2")->setEnabled(list.select_all);
  for (const char* name : {"BigIcons2", "SmallIcons2", "List2", "DetailedList2"})
    Item(name)->setEnabled(list.views);
  Item("Properties2")->setEnabled(list.properties);
}

// The lists hold the text they were last given, so this has to run again after no_hints changes,
// as nohints1Click does. In a shown hint, "a\n\rb" becomes "a\nb".
void TForm1::ApplyHints() {
  ListView1->SetHint(settings_.no_hints ? QString() : HintText(kDemoListHint));
  ListView2->SetHint(settings_.no_hints ? QString() : HintText(kPlayListHint));
}

}  // namespace kv
