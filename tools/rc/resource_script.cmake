# orvix_add_resource_script(TARGET NAME SCRIPT [INCLUDE_DIRS dir...] [DEPENDS file...])
#
# Compiles the resource script SCRIPT at build time into a source of TARGET that defines
# `const orvix::ResourceSet& NAME()`. orvix-rc writes a depfile, so the script's #includes and the pictures it
# names are dependencies too; INCLUDE_DIRS are searched for both after the script's own folder (e.g. where
# orvix_add_art draws), and DEPENDS names generated files that must exist first. A fault in the script fails
# the build with "file:line: reason".
function(orvix_add_resource_script target name script)
  cmake_parse_arguments(PARSE_ARGV 3 ARG "" "" "INCLUDE_DIRS;DEPENDS")
  get_filename_component(script_path "${script}" ABSOLUTE)
  set(output "${CMAKE_CURRENT_BINARY_DIR}/${name}_resources.cpp")
  set(depfile "${CMAKE_CURRENT_BINARY_DIR}/${name}_resources.d")
  set(include_args)
  foreach(dir ${ARG_INCLUDE_DIRS})
    list(APPEND include_args -I "${dir}")
  endforeach()
  add_custom_command(
    OUTPUT "${output}"
    COMMAND orvix-rc "${script_path}" "${output}" --name ${name} --depfile "${depfile}" ${include_args}
    DEPENDS orvix-rc "${script_path}" ${ARG_DEPENDS}
    DEPFILE "${depfile}"
    COMMENT "Compiling the resource script ${script}"
    VERBATIM)
  target_sources(${target} PRIVATE "${output}")
  target_link_libraries(${target} PRIVATE orvix_resources)
endfunction()
