#pragma once

// One window per settings file: a second start of the program hands the demo
// files it was given to the window that runs already, over a local socket of
// the user's own, and ends; so two windows never write the same settings.

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <string>

namespace kv {

// The socket's name for the settings file: the user's id and a digest of the
// file's path, so other users and other settings files get their own.
QString InstanceName(const std::string& settings_file);

// Hands `files` (absolute paths; none: just show the window) to the program
// that listens under `name`. True when it took them; false when none runs.
bool HandToRunningInstance(const QString& name, const QStringList& files);

// The running window's end of the socket.
class InstanceServer : public QObject {
  Q_OBJECT
 public:
  explicit InstanceServer(QObject* parent = nullptr);

  // Listens under `name`. A socket left behind by a program that ended is
  // replaced; false when another program listens there now.
  bool Listen(const QString& name);

 signals:
  // A second start handed these files over.
  void FilesReceived(const QStringList& files);

 private:
  void Accept();

  QLocalServer server_;
};

}  // namespace kv
