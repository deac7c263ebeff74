#pragma once

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <unistd.h>

#include <optional>
#include <utility>

namespace ferrowend::testing {

// Root may open every folder, so a real file system refuses nothing to tests run as root. A program run
// through this runs as the user nobody when the tests run as root, and as the tests' own user otherwise.
class AsAnotherUser {
 public:
  struct Outcome {
    int code = -1;  // -1: the program crashed or did not end
    QByteArray out;
    QByteArray err;
  };

  // Nothing when no other user can be had (root without setpriv).
  static std::optional<AsAnotherUser> find() {
    if (::geteuid() != 0) return AsAnotherUser(QString());
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty()) return std::nullopt;
    return AsAnotherUser(setpriv);
  }

  Outcome run(const QString& program, const QStringList& arguments,
              const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) const {
    QProcess process;
    process.setProcessEnvironment(environment);
    if (setpriv_.isEmpty()) {
      process.start(program, arguments);
    } else {
      process.start(setpriv_, QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                          QStringLiteral("--clear-groups"), program} +
                                  arguments);
    }
    Outcome outcome;
    if (!process.waitForFinished(60000)) process.kill();
    if (process.exitStatus() == QProcess::NormalExit) outcome.code = process.exitCode();
    outcome.out = process.readAllStandardOutput();
    outcome.err = process.readAllStandardError();
    return outcome;
  }

  // Lets every user list and enter the folders from `from` down to `folder`, and every folder below it.
  static void openUp(const QString& from, const QString& folder) {
    for (QString at = folder; at.startsWith(from); at = at.left(at.lastIndexOf(u'/'))) {
      QFile::setPermissions(at, Open);
      if (at == from) break;
    }
    QDirIterator below(folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (below.hasNext()) QFile::setPermissions(below.next(), Open);
  }

  static constexpr auto Open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                               QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
  // Another user may list the folder's names but not enter it.
  static constexpr auto ListOnly =
      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ReadOther;

 private:
  explicit AsAnotherUser(QString setpriv) : setpriv_(std::move(setpriv)) {}
  QString setpriv_;
};

}  // namespace ferrowend::testing
