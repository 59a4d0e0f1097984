# Lays out the SDK's headers and makefile engine under SDK_DIR (run with cmake -P).
# The headers are copied flat into include/; the platform's folder forms
# (be/interface/View.h, interface/View.h, kernel/OS.h ...) are links to that folder.
cmake_minimum_required(VERSION 3.21)

foreach(var SOURCE_DIR SDK_DIR)
	if(NOT DEFINED ${var})
		message(FATAL_ERROR "AssembleSdk.cmake needs -D${var}=...")
	endif()
endforeach()

set(include_dir ${SDK_DIR}/include)
file(MAKE_DIRECTORY ${include_dir} ${SDK_DIR}/etc ${SDK_DIR}/lib ${SDK_DIR}/bin)

file(GLOB headers RELATIVE ${SOURCE_DIR}/platform/include ${SOURCE_DIR}/platform/include/*.h)
foreach(header ${headers})
	file(COPY_FILE ${SOURCE_DIR}/platform/include/${header} ${include_dir}/${header} ONLY_IF_DIFFERENT)
endforeach()
# Headers that left the source tree leave the SDK too.
file(GLOB installed RELATIVE ${include_dir} ${include_dir}/*.h)
foreach(header ${installed})
	if(NOT header IN_LIST headers)
		file(REMOVE ${include_dir}/${header})
	endif()
endforeach()

set(folder_forms be os app interface storage support kernel translation tracker locale)
foreach(form ${folder_forms})
	if(NOT IS_SYMLINK ${include_dir}/${form})
		file(CREATE_LINK . ${include_dir}/${form} SYMBOLIC)
	endif()
endforeach()
# Makefiles name /boot/develop/headers/be and friends.
if(NOT IS_SYMLINK ${SDK_DIR}/headers)
	file(CREATE_LINK include ${SDK_DIR}/headers SYMBOLIC)
endif()

file(COPY_FILE ${SOURCE_DIR}/platform/develop/etc/makefile-engine ${SDK_DIR}/etc/makefile-engine
	ONLY_IF_DIFFERENT)
