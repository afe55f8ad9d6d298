# Runs one layering check on a tree written here, once with faults and once without.
# Usage: cmake -DCASO=includes|enlaces|programa|plugins -DCAPAS=<tools/capas> -DTRABAJO=<work folder> -P capas_test.cmake

function(escribir ruta)
  string(JOIN "" texto ${ARGN})
  file(WRITE ${TRABAJO}/${ruta} "${texto}")
endfunction()

# Fails unless the run failed and named each of `esperados` and none of `ajenos`.
function(comprobar_falla resultado salida esperados ajenos)
  if(resultado EQUAL 0)
    message(FATAL_ERROR "The check passed a tree with faults:\n${salida}")
  endif()
  foreach(e IN LISTS esperados)
    string(FIND "${salida}" "${e}" pos)
    if(pos EQUAL -1)
      message(FATAL_ERROR "The check did not name ${e}:\n${salida}")
    endif()
  endforeach()
  foreach(a IN LISTS ajenos)
    string(FIND "${salida}" "${a}" pos)
    if(NOT pos EQUAL -1)
      message(FATAL_ERROR "The check named ${a}, which keeps the rule:\n${salida}")
    endif()
  endforeach()
endfunction()

function(comprobar_pasa resultado salida)
  if(NOT resultado EQUAL 0)
    message(FATAL_ERROR "The check failed a tree without faults:\n${salida}")
  endif()
endfunction()

file(REMOVE_RECURSE ${TRABAJO})

if(CASO STREQUAL "includes")
  escribir(app/mainwindow/Principal.h "#pragma once\n")
  escribir(app/mainwindow/Disposicion.h "#pragma once\n")
  escribir(app/mainwindow/Principal.cpp "#include \"mainwindow/Principal.h\"\n")
  escribir(app/main.cpp "#include \"mainwindow/Principal.h\"\n")
  # Another header of the same name: a bare include of that name is not the main window's.
  escribir(app/accounts/Disposicion.h "#pragma once\n")
  escribir(app/accounts/Plan.cpp "#include \"Disposicion.h\"\n#include \"host/Anfitrion.h\"\n")
  escribir(app/listgrid/Lista.cpp "// #include \"mainwindow/Principal.h\" is left to the program\n")
  # The faults: through the folder, and by the bare name only the main window has.
  escribir(app/vouchers/Registro.cpp "#include <QWidget>\n#include \"mainwindow/Principal.h\"\n")
  escribir(common/Ayuda.cpp "  #  include <Principal.h>\n")
  set(ejecutar ${CMAKE_COMMAND} -DRAIZ=${TRABAJO} -P ${CAPAS}/includes.cmake)
  execute_process(COMMAND ${ejecutar} RESULT_VARIABLE r OUTPUT_VARIABLE o ERROR_VARIABLE o)
  comprobar_falla(${r} "${o}" "app/vouchers/Registro.cpp;common/Ayuda.cpp"
                  "app/main.cpp;app/mainwindow/Principal.cpp;app/accounts/Plan.cpp;app/listgrid/Lista.cpp")
  file(REMOVE ${TRABAJO}/app/vouchers/Registro.cpp ${TRABAJO}/common/Ayuda.cpp)
  execute_process(COMMAND ${ejecutar} RESULT_VARIABLE r OUTPUT_VARIABLE o ERROR_VARIABLE o)
  comprobar_pasa(${r} "${o}")
elseif(CASO STREQUAL "enlaces")
  # Interface libraries stand for the subsystems: the check reads the same link properties.
  function(proyecto busqueda)
    escribir(CMakeLists.txt "cmake_minimum_required(VERSION 3.25)\nproject(capas LANGUAGES NONE)\n"
             "include(${CAPAS}/Capas.cmake)\nadd_subdirectory(app)\nvorlan_comprobar_enlaces_capas(app)\n")
    escribir(app/CMakeLists.txt
             "foreach(c mainwindow host listgrid busqueda vouchers)\n  add_subdirectory(\${c})\nendforeach()\n"
             "add_library(vorlan INTERFACE)\ntarget_link_libraries(vorlan INTERFACE vorlan_vouchers vorlan_mainwindow)\n")
    escribir(app/mainwindow/CMakeLists.txt
             "add_library(vorlan_mainwindow INTERFACE)\ntarget_link_libraries(vorlan_mainwindow INTERFACE vorlan_host)\n")
    escribir(app/host/CMakeLists.txt "add_library(vorlan_host INTERFACE)\n")
    escribir(app/listgrid/CMakeLists.txt
             "add_library(vorlan_listgrid INTERFACE)\ntarget_link_libraries(vorlan_listgrid INTERFACE vorlan_host)\n")
    escribir(app/busqueda/CMakeLists.txt
             "add_library(vorlan_busqueda INTERFACE)\ntarget_link_libraries(vorlan_busqueda INTERFACE ${busqueda})\n")
    escribir(app/vouchers/CMakeLists.txt
             "add_library(vorlan_vouchers INTERFACE)\ntarget_link_libraries(vorlan_vouchers INTERFACE vorlan_busqueda)\n")
  endfunction()
  set(ejecutar ${CMAKE_COMMAND} -S ${TRABAJO} -B ${TRABAJO}/build)
  # The search links the main window only for linking; the voucher window reaches it through the search.
  proyecto("vorlan_listgrid \$<LINK_ONLY:vorlan_mainwindow>")
  execute_process(COMMAND ${ejecutar} RESULT_VARIABLE r OUTPUT_VARIABLE o ERROR_VARIABLE o)
  comprobar_falla(${r} "${o}" "vorlan_busqueda;vorlan_vouchers" "vorlan_listgrid;vorlan_host")
  file(REMOVE_RECURSE ${TRABAJO})
  proyecto("vorlan_listgrid")
  execute_process(COMMAND ${ejecutar} RESULT_VARIABLE r OUTPUT_VARIABLE o ERROR_VARIABLE o)
  comprobar_pasa(${r} "${o}")
