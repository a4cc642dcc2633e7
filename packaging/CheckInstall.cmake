# Installs the build into a scratch folder, as a package would, and checks
# that every file is where the desktop looks for it.
#   cmake -DBUILD_DIR=<build> -DDEST=<scratch> -DAPP_ID=<id> -DSIZES="16;32;..." -P CheckInstall.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${DEST})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${DEST}/usr
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(expected
    usr/bin/mototyou
    usr/bin/mototyou-window
    usr/share/applications/${APP_ID}.desktop
    usr/share/metainfo/${APP_ID}.metainfo.xml
    usr/share/icons/hicolor/scalable/apps/${APP_ID}.svg)
foreach(size ${SIZES})
  list(APPEND expected usr/share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
endforeach()
foreach(path ${expected})
  if(NOT EXISTS ${DEST}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

# Nothing else: no libraries, tests or tools of the build.
file(GLOB_RECURSE installed RELATIVE ${DEST} ${DEST}/*)
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "installed files differ:\n  ${installed}\nexpected:\n  ${expected}")
endif()

# The PNGs have the size their folder says.
foreach(size ${SIZES})
  file(READ ${DEST}/usr/share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png header LIMIT 24 HEX)
  string(SUBSTRING ${header} 32 8 width)
  string(SUBSTRING ${header} 40 8 height)
  math(EXPR width "0x${width}")
  math(EXPR height "0x${height}")
  if(NOT width EQUAL size OR NOT height EQUAL size)
    message(FATAL_ERROR "icon ${size}x${size} is ${width}x${height}")
  endif()
endforeach()

# The menu entry starts the installed program and names the installed icon.
file(STRINGS ${DEST}/usr/share/applications/${APP_ID}.desktop entry)
if(NOT "Exec=mototyou" IN_LIST entry OR NOT "Icon=${APP_ID}" IN_LIST entry)
  message(FATAL_ERROR "the menu entry does not start mototyou with its icon: ${entry}")
endif()
message(STATUS "installed: ${installed}")
