#include "DragAndDrop.h"
#include "Form1Fixture.h"
#include "app/ProgramArguments.h"

#include <QDir>
#include <QMimeData>

#include <sys/stat.h>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;
using Action = ProgramArguments::Action;

struct ArgumentsCase {
  QList<QByteArray> arguments;
  Action action;
  QStringList paths;  // relative to the working folder
};

class ReadProgramArgumentsTable : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(ReadProgramArgumentsTable, TellsTheActionAndTheAbsolutePaths) {
  const ArgumentsCase& c = GetParam();
  const ProgramArguments read = ReadProgramArguments(c.arguments);
  EXPECT_EQ(read.action, c.action);
  QStringList expected;
  for (const QString& path : c.paths) expected << QDir::current().filePath(path);
  EXPECT_EQ(read.paths, expected);
  EXPECT_EQ(read.refusal.isEmpty(), c.action != Action::Refuse) << read.refusal.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadProgramArgumentsTable,
    ::testing::Values(
        ArgumentsCase{{}, Action::Run, {}},
        ArgumentsCase{{"a b;$(x)&.html", "site/../c.htm"}, Action::Run, {u"a b;$(x)&.html"_s, u"c.htm"_s}},
        ArgumentsCase{{"page.html", "--help"}, Action::Help, {}}, ArgumentsCase{{"-h"}, Action::Help, {}},
        ArgumentsCase{{"--version"}, Action::Version, {}},
        ArgumentsCase{{"page.html", "--open"}, Action::Refuse, {}},
        ArgumentsCase{{"-platform", "wayland"}, Action::Refuse, {}},
        ArgumentsCase{{"--", "--help", "-"}, Action::Run, {u"--help"_s, u"-"_s}}));

TEST(ReadProgramArguments, TheRefusalNamesTheOption) {
  EXPECT_EQ(ReadProgramArguments({"--open"}).refusal,
            u"ferrowend: unknown option '--open'\nTry 'ferrowend --help'.\n"_s);
}

// Paths the search cannot read are noted for the terminal; they are listed all the same.
TEST(GivenPathNote, NamesWhatKeepsAPathFromBeingSearched) {
  testing::TempFiles files;
  const QString page = files.write(u"a b;$(x)&.html"_s, "x");
  const QByteArray pipe = QFile::encodeName(files.path(u"pipe"_s));
  ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
  const QByteArray root = QFile::encodeName(files.root());
  const QByteArray notUtf8 = root + "/caf\xe9.html";
  testing::RawEntries raw(files.root());
  raw.file("caf\xe9.html");

  EXPECT_EQ(GivenPathNote(QFile::encodeName(page)), QString());
  EXPECT_EQ(GivenPathNote(root), QString());
  EXPECT_EQ(GivenPathNote(root + "/missing.html"),
            u"ferrowend: %1/missing.html: No such file or directory"_s.arg(files.root()));
  EXPECT_EQ(
      GivenPathNote(pipe),
      u"ferrowend: %1: not a file or a folder, so it holds no text to search"_s.arg(files.path(u"pipe"_s)));
  EXPECT_TRUE(GivenPathNote(notUtf8).endsWith(u": the name is not UTF-8 and cannot be opened"_s))
      << GivenPathNote(notUtf8).toStdString();
  EXPECT_EQ(ReadProgramArguments({QFile::encodeName(page), pipe, notUtf8}).notes.size(), 2);
}

class Form1ArgumentsTest : public testing::Form1Fixture {};

// A file manager's "Open With" hands the program what a user could as well have dropped on its list.
TEST_F(Form1ArgumentsTest, StartingWithAPageAndAFolderListsWhatDroppingThemLists) {
  const QString page = files.write(u"loose page.html"_s, "x");
  files.write(u"site/index.html"_s, "x");
  files.write(u"site/notes.txt"_s, "x");
  files.write(u"site/guide/tables.htm"_s, "x");
  const QString folder = files.path(u"site"_s);

  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(page), QUrl::fromLocalFile(folder)});
  ASSERT_TRUE(testing::DragAndDrop(start().controls().ListView1->viewport(), data));
  const QStringList dropped = form->fileList().entries();
  ASSERT_EQ(dropped.size(), 4) << dropped.join(u'\n').toStdString();
  ASSERT_EQ(dropped.first(), page);

  form = std::make_unique<Form1>(services());
  form->AddGivenPaths(ReadProgramArguments({QFile::encodeName(page), QFile::encodeName(folder)}).paths);
  EXPECT_EQ(form->fileList().entries(), dropped);
}

}  // namespace
}  // namespace ferrowend
