#include "platform/Failure.h"
#include "platform/QtSettingsStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

TEST(TruthValue, TrueFalseAndNumbers) {
  EXPECT_TRUE(TruthValue(u"True"_s));
  EXPECT_FALSE(TruthValue(u"False"_s));
  EXPECT_TRUE(TruthValue(u"1"_s));
  EXPECT_TRUE(TruthValue(u"-1"_s));
  EXPECT_FALSE(TruthValue(u"0"_s));
  for (const QString& bad : {u"maybe"_s, u"true"_s, QString(), u"1x"_s}) {
    EXPECT_THROW(TruthValue(bad), Failure) << bad.toStdString();
  }
  EXPECT_EQ(TruthText(true), u"True"_s);
  EXPECT_EQ(TruthText(false), u"False"_s);
}

// The store lives in Parvolen.conf of the XDG config folder, section [Ferrowend], every value a text.
TEST(QtSettingsStore, WritesTheUsersParvolenFileAtOnce) {
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  {
    QtSettingsStore store;
    EXPECT_EQ(store.read(u"Text1"_s, u"none"_s), u"none"_s);
    store.write(u"Text1"_s, u"a, b::c"_s);
    store.write(u"FindSets"_s, QString());
    QFile file(config.filePath(u"Parvolen.conf"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("[Ferrowend]")) << text.constData();
    EXPECT_TRUE(text.contains("Text1=")) << text.constData();
  }
  QtSettingsStore again;
  EXPECT_EQ(again.read(u"Text1"_s, QString()), u"a, b::c"_s);
  EXPECT_EQ(again.read(u"FindSets"_s, u"default"_s), QString());
}

}  // namespace
}  // namespace ferrowend
