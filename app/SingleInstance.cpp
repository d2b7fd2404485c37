#include "app/SingleInstance.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QDataStream>
#include <QFileInfo>
#include <QLocalSocket>

namespace kv {
namespace {

constexpr int kTimeoutMs = 3000;
constexpr char kTaken = 'k';

}  // namespace

QString InstanceName(const std::string& settings_file) {
  const QString path = QFileInfo(QString::fromStdString(settings_file)).absoluteFilePath();
  const QByteArray digest = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex();
  return QString("kinoreel-vezidir-%1-%2").arg(::getuid()).arg(QString::fromLatin1(digest.left(16)));
}

// The files go as one QStringList in a QDataStream; the window answers with
// one byte once it has them.
bool HandToRunningInstance(const QString& name, const QStringList& files) {
  QLocalSocket socket;
  socket.connectToServer(name);
  if (!socket.waitForConnected(kTimeoutMs)) return false;
  QByteArray message;
  QDataStream stream(&message, QIODevice::WriteOnly);
  stream << files;
  socket.write(message);
  if (!socket.waitForBytesWritten(kTimeoutMs)) return false;
  while (socket.bytesAvailable() == 0) {
    if (!socket.waitForReadyRead(kTimeoutMs)) return false;
  }
  char answer = 0;
  return socket.getChar(&answer) && answer == kTaken;
}

InstanceServer::InstanceServer(QObject* parent) : QObject(parent) {
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  connect(&server_, &QLocalServer::newConnection, this, &InstanceServer::Accept);
}

bool InstanceServer::Listen(const QString& name) {
  // Someone answering there is another window; else a socket found there is
  // a leftover of a program that ended.
  QLocalSocket probe;
  probe.connectToServer(name);
  if (probe.waitForConnected(kTimeoutMs)) return false;
  QLocalServer::removeServer(name);
  return server_.listen(name);
}

void InstanceServer::Accept() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      QDataStream stream(socket);
      stream.startTransaction();
      QStringList files;
      stream >> files;
      if (!stream.commitTransaction()) return;  // the rest is still on its way
      socket->putChar(kTaken);
      socket->flush();
      emit FilesReceived(files);
    });
  }
}

}  // namespace kv
