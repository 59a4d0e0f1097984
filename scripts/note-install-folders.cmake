# Run by the install script before anything is installed: notes which of the
# folders the install writes into (VORN_INSTALL_FOLDERS, below the prefix) it
# has to make, with the folders above them, in a list beside the install
# manifest (in VORN_RECORD_DIR), so that uninstall can remove them again.
# Folders noted by an earlier install that was not undone stay noted.
if(CMAKE_INSTALL_COMPONENT)
	set(record "${VORN_RECORD_DIR}/install_folders_${CMAKE_INSTALL_COMPONENT}.txt")
else()
	set(record "${VORN_RECORD_DIR}/install_folders.txt")
endif()
set(made "")
if(EXISTS "${record}")
	file(STRINGS "${record}" made)
endif()
# Noted as the manifest names files: without DESTDIR.
get_filename_component(root "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
foreach(folder ${VORN_INSTALL_FOLDERS})
	cmake_path(APPEND root "${folder}" OUTPUT_VARIABLE path)
	cmake_path(NORMAL_PATH path)
	string(REGEX REPLACE "(.)/$" "\\1" path "${path}")
	while(NOT IS_DIRECTORY "$ENV{DESTDIR}${path}" AND NOT path STREQUAL "/")
		list(APPEND made "${path}")
		get_filename_component(path "${path}" DIRECTORY)
	endwhile()
endforeach()
list(REMOVE_DUPLICATES made)
string(REPLACE ";" "\n" text "${made}")
file(WRITE "${record}" "${text}")
