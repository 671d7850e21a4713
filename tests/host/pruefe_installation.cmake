# Installs the build into a folder of its own and checks what the desktop needs: the program
# in bin/ that finds its app library, the desktop entry and the icon; and that the library
# exports only what the program calls.
#   cmake -DBUILD=<build folder> -DZIEL=<empty folder> -P pruefe_installation.cmake
file(REMOVE_RECURSE "${ZIEL}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${ZIEL}"
  RESULT_VARIABLE ergebnis OUTPUT_QUIET)
if(NOT ergebnis EQUAL 0)
  message(FATAL_ERROR "cmake --install scheiterte: ${ergebnis}")
endif()

foreach(datei bin/quorvel share/applications/quorvel.desktop share/icons/hicolor/scalable/apps/quorvel.svg)
  if(NOT EXISTS "${ZIEL}/${datei}")
    message(FATAL_ERROR "Fehlt nach der Installation: ${datei}")
  endif()
endforeach()

file(STRINGS "${ZIEL}/share/applications/quorvel.desktop" eintrag)
foreach(zeile "[Desktop Entry]" "Type=Application" "Name=Quorvel" "Exec=quorvel" "Icon=quorvel")
  list(FIND eintrag "${zeile}" stelle)
  if(stelle EQUAL -1)
    message(FATAL_ERROR "Der Desktop-Eintrag hat keine Zeile ${zeile}")
  endif()
endforeach()

# The installed program finds the app library beside it, not the one in the build folder.
execute_process(COMMAND ldd "${ZIEL}/bin/quorvel" OUTPUT_VARIABLE bibliotheken RESULT_VARIABLE ergebnis)
if(NOT ergebnis EQUAL 0 OR bibliotheken MATCHES "not found")
  message(FATAL_ERROR "Das Programm findet nicht alle Bibliotheken:\n${bibliotheken}")
endif()
string(REGEX MATCH "libquorvel-app[^\n]*" app_zeile "${bibliotheken}")
file(REAL_PATH "${ZIEL}" ziel_echt)
if(NOT app_zeile MATCHES "${ziel_echt}/")
  message(FATAL_ERROR "Das Programm lädt die App-Bibliothek nicht aus der Installation: ${app_zeile}")
endif()
# The app library exports only what the program calls, nothing of the app's inside: the
# loader has that much less to resolve at every start.
file(GLOB_RECURSE bibliothek "${ZIEL}/libquorvel-app.so")
execute_process(COMMAND nm -DC --defined-only ${bibliothek} OUTPUT_VARIABLE symbole RESULT_VARIABLE ergebnis)
if(NOT ergebnis EQUAL 0 OR NOT symbole MATCHES "quorvel::App::anwendungsAnsicht")
  message(FATAL_ERROR "Die App-Bibliothek exportiert ihren Einstieg nicht:\n${symbole}")
endif()
string(REPLACE "\n" ";" zeilen "${symbole}")
foreach(zeile ${zeilen})
  if(zeile MATCHES "^[0-9a-f]+ [A-Za-z] ([a-z ]+ for )?quorvel::([A-Za-z_]+)"
     AND NOT CMAKE_MATCH_2 MATCHES "^(App|MethodenKanal|QuorvelZeichen|Uhr|plattform|systemSchluesselbund)$")
    message(FATAL_ERROR "Die App-Bibliothek exportiert ${zeile}")
  endif()
endforeach()
file(REMOVE_RECURSE "${ZIEL}")
