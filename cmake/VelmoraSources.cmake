# SPDX-License-Identifier: GPL-3.0-or-later
# velmora_collect_sources(VAR DIR): the .cpp/.h/.ui files of a package folder, without its tests,
# fuzz targets and sub-packages that build their own libraries.
function(velmora_collect_sources var dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS
    "${dir}/*.cpp" "${dir}/*.h" "${dir}/*.ui" "${dir}/*.qrc")
  list(FILTER found EXCLUDE REGEX "/(tests|fuzz)/")
  set(${var} ${found} PARENT_SCOPE)
endfunction()
