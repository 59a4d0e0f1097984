// Compiles resource definition scripts (".rdef") into resources.
#ifndef VORN_DEVELOP_RDEF_COMPILER_H
#define VORN_DEVELOP_RDEF_COMPILER_H

#include <SupportDefs.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

struct CompiledResource {
	type_code type;
	int32 id;
	std::string name;
	std::vector<char> data;
};

struct RdefOptions {
	std::vector<std::string> includeFolders; // for #include and import
	bool autoNames = false;                  // (SYMBOL) also names the resource
	bool mergeDuplicates = false;            // a repeated type and id replaces the first
};

class RdefCompiler {
public:
	explicit RdefCompiler(const RdefOptions& options);

	// Compiles one script; path names it in messages and is the folder for its
	// includes ("" for standard input). False with Error() set on the first fault.
	bool Compile(const std::string& text, const std::string& path);

	const std::vector<CompiledResource>& Resources() const { return fResources; }
	const std::string& Error() const { return fError; }

	struct TypeDefinition;

private:
	RdefOptions fOptions;
	std::vector<CompiledResource> fResources;
	std::map<std::string, int32> fSymbols;
	std::map<std::string, std::shared_ptr<TypeDefinition>> fTypes;
	std::string fError;
};

#endif
