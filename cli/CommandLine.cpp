/*
 * Turns the raw argument bytes into Options, or into the first UsageError met, and supplies the
 * help and version texts. Each argument is decoded as a file name. Words that are not options
 * become files in the order given. An option that takes a value consumes the next argument through
 * a local helper. After the loop, the term rules are checked unless help or version was asked for.
 */
#include "cli/CommandLine.h"

#include "platform/TextDecoding.h"

#include <QFile>

namespace ferrowend::cli {
namespace {

// Accepts only a base-10 integer of at least 1: "4" gives 4, while "0", "-2", "x" and values
// beyond int range give nullopt.
std::optional<int> threadCount(const QString& text) {
  bool ok = false;
  const int count = text.toInt(&ok, 10);
  if (!ok || count < 1) return std::nullopt;
  return count;
}

}  // namespace

QString UsageText() {
  return QStringLiteral(
      "Usage: ferrowend-search [-i] (-t TERM | -T LISTFILE...) [--all-files] [--files-from LIST...]\n"
      "                        [--json] [-o OUT] [-j N] [FILE|FOLDER...]\n"
      "Searches every FILE for TERM, or for every term of the list files, and prints one row per\n"
      "occurrence: the path and a 30-character snippet around it. A FOLDER stands, in its place, for\n"
      "the files of its tree whose names end in .html (any case), folder by folder, breadth first, in\n"
      "name order ignoring case; linked subfolders and subfolders it may not read are left out.\n"
      "\n"
      "  -t TERM            search for TERM, exactly as given (bytes that are not UTF-8 are read as\n"
      "                     Windows-1252, as in list files)\n"
      "  -T LISTFILE        search for every non-blank line of LISTFILE (may be repeated)\n"
      "  -i                 ignore case (the default matches case)\n"
      "  --all-files        a FOLDER stands for every file of its tree, not only .html files (names\n"
      "                     starting with \"~\" and writable dot-files are left out either way)\n"
      "  --files-from LIST  also search the paths listed in LIST, one per line (\"-\": standard input;\n"
      "                     may be repeated)\n"
      "  --json             write the rows as JSON Lines, for scripts (see below)\n"
      "  -o OUT             write the rows to OUT, replaced whole when the search ends (a device or\n"
      "                     FIFO is written into); OUT may not be one of the input files\n"
      "  -j N, --threads N  search on N threads (default: one per core); the rows come out in the\n"
      "                     same order whatever N is\n"
      "  --help             show this help\n"
      "  --version          show the version\n"
      "\n"
      "Files are read in the encoding a byte-order mark names, else as UTF-8 when a page declares it\n"
      "(<meta charset>, Content-Type or an XML declaration in its first 1,024 bytes) or when the file\n"
      "is valid UTF-8, else in the encoding the page declares (Shift_JIS, KOI8-R...), else as\n"
      "Windows-1252.\n"
      "Rows are tab-separated text in UTF-8 with CR LF line ends, after a caption line: the results\n"
      "text file of the window, to read or to paste. A snippet keeps the page's line breaks, so a row\n"
      "may take several lines. Scripts should use --json: one JSON object per row and line,\n"
      "  {\"file_number\":N,\"path\":\"PATH\",\"value\":\"SNIPPET\"}\n"
      "where N is the file's place in the list of files to search, from 1 (a path given twice is two\n"
      "files); no caption line. Quotes, backslashes and control characters (line breaks included)\n"
      "are escaped, so every line is one row. Paths and snippets are UTF-8: a file name that is not\n"
      "valid UTF-8 is never searched (it is named on standard error), and half of a UTF-16 pair in a\n"
      "snippet is \"?\", as in the text rows.\n"
      "Exit status: 0 when a row was found, 1 when none, 2 on a usage error, an unreadable file or\n"
      "folder, or rows that could not be written. Standard output whose reader has gone (| head)\n"
      "ends the search quietly, with status 0, or 2 after a failure already reported.\n");
}

// FERROWEND_VERSION must expand to a string literal, since it is joined to the literals around it
// at compile time.
QString VersionText() {
  return QStringLiteral("ferrowend-search " FERROWEND_VERSION "\n");
}

std::variant<Options, UsageError> ParseCommandLine(const QList<QByteArray>& arguments) {
  Options options;
  // Set by "--"; after it, every argument is a file, even one such as "-i".
  bool onlyFiles = false;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString argument = QFile::decodeName(arguments[i]);
    // A lone "-" and any word not starting with '-' are files.
    if (onlyFiles || argument == u"-" || !argument.startsWith(u'-')) {
      options.files.append(argument);
      continue;
    }
    // Advances i past the value it returns, so the value is never read again as an option. It
    // returns nullopt when the option is the last argument. Values are taken as given, so "-t -i"
    // searches for "-i".
    auto value = [&]() -> std::optional<QByteArray> {
      if (i + 1 >= arguments.size()) return std::nullopt;
      return arguments[++i];
    };
    if (argument == u"--") {
      onlyFiles = true;
    } else if (argument == u"--help" || argument == u"-h") {
      options.help = true;
    } else if (argument == u"--version") {
      options.version = true;
    } else if (argument == u"-i") {
      options.ignoreCase = true;
    } else if (argument == u"--all-files") {
      options.allFiles = true;
    } else if (argument == u"--json") {
      options.json = true;
    } else if (argument == u"-j" || argument == u"--threads" || argument.startsWith(u"-j")) {
      // "-j4" is joined, with value "4"; "-j" and "--threads" take the next argument. Errors name
      // a joined form as "-j".
      const bool joined = argument.size() > 2 && !argument.startsWith(u"--");
      const QString option = joined ? QStringLiteral("-j") : argument;
      std::optional<QString> given;
      if (joined) {
        given = argument.mid(2);
      } else if (const std::optional<QByteArray> next = value()) {
        given = QFile::decodeName(*next);
      }
      if (!given) return UsageError{u"option " + option + u" needs an argument"};
      // A later -j replaces an earlier one.
      options.threads = threadCount(*given);
      if (!options.threads) {
        return UsageError{u"option " + option + u" needs a number of threads from 1 up, not \"" + *given +
                          u'"'};
      }
    } else if (argument == u"-t" || argument == u"-T" || argument == u"-o" || argument == u"--files-from") {
      const std::optional<QByteArray> given = value();
      if (!given) return UsageError{u"option " + argument + u" needs an argument"};
      if (argument == u"-t") {
        if (options.term) return UsageError{QStringLiteral("-t may be given once")};
        // The term is decoded from its bytes by the same routine used for file text, not as a file
        // name.
        options.term = DecodeFileText(std::string_view(given->constData(), std::size_t(given->size())));
      } else if (argument == u"-T") {
        // -T and --files-from may repeat and accumulate in order, while a later -o replaces an
        // earlier one.
        options.listFiles.append(QFile::decodeName(*given));
      } else if (argument == u"-o") {
        options.output = QFile::decodeName(*given);
      } else {
        options.filesFrom.append(QFile::decodeName(*given));
      }
    } else {
      // Any other dash word, such as "-x" or "--thread", stops parsing at once.
      return UsageError{u"unknown option " + argument};
    }
  }
  // Help and version skip the term checks, so "--help" alone parses.
  if (options.help || options.version) return options;
  // Exactly one of -t and -T must be given: both is an error, and so is neither below.
  if (options.term && !options.listFiles.isEmpty())
    return UsageError{QStringLiteral("give -t or -T, not both")};
  if (!options.term && options.listFiles.isEmpty())
    return UsageError{QStringLiteral("give -t TERM or -T LISTFILE")};
  return options;
}

}  // namespace ferrowend::cli
