# SPDX-License-Identifier: GPL-3.0-or-later
# Texts for translators: `velmora_lupdate` writes translations/velmora_todo.ts from the sources,
# and a test fails when a user-visible text cannot be extracted.
find_program(VELMORA_LUPDATE lupdate
  HINTS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS} /usr/lib/qt6/bin
  NO_DEFAULT_PATH)
if(NOT VELMORA_LUPDATE)
  if(VELMORA_BUILD_TESTS)
    message(FATAL_ERROR "lupdate (Debian: qt6-l10n-tools) is needed to check the app's texts")
  endif()
  return()
endif()

add_custom_target(velmora_lupdate
  COMMAND bash scripts/check-texts.sh --update ${VELMORA_LUPDATE}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  VERBATIM)

if(VELMORA_BUILD_TESTS)
  add_test(NAME TranslatableTexts
    COMMAND bash scripts/check-texts.sh ${VELMORA_LUPDATE}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
endif()
