# Removes what an install put in place: every file its manifest lists, then
# the folders it had to make, where nothing else was put into them since. Both
# lists name paths without DESTDIR, which is taken from the environment as the
# install took it.
#
#   [DESTDIR=...] cmake -DMANIFEST=build/install_manifest.txt \
#       -DFOLDERS=build/install_folders.txt -P scripts/uninstall.cmake
cmake_minimum_required(VERSION 3.20)

if(NOT DEFINED MANIFEST OR NOT EXISTS "${MANIFEST}")
	message(FATAL_ERROR "uninstall: there is no install manifest (${MANIFEST}): "
		"nothing was installed from this build")
endif()

file(STRINGS "${MANIFEST}" files)
set(left "")
list(TRANSFORM files PREPEND "$ENV{DESTDIR}")
foreach(file ${files})
	if(IS_SYMLINK "${file}" OR EXISTS "${file}")
		message(STATUS "Removing ${file}")
		file(REMOVE "${file}")
		if(IS_SYMLINK "${file}" OR EXISTS "${file}")
			list(APPEND left "${file}")
		endif()
	endif()
endforeach()
if(left)
	string(REPLACE ";" "\n  " left "${left}")
	message(FATAL_ERROR "uninstall: cannot remove\n  ${left}")
endif()

# Removes folder if it is empty once its empty folders are gone.
function(remove_if_empty folder)
	if(IS_SYMLINK "${folder}" OR NOT IS_DIRECTORY "${folder}")
		return()
	endif()
	file(GLOB entries LIST_DIRECTORIES true "${folder}/*")
	foreach(entry ${entries})
		remove_if_empty("${entry}")
	endforeach()
	file(GLOB entries LIST_DIRECTORIES true "${folder}/*")
	if(NOT entries)
		message(STATUS "Removing ${folder}/")
		file(REMOVE_RECURSE "${folder}")
	endif()
endfunction()

set(folders "")
if(DEFINED FOLDERS AND EXISTS "${FOLDERS}")
	file(STRINGS "${FOLDERS}" folders)
	list(TRANSFORM folders PREPEND "$ENV{DESTDIR}")
endif()
# The deepest first, so that a folder made inside another goes before it.
list(SORT folders ORDER DESCENDING)
foreach(folder ${folders})
	remove_if_empty("${folder}")
endforeach()
file(REMOVE "${MANIFEST}")
if(DEFINED FOLDERS)
	file(REMOVE "${FOLDERS}")
endif()
