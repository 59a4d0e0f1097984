# The SDK in the build tree (build/sdk): include/, lib/, etc/, bin/, laid out as
# it is installed under <prefix>/${VORN_SDK_INSTALL_DIR} (set by the includer).
set(VORN_SDK_DIR ${CMAKE_BINARY_DIR}/sdk)

foreach(lib be tracker translation)
	if(TARGET ${lib})
		set_target_properties(${lib} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${VORN_SDK_DIR}/lib)
	endif()
endforeach()
# The libraries that need libbe find it beside themselves, wherever the SDK is.
foreach(lib tracker translation)
	if(TARGET ${lib})
		set_target_properties(${lib} PROPERTIES BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "\$ORIGIN")
	endif()
endforeach()

# Build tools that ship with the SDK: one executable per folder under tools/.
set(VORN_SDK_TOOLS "")
file(GLOB tool_dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/develop/tools/*)
foreach(tool_dir ${tool_dirs})
	if(IS_DIRECTORY ${tool_dir})
		get_filename_component(tool ${tool_dir} NAME)
		file(GLOB tool_sources CONFIGURE_DEPENDS ${tool_dir}/*.cpp)
		add_executable(${tool} ${tool_sources})
		target_link_libraries(${tool} PRIVATE ${kit_targets})
		set_target_properties(${tool} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VORN_SDK_DIR}/bin)
		list(APPEND VORN_SDK_TOOLS ${tool})
	endif()
endforeach()

# Programs linked with instrumented kits must carry the sanitizer runtimes.
if(VORN_SANITIZE)
	file(WRITE ${VORN_SDK_DIR}/etc/kits.make "KITS_LDFLAGS := -fsanitize=address,undefined\n")
else()
	file(REMOVE ${VORN_SDK_DIR}/etc/kits.make)
endif()

# Headers and the engine are laid out at every build, so edits reach the SDK.
add_custom_target(sdk ALL
	COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DSDK_DIR=${VORN_SDK_DIR}
		-P ${CMAKE_SOURCE_DIR}/platform/develop/AssembleSdk.cmake
	COMMENT "Assembling the SDK in ${VORN_SDK_DIR}"
	VERBATIM)
foreach(part be tracker translation ${VORN_SDK_TOOLS})
	if(TARGET ${part})
		add_dependencies(sdk ${part})
	endif()
endforeach()

install(DIRECTORY ${VORN_SDK_DIR}/ DESTINATION ${VORN_SDK_INSTALL_DIR} USE_SOURCE_PERMISSIONS)
