# Qt's and GoogleTest's headers are most of each compile. Each kind of target precompiles one set of them,
# once per build tree, and all targets of the kind reuse it. A kind's targets share the flags and defines
# those headers look at; GCC checks that (-Winvalid-pch, an error under -Werror).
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
# The headers are built by a target of their own, ferrowend_pch_KIND, with the usage requirements of the
# kind's first target: a target that reuses them waits for that alone, not for another program of its kind.
function(ferrowend_precompiled_headers target kind)
  if(NOT FERROWEND_PRECOMPILED_HEADERS OR kind STREQUAL "none")
    return()
  endif()
  if(NOT DEFINED ferrowend_pch_${kind})
    message(FATAL_ERROR "${target}: no precompiled headers of kind ${kind}")
  endif()
  set(owner ferrowend_pch_${kind})
  if(NOT TARGET ${owner})
    set(source ${CMAKE_BINARY_DIR}/pch/${kind}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// Only the precompiled headers of ${owner} are of use.\n")
    add_library(${owner} OBJECT ${source})
    get_target_property(links ${target} LINK_LIBRARIES)
    if(links)
      target_link_libraries(${owner} PRIVATE ${links})
    endif()
    ferrowend_target_options(${owner})
    target_precompile_headers(${owner} PRIVATE ${ferrowend_pch_${kind}})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${owner})
endfunction()
