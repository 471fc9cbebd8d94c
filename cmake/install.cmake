# Installing brask where a Linux desktop finds it, and the .deb (cpack -G DEB):
#   games/brask, games/brask-rtc, games/brask-launcher   links to the programs in lib/games/brask/
#   lib/games/brask/                                     the programs side by side (they find their DATA
#                                                        tree at ../../../share/games/brask, host_dirs.cpp)
#   share/games/brask/DATA                               the DATA tree, read-only once installed
#   bin/brask-data, brask-levels, brask-media            the tools
#   share/applications, share/metainfo, share/icons/hicolor, share/man   the desktop's entries
include(GNUInstallDirs)
set(BRASK_ID org.brask.brask)
set(_programs_dir lib/games/brask)
set(_data_dir share/games/brask)

set(_game_programs brask brask-rtc)
set(BRASK_DESKTOP_EXEC brask)
if(TARGET launcher)
  list(APPEND _game_programs launcher)
  set(BRASK_DESKTOP_EXEC brask-launcher)
endif()
install(TARGETS ${_game_programs} RUNTIME DESTINATION ${_programs_dir})
foreach(p ${_game_programs})
  set(_link ${p})
  if(p STREQUAL "launcher")
    set(_link brask-launcher)   # "launcher" alone is too common a name for the command path
  endif()
  install(CODE "
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games\")
    file(CREATE_LINK ../${_programs_dir}/${p} \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games/${_link}\" SYMBOLIC)")
endforeach()
foreach(t brask-data brask-levels brask-media)
  if(TARGET ${t})
    install(TARGETS ${t} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

# The DATA tree as brask-data wrote it, without whatever a game played in the build tree left behind.
install(DIRECTORY ${BRASK_GAME_DIR}/DATA DESTINATION ${_data_dir}
  PATTERN ".written" EXCLUDE
  REGEX "/(TEMP|SAVES|SCREENS)/[^/]+$" EXCLUDE)

# The desktop entry, its metainfo, the icon brask-data draws, the manual pages.
set(_packaging ${PROJECT_SOURCE_DIR}/packaging)
set(_made ${PROJECT_BINARY_DIR}/packaging)
configure_file(${_packaging}/${BRASK_ID}.desktop ${_made}/${BRASK_ID}.desktop @ONLY)
configure_file(${_packaging}/${BRASK_ID}.metainfo.xml ${_made}/${BRASK_ID}.metainfo.xml @ONLY)
foreach(page brask.6 launcher.6 brask-data.1 brask-levels.1 brask-media.1)
  configure_file(${_packaging}/man/${page} ${_made}/man/${page} @ONLY)
  string(REGEX REPLACE ".*\\." "" _section ${page})
  install(FILES ${_made}/man/${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${_section})
endforeach()
install(FILES ${_made}/${BRASK_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_made}/${BRASK_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
if(TARGET brask-data)
  set(_icons)
  foreach(size 32 48 64 128 256)
    set(_icon ${_made}/icons/${size}/${BRASK_ID}.png)
    add_custom_command(OUTPUT ${_icon}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${_made}/icons/${size}
      COMMAND $<TARGET_FILE:brask-data> --icon ${_icon} ${size}
      DEPENDS brask-data COMMENT "Drawing the ${size}x${size} icon")
    list(APPEND _icons ${_icon})
    install(FILES ${_icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(brask_icons ALL DEPENDS ${_icons})
endif()

# The .deb.
set(CPACK_PACKAGE_NAME brask)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The brask project")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "first-person 3D action game on a 320x200 screen")
set(CPACK_PACKAGE_CONTACT "The brask project")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "first-person 3D action game on a 320x200 screen
 Textured triangles in 256 colours, sliding doors, three weapons, three kinds of enemies, keys, saved
 games and screenshots, in a window or in full screen, with the keyboard or a game controller.")
include(CPack)
