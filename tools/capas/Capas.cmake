# The layering of the program: the main window (app/mainwindow, library vorlan_mainwindow) sits
# on top. The subsystems reach it through the window host below them (app/host); only the
# program `vorlan` links the main window, and only app/main.cpp and the main window's own files
# include its headers. Both rules fail the build.

set(VORLAN_CAPAS_DIR ${CMAKE_CURRENT_LIST_DIR})

# Every target defined in a folder and in the folders below it.
function(_vorlan_objetivos carpeta salida)
  get_property(objetivos DIRECTORY ${carpeta} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(hijas DIRECTORY ${carpeta} PROPERTY SUBDIRECTORIES)
  foreach(hija IN LISTS hijas)
    _vorlan_objetivos(${hija} deHija)
    list(APPEND objetivos ${deHija})
  endforeach()
  set(${salida} ${objetivos} PARENT_SCOPE)
endfunction()

# The targets of the build that a target links, directly or through the libraries it links.
function(_vorlan_enlaces objetivo salida)
  set(pendientes ${objetivo})
  set(vistos)
  while(pendientes)
    list(POP_FRONT pendientes t)
    get_target_property(tipo ${t} TYPE)
    set(enlaces)
    if(NOT tipo STREQUAL "INTERFACE_LIBRARY")
      get_target_property(propios ${t} LINK_LIBRARIES)
      if(propios)
        list(APPEND enlaces ${propios})
      endif()
    endif()
    get_target_property(publicos ${t} INTERFACE_LINK_LIBRARIES)
    if(publicos)
      list(APPEND enlaces ${publicos})
    endif()
    foreach(e IN LISTS enlaces)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.+)>$" "\\1" e "${e}")
      if(NOT TARGET "${e}" OR e IN_LIST vistos)
        continue()
      endif()
      get_target_property(importado ${e} IMPORTED)
      if(importado)
        continue()
      endif()
      list(APPEND vistos ${e})
      list(APPEND pendientes ${e})
    endforeach()
  endwhile()
  set(${salida} ${vistos} PARENT_SCOPE)
endfunction()

# Fails the configuration when a target of the given folders other than the program `vorlan`
# and the main window's own links vorlan_mainwindow, directly or not.
function(vorlan_comprobar_enlaces_capas)
  set(infractores)
  foreach(carpeta IN LISTS ARGN)
    _vorlan_objetivos(${carpeta} objetivos)
    foreach(t IN LISTS objetivos)
      get_target_property(tipo ${t} TYPE)
      get_target_property(origen ${t} SOURCE_DIR)
      if(NOT tipo MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|INTERFACE_LIBRARY|EXECUTABLE)$"
         OR t STREQUAL "vorlan" OR origen MATCHES "/app/mainwindow$")
        continue()
      endif()
      _vorlan_enlaces(${t} enlaces)
      if("vorlan_mainwindow" IN_LIST enlaces)
        list(APPEND infractores ${t})
      endif()
    endforeach()
  endforeach()
  if(infractores)
    list(JOIN infractores " " lista)
    message(FATAL_ERROR "Only the program vorlan links the main window vorlan_mainwindow; the subsystems reach it "
                        "through the window host of app/host. Linking it: ${lista}")
  endif()
endfunction()

# The libraries of the given folders that link a target defined in folder `superior` (or below
# it), directly or not, each with the targets it reaches there: "target (a, b)".
function(_vorlan_enlaces_hacia superior salida)
  get_filename_component(superior "${superior}" ABSOLUTE)
  set(infractores)
  foreach(carpeta IN LISTS ARGN)
    _vorlan_objetivos(${carpeta} objetivos)
    foreach(t IN LISTS objetivos)
      get_target_property(tipo ${t} TYPE)
      if(NOT tipo MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|INTERFACE_LIBRARY)$")
        continue()
      endif()
      _vorlan_enlaces(${t} enlaces)
      set(deArriba)
      foreach(e IN LISTS enlaces)
        get_target_property(origen ${e} SOURCE_DIR)
        string(FIND "${origen}/" "${superior}/" pos)
        if(pos EQUAL 0)
          list(APPEND deArriba ${e})
        endif()
      endforeach()
      if(deArriba)
        list(JOIN deArriba ", " cuales)
        list(APPEND infractores "${t} (${cuales})")
      endif()
    endforeach()
  endforeach()
  set(${salida} ${infractores} PARENT_SCOPE)
endfunction()

# Fails the configuration when a target of the folders below the program (the plug-ins, the
# report component, common and platform) links a library of app/, directly or not: what they
# share with the program lives below app/. `programa` is the program's folder.
function(vorlan_comprobar_enlaces_programa programa)
  _vorlan_enlaces_hacia(${programa} infractores ${ARGN})
  if(infractores)
    list(JOIN infractores "\n  " lista)
    message(FATAL_ERROR "The plug-ins, common and platform link no library of the program (app/); move what they "
                        "share below app/. Linking it:\n  ${lista}")
  endif()
endfunction()

# Fails the configuration when a target of the shared folders (common, platform) links a library
# of the plug-ins' folder, directly or not: the plug-ins stand on them, never the other way
# round. `plugins` is the plug-ins' folder.
function(vorlan_comprobar_enlaces_plugins plugins)
  _vorlan_enlaces_hacia(${plugins} infractores ${ARGN})
  if(infractores)
    list(JOIN infractores "\n  " lista)
    message(FATAL_ERROR "common and platform link no library of the plug-ins (plugins/); what they stand on lives "
                        "in common/. Linking it:\n  ${lista}")
  endif()
endfunction()

# The include rule, checked by a script at every build of the window host and by a test.
function(vorlan_comprobar_includes_capas objetivo)
  file(GLOB_RECURSE fuentes CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/app/*.h ${CMAKE_SOURCE_DIR}/app/*.cpp
       ${CMAKE_SOURCE_DIR}/common/*.h ${CMAKE_SOURCE_DIR}/common/*.cpp
       ${CMAKE_SOURCE_DIR}/plugins/*.h ${CMAKE_SOURCE_DIR}/plugins/*.cpp
       ${CMAKE_SOURCE_DIR}/platform/*.h ${CMAKE_SOURCE_DIR}/platform/*.cpp)
  set(marca ${CMAKE_BINARY_DIR}/capas_includes.stamp)
  add_custom_command(OUTPUT ${marca}
    COMMAND ${CMAKE_COMMAND} -DRAIZ=${CMAKE_SOURCE_DIR} -P ${VORLAN_CAPAS_DIR}/includes.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${marca}
    DEPENDS ${fuentes} ${VORLAN_CAPAS_DIR}/includes.cmake
    COMMENT "Checking that only the program includes the main window"
    VERBATIM)
  add_custom_target(capas_includes DEPENDS ${marca})
  add_dependencies(${objetivo} capas_includes)
endfunction()
