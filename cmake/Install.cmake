# What `cmake --install` puts under the prefix, and the Debian package made from it by CPack.
include(GNUInstallDirs)

install(TARGETS kitemail-check RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

if(TARGET kitemail)
  install(FILES data/kitemail.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES data/kitemail.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  foreach(size 16 22 24 32 48 64 128 256)
    install(FILES src/desktop/res/app/kitemail-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME kitemail.png)
  endforeach()
  install(FILES src/desktop/res/app/kitemail.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

# Manual pages and the package's changelog, compressed as Debian wants them.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(compressed)
foreach(page kitemail.1 kitemail-check.1)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.gz
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
                     COMMAND ${GZIP_PROGRAM} -9nc ${PROJECT_SOURCE_DIR}/man/${page}
                             > ${CMAKE_BINARY_DIR}/man/${page}.gz
                     DEPENDS ${PROJECT_SOURCE_DIR}/man/${page})
  list(APPEND compressed ${CMAKE_BINARY_DIR}/man/${page}.gz)
  install(FILES ${CMAKE_BINARY_DIR}/man/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/doc/changelog.gz
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
                   COMMAND ${GZIP_PROGRAM} -9nc ${PROJECT_SOURCE_DIR}/data/changelog
                           > ${CMAKE_BINARY_DIR}/doc/changelog.gz
                   DEPENDS ${PROJECT_SOURCE_DIR}/data/changelog)
list(APPEND compressed ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_target(kitemail_docs ALL DEPENDS ${compressed})
install(FILES ${CMAKE_BINARY_DIR}/doc/changelog.gz data/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kitemail)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kitemail)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Kitemail developers <kitemail@kitemail.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "new-mail checker in the tray")
set(CPACK_PACKAGE_DESCRIPTION
    "Kitemail lives in the tray and checks up to eight mail accounts every\nfew minutes (POP3 with USER/PASS or APOP, optionally over TLS, and\nHTTPMail). New mail animates the tray icon, slides a notification board\nout of the panel and plays a ringtone per account. Junk mail can be\nremoved on the server by language, whois country and word lists. The\nuser interface is Japanese. kitemail-check runs the same checks\nwithout a desktop.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION mail)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-plugins-bad, gstreamer1.0-plugins-ugly, gstreamer1.0-libav, gstreamer1.0-pulseaudio, timgm6mb-soundfont, fonts-ipafont-gothic")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