elseif(CASO STREQUAL "programa")
  # A plug-in (in its group folder, as the tree keeps them) that reaches a library of the program
  # through a shared library of common fails;
  # the program linking the plug-ins and common is the way down and passes.
  function(proyecto compartida)
    escribir(CMakeLists.txt "cmake_minimum_required(VERSION 3.25)\nproject(capas LANGUAGES NONE)\n"
             "include(${CAPAS}/Capas.cmake)\nforeach(c common plugins app)\n  add_subdirectory(\${c})\nendforeach()\n"
             "vorlan_comprobar_enlaces_programa(app common plugins)\n")
    escribir(common/CMakeLists.txt
             "add_library(vorlan_comun INTERFACE)\ntarget_link_libraries(vorlan_comun INTERFACE ${compartida})\n")
    escribir(plugins/CMakeLists.txt "add_subdirectory(reports)\n")
    escribir(plugins/reports/CMakeLists.txt "add_subdirectory(ZQ0PRUEB)\n")
    escribir(plugins/reports/ZQ0PRUEB/CMakeLists.txt
             "add_library(ZQ0PRUEB INTERFACE)\ntarget_link_libraries(ZQ0PRUEB INTERFACE vorlan_comun)\n")
    escribir(app/CMakeLists.txt "add_subdirectory(tablas)\nadd_library(vorlan INTERFACE)\n"
             "target_link_libraries(vorlan INTERFACE ZQ0PRUEB vorlan_tablas vorlan_comun)\n")
    escribir(app/tablas/CMakeLists.txt "add_library(vorlan_tablas INTERFACE)\n")
  endfunction()
  set(ejecutar ${CMAKE_COMMAND} -S ${TRABAJO} -B ${TRABAJO}/build)
  proyecto("\$<LINK_ONLY:vorlan_tablas>")
  execute_process(COMMAND ${ejecutar} RESULT_VARIABLE r OUTPUT_VARIABLE o ERROR_VARIABLE o)
  comprobar_falla(${r} "${o}" "ZQ0PRUEB (vorlan_tablas);vorlan_comun (vorlan_tablas)" "vorlan (")
  file(REMOVE_RECURSE ${TRABAJO})
  proyecto("")
  execute_process(COMMAND ${ejecutar} RESULT_VARIABLE r OUTPUT_VARIABLE o ERROR_VARIABLE o)
  comprobar_pasa(${r} "${o}")
elseif(CASO STREQUAL "plugins")
  # A library of common that reaches a plug-in through another library of common fails; the
  # plug-in standing on common passes.
  function(proyecto compartida)
    escribir(CMakeLists.txt "cmake_minimum_required(VERSION 3.25)\nproject(capas LANGUAGES NONE)\n"
             "include(${CAPAS}/Capas.cmake)\nforeach(c platform common plugins)\n  add_subdirectory(\${c})\nendforeach()\n"
             "vorlan_comprobar_enlaces_plugins(plugins platform common)\n")
    escribir(platform/CMakeLists.txt "add_library(vorlan_db INTERFACE)\n")
    escribir(common/CMakeLists.txt "add_library(vorlan_comun INTERFACE)\ntarget_link_libraries(vorlan_comun INTERFACE vorlan_db)\n"
             "add_library(vorlan_asientos INTERFACE)\ntarget_link_libraries(vorlan_asientos INTERFACE vorlan_comun ${compartida})\n"
             "add_library(vorlan_saldos INTERFACE)\ntarget_link_libraries(vorlan_saldos INTERFACE vorlan_asientos)\n")
    escribir(plugins/CMakeLists.txt "add_subdirectory(reports)\n")
    escribir(plugins/reports/CMakeLists.txt "add_subdirectory(ZQ0PRUEB)\n")
    escribir(plugins/reports/ZQ0PRUEB/CMakeLists.txt
             "add_library(ZQ0PRUEB INTERFACE)\ntarget_link_libraries(ZQ0PRUEB INTERFACE vorlan_saldos)\n")
  endfunction()
  set(ejecutar ${CMAKE_COMMAND} -S ${TRABAJO} -B ${TRABAJO}/build)
  proyecto("\$<LINK_ONLY:ZQ0PRUEB>")
  execute_process(COMMAND ${ejecutar} RESULT_VARIABLE r OUTPUT_VARIABLE o ERROR_VARIABLE o)
  comprobar_falla(${r} "${o}" "vorlan_asientos (ZQ0PRUEB);vorlan_saldos (ZQ0PRUEB)" "vorlan_comun (;vorlan_db (")
  file(REMOVE_RECURSE ${TRABAJO})
  proyecto("")
  execute_process(COMMAND ${ejecutar} RESULT_VARIABLE r OUTPUT_VARIABLE o ERROR_VARIABLE o)
  comprobar_pasa(${r} "${o}")
else()
  message(FATAL_ERROR "Unknown case ${CASO}")
endif()
