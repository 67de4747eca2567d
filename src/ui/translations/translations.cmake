# The translations of the program's texts: lupdate gathers every text of the windows (tr()) and
# of the core (UserText::tr and UserText::noop) into the .ts files, lrelease makes the .qm
# files that the program carries as resources under :/i18n. After a change of the texts,
# `cmake --build build --target update_translations` brings the .ts files up to date; the test
# translations_complete fails while an entry is unfinished or no longer used.
set(keyloom_ts_files ${CMAKE_CURRENT_LIST_DIR}/keyloom_de.ts)
set(keyloom_lupdate_options -tr-function-alias QT_TR_NOOP+=noop -locations none -silent)
file(GLOB_RECURSE keyloom_translated_sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/src/core/*.cpp ${PROJECT_SOURCE_DIR}/src/core/*.h
    ${PROJECT_SOURCE_DIR}/src/ui/*.cpp ${PROJECT_SOURCE_DIR}/src/ui/*.h)
qt_add_translations(keyloom TS_FILES ${keyloom_ts_files} SOURCES ${keyloom_translated_sources}
    INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR}/src LUPDATE_OPTIONS ${keyloom_lupdate_options})

add_test(NAME translations_complete
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_translations $<TARGET_FILE:Qt6::lupdate>
        ${PROJECT_SOURCE_DIR}/src ${keyloom_ts_files} -- ${keyloom_lupdate_options})
