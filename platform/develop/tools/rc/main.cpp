// rc: compiles resource definition scripts (.rdef) into a resource file.
//   rc [-I folder]... [-m] [--auto-names] [-q] [-o out.rsrc] file...   ("-" reads standard input)

#include <File.h>
#include <Resources.h>

#include "RdefCompiler.h"
#include "platform/develop/tools/ToolSupport.h"

#include <stdio.h>
#include <string.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Turns the command line into an RdefOptions, runs the input scripts in order through one
// RdefCompiler, and stores the resources it holds afterwards in the output file. The output is
// opened only after the last script has compiled, so an unreadable or faulty script leaves an
// existing output as it was. The exit status is 0 on success, 1 when reading, compiling or writing
// fails, and 2 for bad usage.
const char* kProgram = "rc";

void usage()
{
	fprintf(stderr,
	        "usage: %s [-I folder]... [-m] [--auto-names] [-q] [-o out.rsrc] file...\n"
	        "A file named - is read from standard input.\n",
	        kProgram);
}

} // namespace

int main(int argc, char** argv)
{
	RdefOptions options;
	std::string output = "out.rsrc";
	std::vector<std::string> inputs;
	for (int i = 1; i < argc; i++) {
		std::string arg = argv[i];
		// Needs a following argument, so a trailing -I or -o falls through to the unknown option
		// branch and exits with 2.
		if (arg == "-I" && i + 1 < argc) {
			options.includeFolders.push_back(argv[++i]);
		} else if (arg.compare(0, 2, "-I") == 0 && arg.size() > 2) {
			options.includeFolders.push_back(arg.substr(2));
		} else if (arg == "-o" && i + 1 < argc) {
			output = argv[++i];
		} else if (arg == "-m" || arg == "--merge") {
			options.mergeDuplicates = true;
		} else if (arg == "--auto-names") {
			options.autoNames = true;
		} else if (arg == "-q" || arg == "--quiet") {
			// Nothing is printed but errors anyway.
		} else if (arg == "-d" || arg == "--decompile") {
			fprintf(stderr, "%s: decompiling is not supported\n", kProgram);
			return 1;
		} else if (arg == "-h" || arg == "--help") {
			usage();
			return 0;
		} else if (arg.size() > 1 && arg[0] == '-') {
			// A lone "-" is one character long, so it misses this branch and is kept as an input.
			usage();
			return 2;
		} else {
			inputs.push_back(arg);
		}
	}
	if (inputs.empty()) {
		usage();
		return 2;
	}

	RdefCompiler compiler(options);
	for (const std::string& input : inputs) {
		std::string text;
		if (!read_whole_file(input, text)) {
			fprintf(stderr, "%s: cannot read %s\n", kProgram, input.c_str());
			return 1;
		}
		if (!compiler.Compile(text, input == "-" ? std::string() : input)) {
			fprintf(stderr, "%s\n", compiler.Error().c_str());
			return 1;
		}
	}

	// The output is made afresh unless resources are merged into it.
	uint32 mode = B_READ_WRITE | B_CREATE_FILE | (options.mergeDuplicates ? 0 : B_ERASE_FILE);
	BFile file(output.c_str(), mode);
	BResources resources;
	status_t status = file.InitCheck();
	if (status == B_OK)
		status = resources.SetTo(&file, !options.mergeDuplicates);
	// A failed open or SetTo is already in status here, so no resource is added and the one report
	// below covers it.
	for (const CompiledResource& resource : compiler.Resources()) {
		if (status != B_OK)
			break;
		status = resources.AddResource(resource.type, resource.id, resource.data.data(),
		                               resource.data.size(),
		                               resource.name.empty() ? NULL : resource.name.c_str());
	}
	if (status == B_OK)
		status = resources.Sync();
	if (status != B_OK) {
		fprintf(stderr, "%s: cannot write %s\n", kProgram, output.c_str());
		// When merging, the file may hold resources from before this run, so it is kept.
		if (!options.mergeDuplicates)
			unlink(output.c_str());
		return 1;
	}
	return 0;
}
