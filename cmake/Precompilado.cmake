# One precompiled header of the standard and Qt Widgets headers most of the program's sources
# include, shared by every library of the program that compiles against Qt Widgets. Used in the
# sanitized test build only, where a source's compile is longest: the release build compiles
# every source on its own includes, so a missing include still shows there.
#
# A library shares the header when it sees Qt Widgets (linked itself, or through the public
# links of the libraries it links): its flags are the header's, and its definitions are the
# header's (QT_CORE_LIB, QT_GUI_LIB, QT_WIDGETS_LIB) plus other Qt modules' the header does not read.

add_library(vorlan_pch OBJECT ${CMAKE_CURRENT_LIST_DIR}/precompilado.cpp)
set_target_properties(vorlan_pch PROPERTIES AUTOMOC OFF AUTOUIC OFF)
target_link_libraries(vorlan_pch PRIVATE Qt6::Widgets)
vorlan_warnings(vorlan_pch)
target_precompile_headers(vorlan_pch PRIVATE
  <algorithm> <array> <cstdint> <filesystem> <functional> <map> <memory> <optional> <set> <stdexcept>
  <string> <string_view> <vector>
  <QApplication> <QComboBox> <QDialog> <QHeaderView> <QKeyEvent> <QLabel> <QLineEdit> <QMdiArea>
  <QMdiSubWindow> <QPushButton> <QSettings> <QTimer> <QVBoxLayout> <QWidget>)

# Whether `target` sees Qt Widgets through the libraries in `libs` (a target's links; the links
# another library passes on, for `publico`). Private links of a static library (LINK_ONLY) give
# no headers.
function(_vorlan_ve_widgets libs resultado)
  set(ve OFF)
  foreach(lib IN LISTS libs)
    if(lib MATCHES "^\\$<LINK_ONLY:")
      continue()
    endif()
    if(lib STREQUAL "Qt6::Widgets" OR lib STREQUAL "Qt::Widgets")
      set(ve ON)
      break()
    endif()
    if(TARGET ${lib})
      get_target_property(importado ${lib} IMPORTED)
      if(NOT importado)
        # Answered once per library; marked first, so that a cycle of links ends.
        get_property(visto GLOBAL PROPERTY _vorlan_ve_widgets_${lib} SET)
        if(NOT visto)
          set_property(GLOBAL PROPERTY _vorlan_ve_widgets_${lib} OFF)
          get_target_property(publicas ${lib} INTERFACE_LINK_LIBRARIES)
          set(sub OFF)
          if(publicas)
            _vorlan_ve_widgets("${publicas}" sub)
          endif()
          set_property(GLOBAL PROPERTY _vorlan_ve_widgets_${lib} ${sub})
        endif()
        get_property(sub GLOBAL PROPERTY _vorlan_ve_widgets_${lib})
        if(sub)
          set(ve ON)
          break()
        endif()
      endif()
    endif()
  endforeach()
  set(${resultado} ${ve} PARENT_SCOPE)
endfunction()

# A library none of whose sources (nor the headers named as they are) holds a class for moc still
# gets AUTOMOC's mocs_compilation.cpp, empty; with the shared header it would load the header for
# nothing, so it compiles without. Should a class for moc join such a library before the next
# configure, its moc output only compiles without the header.
function(_vorlan_moc_vacio t)
  get_target_property(automoc ${t} AUTOMOC)
  if(NOT automoc)
    return()
  endif()
  get_target_property(fuentes ${t} SOURCES)
  get_target_property(carpeta ${t} SOURCE_DIR)
  foreach(f IN LISTS fuentes)
    if(f MATCHES "\\$<" OR NOT f MATCHES "\\.(cpp|cxx|cc|h|hpp)$")
      continue()
    endif()
    get_filename_component(ruta ${f} ABSOLUTE BASE_DIR ${carpeta})
    get_filename_component(base ${ruta} NAME_WLE)
    get_filename_component(dir ${ruta} DIRECTORY)
    foreach(archivo ${ruta} ${dir}/${base}.h ${dir}/${base}.hpp)
      if(EXISTS ${archivo})
        file(STRINGS ${archivo} clases REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_PLUGIN_METADATA" LIMIT_COUNT 1)
        if(clases)
          return()
        endif()
      endif()
    endforeach()
  endforeach()
  get_target_property(binario ${t} BINARY_DIR)
  set_source_files_properties(${binario}/${t}_autogen/mocs_compilation.cpp DIRECTORY ${carpeta}
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# Gives the shared header to every static or object library below `carpeta` that sees Qt Widgets.
function(vorlan_precompilado carpeta)
  get_property(objetivos DIRECTORY ${carpeta} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS objetivos)
    get_target_property(tipo ${t} TYPE)
    if(NOT tipo STREQUAL "STATIC_LIBRARY" AND NOT tipo STREQUAL "OBJECT_LIBRARY")
      continue()
    endif()
    if(t STREQUAL "vorlan_pch")
      continue()
    endif()
    get_target_property(propio ${t} PRECOMPILE_HEADERS)
    get_target_property(ajeno ${t} PRECOMPILE_HEADERS_REUSE_FROM)
    if(propio OR ajeno)
      continue()
    endif()
    get_target_property(enlaces ${t} LINK_LIBRARIES)
    if(NOT enlaces)
      continue()
    endif()
    _vorlan_ve_widgets("${enlaces}" ve)
    if(ve)
      target_precompile_headers(${t} REUSE_FROM vorlan_pch)
      _vorlan_moc_vacio(${t})
    endif()
  endforeach()
  get_property(hijas DIRECTORY ${carpeta} PROPERTY SUBDIRECTORIES)
  foreach(h IN LISTS hijas)
    vorlan_precompilado(${h})
  endforeach()
endfunction()
