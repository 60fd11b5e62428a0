# What keeps a build from scratch (CI, the demo's first build) short on a machine of few cores:
# files compiled in batches, a faster linker, and less debug information where asked. Set
# before the targets are defined, so a new library or test program has them without a line of
# its own.

include(CheckLinkerFlag)

# Unity builds: the files of a target are compiled eight to a batch, so the Qt and project headers
# are read once a batch instead of once a file (most of a file's compile time here): about half
# the build. The files of one target then must not define the same name in their anonymous
# namespaces; where they still do, plexon_separate_files below keeps them apart.
option(PLEXON_UNITY_BUILD "Compile the files of each target in batches" ON)
if(PLEXON_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
endif()

# Linking the many test programs against the static libraries is a large part of a build with
# GNU ld: lld (scripts/deps.sh installs it) or gold does it in a fraction of the time.
option(PLEXON_FAST_LINKER "Link with lld, or gold, when the compiler can" ON)
if(PLEXON_FAST_LINKER AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  check_linker_flag(CXX -fuse-ld=lld PLEXON_HAS_LLD)
  if(PLEXON_HAS_LLD)
    add_link_options(-fuse-ld=lld)
  else()
    check_linker_flag(CXX -fuse-ld=gold PLEXON_HAS_GOLD)
    if(PLEXON_HAS_GOLD)
      add_link_options(-fuse-ld=gold)
    endif()
  endif()
endif()

# "lines" keeps what a backtrace needs (functions, files and lines) and drops the variables and
# types: objects a fifth of the size, compiled and linked faster. scripts/build.sh asks for it.
set(PLEXON_DEBUG_INFO "full" CACHE STRING "Debug information with RelWithDebInfo: full (-g) or lines (-g1)")
set_property(CACHE PLEXON_DEBUG_INFO PROPERTY STRINGS full lines)
if(PLEXON_DEBUG_INFO STREQUAL "lines")
  add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)
endif()

# Where files of one target define the same name in their anonymous namespaces, one of them is
# compiled on its own (or the whole target file by file), until the names differ.
function(plexon_compile_alone target)
  if(NOT TARGET ${target})
    return()
  endif()
  if(NOT ARGN)
    set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
    return()
  endif()
  get_target_property(dir ${target} SOURCE_DIR)
  foreach(file IN LISTS ARGN)
    set_source_files_properties(${dir}/${file} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()

# Every target defined in `dir` and the folders below it.
function(plexon_targets_below dir result)
  set(pending ${dir})
  set(found "")
  while(pending)
    list(POP_FRONT pending current)
    get_directory_property(subdirs DIRECTORY ${current} SUBDIRECTORIES)
    list(APPEND pending ${subdirs})
    get_directory_property(targets DIRECTORY ${current} BUILDSYSTEM_TARGETS)
    list(APPEND found ${targets})
  endwhile()
  set(${result} ${found} PARENT_SCOPE)
endfunction()

# Precompiled headers: the standard, Qt and (for the tests) GoogleTest headers most files read
# are compiled once for the libraries, with their flags, and once for the test programs, with
# theirs; each batch of files then starts from them instead of reading them again (a batch timed
# alone: a fifth less time for the tests, a third for the libraries).
option(PLEXON_PRECOMPILED_HEADERS "Compile the headers most files read once for all targets" ON)
set(PLEXON_COMMON_HEADERS
  <algorithm> <functional> <memory> <optional> <vector>
  <QString> <QStringList> <QList> <QHash> <QVariant> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo>
  <QRegularExpression> <QLocale> <QApplication> <QWidget> <QDialog> <QLineEdit> <QPushButton> <QLabel>
  <QTableView> <QHeaderView> <QComboBox> <QCheckBox> <QVBoxLayout> <QHBoxLayout> <QGridLayout>
  <QTabWidget> <QGroupBox> <QPlainTextEdit> <QProcess>)

# Whether `target` links `library`, directly or through the libraries it links.
function(plexon_links target library result)
  set(pending ${target})
  set(seen "")
  while(pending)
    list(POP_FRONT pending current)
    if(current STREQUAL library)
      set(${result} ON PARENT_SCOPE)
      return()
    endif()
    if(NOT TARGET ${current} OR current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(imported ${current} IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(links ${current} LINK_LIBRARIES)
    if(links)
      list(APPEND pending ${links})
    endif()
  endwhile()
  set(${result} OFF PARENT_SCOPE)
endfunction()

# The libraries above the interface layer and the benchmarks share the one compiled for it; the
# test programs and their libraries share the one compiled for the tests' support library
# (compiled as they are).
function(plexon_precompiled_headers)
  if(NOT PLEXON_PRECOMPILED_HEADERS)
    return()
  endif()
  target_precompile_headers(plexon_platform_ui PRIVATE ${PLEXON_COMMON_HEADERS})
  if(TARGET plexon_test_support)
    target_precompile_headers(plexon_test_support PRIVATE ${PLEXON_COMMON_HEADERS} <gtest/gtest.h>)
    # Qt's test library defines each program's own folders for QFINDTESTDATA, which no test uses:
    # definitions that differ from one program to another would keep them from sharing one.
    get_target_property(definitions Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
    list(FILTER definitions EXCLUDE REGEX "^QT_TESTCASE_(BUILD|SOURCE)DIR=")
    set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${definitions}")
  endif()
  set(folders src tests bench)
  set(owners plexon_platform_ui plexon_test_support plexon_platform_ui)
  get_directory_property(added DIRECTORY ${PROJECT_SOURCE_DIR} SUBDIRECTORIES)
  foreach(folder from IN ZIP_LISTS folders owners)
    if(NOT ${PROJECT_SOURCE_DIR}/${folder} IN_LIST added OR NOT TARGET ${from})
      continue()
    endif()
    plexon_targets_below(${PROJECT_SOURCE_DIR}/${folder} targets)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(NOT type MATCHES "EXECUTABLE|STATIC_LIBRARY" OR target STREQUAL from)
        continue()
      endif()
      plexon_links(${target} ${from} uses)
      if(uses)
        target_precompile_headers(${target} REUSE_FROM ${from})
      endif()
    endforeach()
  endforeach()
endfunction()

# moc runs for a target only when one of its files declares a class for it: a test or benchmark
# program without one would still pay a scan step and an empty generated file to compile.
function(plexon_moc_only_where_needed)
  plexon_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(automoc ${target} AUTOMOC)
    if(NOT automoc OR NOT type MATCHES "EXECUTABLE|LIBRARY")
      continue()
    endif()
    get_target_property(dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    set(needed OFF)
    foreach(source IN LISTS sources)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir})
      # moc also reads the header named as the source file, beside it.
      cmake_path(REPLACE_EXTENSION source LAST_ONLY .h OUTPUT_VARIABLE header)
      foreach(file IN ITEMS ${source} ${header})
        if(EXISTS ${file})
          file(STRINGS ${file} declares REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
          if(declares)
            set(needed ON)
            break()
          endif()
        endif()
      endforeach()
      if(needed)
        break()
      endif()
    endforeach()
    if(NOT needed)
      set_target_properties(${target} PROPERTIES AUTOMOC OFF)
    endif()
  endforeach()
endfunction()

function(plexon_separate_files)
  plexon_compile_alone(plexon_platform_db SqliteEngine.cpp)  # errorKind
  plexon_compile_alone(plexon_data DMAS.cpp)  # Coluna
  plexon_compile_alone(plexon_foundation SelecaoMultipla.cpp)  # botao
  plexon_compile_alone(core_values_test)  # confere
  plexon_compile_alone(quotes_order_test LabourOrderTest.cpp)  # kOs123
endfunction()
