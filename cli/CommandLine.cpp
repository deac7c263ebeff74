#include "cli/CommandLine.h"

namespace ferrowend::cli {

QString UsageText() {
  return QStringLiteral(
      "Usage: ferrowend-search [-i] (-t TERM | -T LISTFILE...) [--all-files] [--files-from LIST] [-o OUT]\n"
      "                        [FILE|FOLDER...]\n"
      "Searches every FILE for TERM, or for every term of the list files, and prints one row per\n"
      "occurrence: the path and a 30-character snippet around it. A FOLDER stands, in its place, for\n"
      "the files of its tree whose names end in .html (any case), folder by folder, breadth first, in\n"
      "name order ignoring case; linked subfolders and folders it may not read are left out.\n"
      "\n"
      "  -t TERM            search for TERM, exactly as given\n"
      "  -T LISTFILE        search for every non-blank line of LISTFILE (may be repeated)\n"
      "  -i                 ignore case (the default matches case)\n"
      "  --all-files        a FOLDER stands for every file of its tree, not only .html files (names\n"
      "                     starting with \"~\" and writable dot-files are left out either way)\n"
      "  --files-from LIST  also search the paths listed in LIST, one per line (\"-\": standard input)\n"
      "  -o OUT             write the rows to OUT, replaced whole when the search ends\n"
      "  --help             show this help\n"
      "\n"
      "Rows are tab-separated text in UTF-8 with CR LF line ends, after a caption line.\n"
      "Exit status: 0 when a row was found, 1 when none, 2 on a usage error or an unreadable file.\n");
}

std::variant<Options, UsageError> ParseCommandLine(const QStringList& arguments) {
  Options options;
  bool onlyFiles = false;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (onlyFiles || argument == u"-" || !argument.startsWith(u'-')) {
      options.files.append(argument);
      continue;
    }
    auto value = [&]() -> std::optional<QString> {
      if (i + 1 >= arguments.size()) return std::nullopt;
      return arguments[++i];
    };
    if (argument == u"--") {
      onlyFiles = true;
    } else if (argument == u"--help" || argument == u"-h") {
      options.help = true;
    } else if (argument == u"-i") {
      options.ignoreCase = true;
    } else if (argument == u"--all-files") {
      options.allFiles = true;
    } else if (argument == u"-t" || argument == u"-T" || argument == u"-o" || argument == u"--files-from") {
      const std::optional<QString> given = value();
      if (!given) return UsageError{u"option " + argument + u" needs an argument"};
      if (argument == u"-t") {
        if (options.term) return UsageError{QStringLiteral("-t may be given once")};
        options.term = *given;
      } else if (argument == u"-T") {
        options.listFiles.append(*given);
      } else if (argument == u"-o") {
        options.output = *given;
      } else {
        options.filesFrom = *given;
      }
    } else {
      return UsageError{u"unknown option " + argument};
    }
  }
  if (options.help) return options;
  if (options.term && !options.listFiles.isEmpty())
    return UsageError{QStringLiteral("give -t or -T, not both")};
  if (!options.term && options.listFiles.isEmpty())
    return UsageError{QStringLiteral("give -t TERM or -T LISTFILE")};
  return options;
}

}  // namespace ferrowend::cli
