/*
 * Turns the raw command-line bytes into what the program is to do. ReadProgramArguments scans them
 * once, returning at once for help, version or an unknown option, and otherwise collects each
 * path, made absolute, with any note GivenPathNote gives for it. GivenPathNote checks, in turn,
 * that the name is UTF-8, that the path can be stat'ed and read, that it is a regular file or a
 * folder, and that a folder passes the file system's readability check.
 */
#include "app/ProgramArguments.h"

#include "platform/Failure.h"
#include "platform/PosixFileSystem.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ferrowend {
namespace {

using namespace Qt::Literals::StringLiterals;

// Only the decoder's error flag matters; the decoded text is thrown away.
bool IsUtf8(const QByteArray& bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8);
  [[maybe_unused]] const QString text = decoder.decode(bytes);
  return !decoder.hasError();
}

// The path from the working folder, spelt as given: dropping ".." or "." by text alone would name
// another file where a symbolic link comes before them.
QString AbsolutePath(const QString& given) {
  if (given.startsWith(u'/')) return given;
  const QString folder = QDir::currentPath();
  // A folder ending in a slash, such as "/", gets no second one: "/" and "a" give "/a".
  if (folder.endsWith(u'/')) return folder + given;
  return folder + u'/' + given;
}

}  // namespace

ProgramArguments ReadProgramArguments(const QList<QByteArray>& arguments) {
  // An option that ends the program leaves no path behind it.
  const auto only = [](ProgramArguments::Action action, const QString& refusal = QString()) {
    ProgramArguments read;
    read.action = action;
    read.refusal = refusal;
    return read;
  };
  ProgramArguments read;
  // Cleared by the first "--"; after it every argument, "--" and "-x" too, is a path.
  bool options = true;
  for (const QByteArray& argument : arguments) {
    if (options && argument == "--") {
      options = false;
    } else if (options && (argument == "--help" || argument == "-h")) {
      return only(ProgramArguments::Action::Help);
    } else if (options && argument == "--version") {
      return only(ProgramArguments::Action::Version);
    } else if (options && argument.startsWith('-') && argument != "-") {
      return only(
          ProgramArguments::Action::Refuse,
          u"ferrowend: unknown option '%1'\nTry 'ferrowend --help'.\n"_s.arg(QFile::decodeName(argument)));
    } else if (argument.isEmpty()) {
      // It names no file: taken as the working folder, it would list that folder's whole tree.
      read.notes << u"ferrowend: '': No such file or directory"_s;
    } else {
      read.paths << AbsolutePath(QFile::decodeName(argument));
      if (const QString note = GivenPathNote(argument); !note.isEmpty()) read.notes << note;
    }
  }
  return read;
}

QString ProgramUsage() {
  return u"Usage: ferrowend [OPTION]... [--] [PATH]...\n"
         u"Search a list of HTML pages and other files for a term or a list of terms.\n"
         u"Each PATH is added to the file list as a drop on it would add it: a file as it is, a folder\n"
         u"by every file of its tree.\n"
         u"\n"
         u"  -h, --help     show this help and exit\n"
         u"      --version  show the version and exit\n"
         u"\n"
         u"Qt's settings come from the environment, e.g. QT_QPA_PLATFORM=wayland or xcb.\n"_s;
}

QString GivenPathNote(const QByteArray& path) {
  const QString shown = QFile::decodeName(path);
  if (!IsUtf8(path)) return u"ferrowend: %1: the name is not UTF-8 and cannot be opened"_s.arg(shown);
  struct stat status {};
  // errno comes from whichever call failed first, so a missing path reports stat's error and an
  // unreadable one reports access's.
  if (::stat(path.constData(), &status) != 0 || ::access(path.constData(), R_OK) != 0) {
    return u"ferrowend: %1: %2"_s.arg(shown, QString::fromLocal8Bit(std::strerror(errno)));
  }
  // stat follows symbolic links, so a link to a file or folder passes; pipes, devices and sockets
  // are turned away.
  if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) {
    return u"ferrowend: %1: not a file or a folder, so it holds no text to search"_s.arg(shown);
  }
  if (S_ISDIR(status.st_mode)) {
    try {
      PosixFileSystem().checkFolderReadable(shown);
    } catch (const Failure& failure) {
      return u"ferrowend: %1: %2"_s.arg(shown, failure.description());
    }
  }
  return {};
}

}  // namespace ferrowend
