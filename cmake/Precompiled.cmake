# Qt's and GoogleTest's headers are most of each compile. Each kind of target precompiles one set of them,
# once per build tree: the first target of a kind builds it, the later ones reuse it. A kind's targets share
# the flags and defines those headers look at; GCC checks that (-Winvalid-pch, an error under -Werror).
option(FERROWEND_PRECOMPILED_HEADERS "Precompile Qt's and GoogleTest's headers, a set per kind of target" ON)

set(ferrowend_pch_core
    <algorithm> <cstddef> <cstdint> <cstring> <functional> <memory> <optional> <string> <string_view>
    <utility> <vector>
    <QByteArray> <QDir> <QFile> <QFileInfo> <QList> <QString> <QStringList> <QStringView>)
set(ferrowend_pch_widgets ${ferrowend_pch_core}
    <QAbstractItemView> <QAbstractTableModel> <QApplication> <QComboBox> <QHeaderView> <QMimeData>
    <QPainter> <QTimer> <QWidget>)
set(ferrowend_pch_tests ${ferrowend_pch_core} <gtest/gtest.h>)
# Only the window's tests have QtTest: its headers differ with the Qt libraries a target links.
set(ferrowend_pch_widget_tests ${ferrowend_pch_widgets} <QTest> <gtest/gtest.h>)

# Kinds: core (Qt Core only), widgets (Qt Widgets, GIO), tests (GoogleTest, Qt Core), widget_tests
# (GoogleTest, QtTest, Qt Widgets), none.
function(ferrowend_precompiled_headers target kind)
  if(NOT FERROWEND_PRECOMPILED_HEADERS OR kind STREQUAL "none")
    return()
  endif()
  if(NOT DEFINED ferrowend_pch_${kind})
    message(FATAL_ERROR "${target}: no precompiled headers of kind ${kind}")
  endif()
  get_property(owner GLOBAL PROPERTY ferrowend_pch_owner_${kind})
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE ${ferrowend_pch_${kind}})
    set_property(GLOBAL PROPERTY ferrowend_pch_owner_${kind} ${target})
  endif()
endfunction()
