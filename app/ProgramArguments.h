#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace ferrowend {

// What the program is told on its command line: a file manager's "Open With" hands over pages and
// folders, which go to the file list as a drop on it would take them.
struct ProgramArguments {
  enum class Action { Run, Help, Version, Refuse };
  Action action = Action::Run;
  QStringList paths;  // made absolute, and otherwise as given, in the order given
  QStringList notes;  // one for each path that cannot be searched, see GivenPathNote
  QString refusal;    // why the command line was refused
};

// The arguments after the program's name. "--" ends the options, so a path may start with "-". The empty
// path names no file: it is noted and not listed.
ProgramArguments ReadProgramArguments(const QList<QByteArray>& arguments);
QString ProgramUsage();

// A line for the terminal when a given path is not a file or folder that can be read; empty when it is.
// The path is listed all the same, as a drop lists it, and the search reports it in its turn.
QString GivenPathNote(const QByteArray& path);

}  // namespace ferrowend
