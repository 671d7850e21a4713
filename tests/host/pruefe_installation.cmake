# Installs the build into a folder of its own and checks what the desktop needs: the program
# in bin/ that finds its app library, the desktop entry and the icon; that the library binds
# its references to itself; that its signed-in part and its network access lie beside it, the
# former with the widgets that the sign-in screen does not show; and
# that the program starts without Qt Network.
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
# The app library binds its calls to itself and its own classes' tables when it is linked: at
# start the loader resolves only what it takes from Qt and the system (and the few objects that
# the library shares with the program as one, such as a class's static constant), however
# much the library exports.
file(GLOB_RECURSE bibliothek "${ZIEL}/libquorvel-app.so")
execute_process(COMMAND nm -DC --defined-only ${bibliothek} OUTPUT_VARIABLE symbole RESULT_VARIABLE ergebnis)
if(NOT ergebnis EQUAL 0 OR NOT symbole MATCHES "quorvel::App::anwendungsAnsicht")
  message(FATAL_ERROR "Die App-Bibliothek exportiert ihren Einstieg nicht:\n${symbole}")
endif()
execute_process(COMMAND readelf -rWC ${bibliothek} OUTPUT_VARIABLE verweise RESULT_VARIABLE ergebnis)
if(NOT ergebnis EQUAL 0)
  message(FATAL_ERROR "readelf scheiterte: ${ergebnis}")
endif()
string(REGEX MATCH "[^\n]*(JUMP_SLOT[^\n]*quorvel::|(vtable|VTT|typeinfo|typeinfo name) for quorvel::)[^\n]*" eigener "${verweise}")
if(eigener)
  message(FATAL_ERROR "Die App-Bibliothek lässt einen Verweis auf sich selbst beim Start auflösen:\n${eigener}")
endif()
# The signed-in part and the network access lie beside it: the app library loads them from there
# when somebody signs in and with the first request.
get_filename_component(ort "${bibliothek}" DIRECTORY)
foreach(teil libquorvel-app-angemeldet.so libquorvel-app-netz.so)
  if(NOT EXISTS "${ort}/${teil}")
    message(FATAL_ERROR "Fehlt nach der Installation neben der App-Bibliothek: ${teil}")
  endif()
endforeach()
# Widgets of the kit and account pages that the sign-in screen does not show come with the
# signed-in part, not with the app library: the loader relocates their tables only at sign-in.
execute_process(COMMAND nm -DC --defined-only "${ort}/libquorvel-app-angemeldet.so"
  OUTPUT_VARIABLE angemeldet_symbole RESULT_VARIABLE ergebnis)
if(NOT ergebnis EQUAL 0)
  message(FATAL_ERROR "nm scheiterte: ${ergebnis}")
endif()
foreach(klasse quorvel::ZeilenStapel quorvel::DatumFeld quorvel::GeraeteDialog)
  if(symbole MATCHES "vtable for ${klasse}\n" OR NOT angemeldet_symbole MATCHES "vtable for ${klasse}\n")
    message(FATAL_ERROR "${klasse} gehört in den angemeldeten Teil, nicht in die App-Bibliothek")
  endif()
endforeach()
# The program and its app library start without Qt Network: only the network access needs it.
foreach(datei "${ZIEL}/bin/quorvel" "${bibliothek}")
  execute_process(COMMAND readelf -dW ${datei} OUTPUT_VARIABLE eintraege RESULT_VARIABLE ergebnis)
  if(NOT ergebnis EQUAL 0)
    message(FATAL_ERROR "readelf scheiterte: ${ergebnis}")
  endif()
  string(REGEX MATCH "NEEDED[^\n]*libQt6Network[^\n]*" netz "${eintraege}")
  if(netz)
    message(FATAL_ERROR "Lädt Qt Network schon beim Start: ${datei}\n${netz}")
  endif()
endforeach()
file(REMOVE_RECURSE "${ZIEL}")
